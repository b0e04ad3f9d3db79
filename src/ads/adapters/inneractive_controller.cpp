/*
 * Makes and ends banner requests for the Inneractive plug-in. Each show raises ListenerID and
 * gives InnerManager a listener carrying that number; the listener compares the two when a report
 * comes.
 */
#include "ads/adapters/inneractive_controller.h"

#include "ads/ad_network_home.h"
#include "ads/adapters/inner_listener.h"
#include "ads/adapters/inner_manager.h"
#include "engine/log.h"
#include "services/platform_settings.h"

#include <memory>

InneractiveController* InneractiveController::GetInstance() {
  return AdNetworkHome::Single<InneractiveController>(AdNetworkType::Inneractive, [] {
    engine::Log::Info("InneractiveController - Init");
    // Request numbers start again with each run.
    ListenerID = 0;
    DispatchEvent = false;
  });
}

void InneractiveController::showBannerAd(BannerPosition /*position*/, const std::string& /*adTag*/) {
  // Raised before the settings are looked up, so the previous request's reports are dropped even
  // when no new request goes out.
  ListenerID += 1;
  auto l = std::make_shared<InnerListener>(ListenerID, onBannerLoaded, onBannerFailed);
  const PlatformInfo* platform = PlatformSettings::GetCurrentPlatformInfo();
  if (platform == nullptr) {
    engine::Log::Error("InneractiveController - no current platform settings; no banner is requested");
    return;
  }
  InnerManager::start(platform->inneractiveID, platform->inneractiveSpotID, std::move(l));
}

void InneractiveController::refreshBannerAd(BannerPosition position, const std::string& adTag) {
  // A refresh is simply another request, with its own number and listener.
  showBannerAd(position, adTag);
}

void InneractiveController::hideBannerAd(const std::string& /*adTag*/) { InnerManager::stop(); }
