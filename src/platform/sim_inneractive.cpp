/*
 * Simulates a banner network that answers later: start draws an outcome, waits the drawn latency
 * on the ad networks' timer, and Finish then shows the banner in the shared overlay and messages
 * the receiver. A request number moves on with each start and destroy, so an answer to an older
 * request is dropped. The component is made on first use.
 */
#include "platform/sim_inneractive.h"

#include "engine/log.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "platform/message_receiver.h"
#include "platform/sim_ad_networks.h"

namespace platform {
namespace {

engine::Ref<SimInneractive>& Current() {
  static engine::Ref<SimInneractive> current;
  return current;
}

}  // namespace

SimInneractive& SimInneractive::Plugin() {
  if (SimInneractive* found = Current().Get()) return *found;
  SimInneractive* created = SimAdNetworks::Get().Object().AddComponent<SimInneractive>();
  Current() = created;
  return *created;
}

std::uint64_t SimInneractive::RequestCount() { return Plugin().started_; }

void SimInneractive::start(std::string_view appId, std::string_view spotId) {
  SimInneractive& plugin = Plugin();
  const std::uint64_t request = ++plugin.request_;
  // Counts a start even when its ids are refused below; destroy leaves this count alone.
  plugin.started_++;
  SimAdNetworks& world = SimAdNetworks::Get();
  engine::Ref<SimInneractive> self(&plugin);
  if (appId.empty() || spotId.empty()) {
    engine::Log::Warning("Inneractive plug-in: start without an app id or spot id");
    world.After(0.0, [self, request] {
      if (self) self->Finish(request, false);
    });
    return;
  }
  const SimLoadOutcome outcome = world.DrawLoad(SimNetwork::Inneractive, SimAdKind::Banner);
  // A hang sends no message, so the receiver hears nothing of this request.
  if (outcome == SimLoadOutcome::Hang) return;
  world.After(world.DrawLatency(SimNetwork::Inneractive, SimAdKind::Banner), [self, request, outcome] {
    if (self) self->Finish(request, outcome == SimLoadOutcome::Fill);
  });
}

void SimInneractive::Finish(std::uint64_t request, bool filled) {
  if (request != request_) return;
  if (filled) {
    SimAdNetworks::Get().Overlay().ShowBanner(SimNetwork::Inneractive, BannerEdge::Bottom);
    SendMessage(kReceiver, "impression", "banner");
  } else {
    SendMessage(kReceiver, "error", "no fill");
  }
}

void SimInneractive::destroy() {
  SimInneractive& plugin = Plugin();
  // Outdates the answer still on its way: if start made request 3, this makes it 4 and Finish
  // drops 3.
  plugin.request_++;
  SimAdNetworks::Get().Overlay().HideBanner(SimNetwork::Inneractive);
}

}  // namespace platform
