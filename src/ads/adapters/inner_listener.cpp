/*
 * Passes the plug-in's reports for one banner request on to copies of the adapter's callback
 * lists, after checking the adapter's shared static state.
 */
#include "ads/adapters/inner_listener.h"

#include "ads/adapters/inneractive_controller.h"
#include "engine/log.h"

InnerListener::InnerListener(int id, const AdNetworkController::Callbacks& loaded,
                             const AdNetworkController::Callbacks& failed)
    : ID(id),
      onBannerLoaded(std::make_shared<AdNetworkController::Callbacks>(loaded)),
      onBannerFailed(std::make_shared<AdNetworkController::Callbacks>(failed)) {}

// With ListenerID at 3, a late report to the listener whose ID is 2 is dropped, and so is every
// report while DispatchEvent is false.
bool InnerListener::Current() const {
  // The request number is the only guard against reports of an older request.
  return InneractiveController::DispatchEvent && InneractiveController::ListenerID == ID;
}

void InnerListener::onImpression() {
  engine::Log::Warning("InnerListener onImpression");
  if (!Current()) return;
  engine::Log::Warning("onImpression");
  if (onBannerLoaded->Empty()) return;
  engine::Log::Warning("onImpression");
  onBannerLoaded->Raise("");
}

void InnerListener::onError() {
  engine::Log::Warning("InnerListener onError");
  if (!Current()) return;
  onBannerFailed->Raise("");
}
