/*
 * Runs the ad cycle of a simulated AppLovin SDK: a game call draws an outcome from SimAdNetworks,
 * a delayed callback acts on it, and the answer goes back as a text message. Static entry points
 * reach the one component through Sdk(); interstitials and rewarded videos share the path Load,
 * FinishLoad, Show, Present, each kind on its own Slot. A valid key must be set before
 * InitializeSdk, and a load must fill before a show does anything. Attempt numbers let a delayed
 * callback notice that it has been superseded.
 */
#include "platform/sim_applovin.h"

#include "engine/log.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "platform/message_receiver.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace platform {
namespace {

constexpr std::size_t kSdkKeyLength = 86;

engine::Ref<SimAppLovin>& Current() {
  static engine::Ref<SimAppLovin> current;
  return current;
}

// The cast to unsigned char matters: std::isalnum is undefined for negative char values, which
// bytes above 127 can give. The length must match exactly, so 85 valid characters are refused.
bool ValidKey(std::string_view key) {
  return key.size() == kSdkKeyLength && std::all_of(key.begin(), key.end(), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
         });
}

}  // namespace

// Creates the component on first use and remembers it in Current(), so even a setter called before
// InitializeSdk has somewhere to store its value.
SimAppLovin& SimAppLovin::Sdk() {
  if (SimAppLovin* found = Current().Get()) return *found;
  SimAppLovin* created = SimAdNetworks::Get().Object().AddComponent<SimAppLovin>();
  Current() = created;
  return *created;
}

void SimAppLovin::SetVerboseLogging(std::string_view enabled) { Sdk().verbose_ = enabled == "true"; }

void SimAppLovin::SetSdkKey(std::string_view key) { Sdk().sdkKey_ = std::string(key); }

void SimAppLovin::InitializeSdk() {
  SimAppLovin& sdk = Sdk();
  if (!ValidKey(sdk.sdkKey_)) {
    engine::Log::Error("AppLovin SDK: the SDK key is missing or malformed; ads stay off");
    return;
  }
  sdk.initialized_ = true;
  sdk.Say("AppLovin SDK: initialised");
}

void SimAppLovin::SetEventReceiver(std::string_view objectName) { Sdk().receiver_ = std::string(objectName); }

bool SimAppLovin::IsInitialized() { return Sdk().initialized_; }

bool SimAppLovin::Usable(std::string_view operation) const {
  if (initialized_) return true;
  engine::Log::Warning("AppLovin SDK: " + std::string(operation) + " ignored, the SDK is not initialised");
  return false;
}

void SimAppLovin::Say(std::string_view line) const {
  if (verbose_) engine::Log::Info(line);
}

// The receiver's name is copied now, so a later SetEventReceiver does not redirect a message
// already queued. The callback does not touch the component and needs no check that it still
// exists.
void SimAppLovin::Send(std::string message) {
  if (receiver_.empty()) {
    Say("AppLovin SDK: no event receiver for " + message);
    return;
  }
  SimAdNetworks::Get().After(0.0, [receiver = receiver_, message = std::move(message)] {
    SendMessage(receiver, "onAppLovinEventReceived", message);
  });
}

bool SimAppLovin::HasPreloadedInterstitial() {
  SimAppLovin& sdk = Sdk();
  return sdk.initialized_ && sdk.interstitial_.state == SlotState::Ready;
}

void SimAppLovin::PreloadInterstitial() {
  if (Sdk().Usable("PreloadInterstitial")) Sdk().Load(SimAdKind::Interstitial);
}

void SimAppLovin::ShowInterstitial() {
  if (Sdk().Usable("ShowInterstitial")) Sdk().Show(SimAdKind::Interstitial);
}

bool SimAppLovin::IsRewardedReady() {
  SimAppLovin& sdk = Sdk();
  return sdk.initialized_ && sdk.rewarded_.state == SlotState::Ready;
}

void SimAppLovin::LoadRewarded() {
  if (Sdk().Usable("LoadRewarded")) Sdk().Load(SimAdKind::Rewarded);
}

void SimAppLovin::ShowRewarded() {
  if (Sdk().Usable("ShowRewarded")) Sdk().Show(SimAdKind::Rewarded);
}

// Moves a slot from Empty to Loading and leaves the rest to FinishLoad. The outcomes are drawn
// here, at the request, and only carried through the delay.
void SimAppLovin::Load(SimAdKind kind) {
  Slot& slot = SlotOf(kind);
  // A load under way answers for every request; only a hung one is given up for a new try.
  if (slot.state == SlotState::Ready || (slot.state == SlotState::Loading && !slot.hung)) return;
  SimAdNetworks& world = SimAdNetworks::Get();
  slot.state = SlotState::Loading;
  slot.hung = false;
  const std::uint64_t attempt = ++slot.attempt;
  const SimLoadOutcome outcome = world.DrawLoad(SimNetwork::AppLovin, kind);
  // No callback is scheduled for a hang, so the slot stays Loading and no message follows. The
  // hung flag lets the next request past the guard above, where a normal load would turn it away.
  if (outcome == SimLoadOutcome::Hang) {
    slot.hung = true;
    return;
  }
  // This SDK cannot report a failed show, so an ad bound to fail expires once loaded.
  const SimShowOutcome show =
      outcome == SimLoadOutcome::Fill ? world.DrawShow(SimNetwork::AppLovin, kind) : SimShowOutcome::Play;
  // The component may be destroyed during the latency, so the callback holds a Ref and looks it up
  // again instead of keeping `this`.
  engine::Ref<SimAppLovin> self(this);
  world.After(world.DrawLatency(SimNetwork::AppLovin, kind), [self, kind, attempt, outcome, show] {
    if (SimAppLovin* sdk = self.Get()) sdk->FinishLoad(kind, attempt, outcome, show);
  });
}

void SimAppLovin::FinishLoad(SimAdKind kind, std::uint64_t attempt, SimLoadOutcome outcome, SimShowOutcome show) {
  Slot& slot = SlotOf(kind);
  // Only the callback of the newest attempt may settle the slot, and only while it is still
  // loading.
  if (slot.attempt != attempt || slot.state != SlotState::Loading) return;
  const bool rewarded = kind == SimAdKind::Rewarded;
  if (outcome != SimLoadOutcome::Fill) {
    slot.state = SlotState::Empty;
    Send(rewarded ? "LOADREWARDEDFAILED" : "LOADINTERFAILED");
    return;
  }
  slot.showOutcome = show;
  // An ad bound to fail is announced as loaded like any other, yet the slot goes straight to
  // Empty, so the readiness question answers false and Show finds nothing.
  slot.state = show == SimShowOutcome::Fail ? SlotState::Empty : SlotState::Ready;
  Send(rewarded ? "LOADEDREWARDED" : "LOADEDINTER");
  if (show == SimShowOutcome::Fail) Say(std::string("AppLovin SDK: the ") + SimAdKindKey(kind) + " expired");
}

void SimAppLovin::CancelShowInterstitial() {
  if (Sdk().Usable("CancelShowInterstitial")) Sdk().CancelShow(SimAdKind::Interstitial);
}

void SimAppLovin::CancelShowRewarded() {
  if (Sdk().Usable("CancelShowRewarded")) Sdk().CancelShow(SimAdKind::Rewarded);
}

// Uses up the loaded ad, then follows the outcome stored by FinishLoad: Late waits, Play goes on
// screen, and anything else ends here with no message to the game.
void SimAppLovin::Show(SimAdKind kind) {
  Slot& slot = SlotOf(kind);
  if (slot.state != SlotState::Ready) {
    engine::Log::Warning(std::string("AppLovin SDK: no ") + SimAdKindKey(kind) + " is loaded, nothing to show");
    return;
  }
  const SimShowOutcome outcome = slot.showOutcome;
  // Emptied before the outcome is acted on, so one load gives at most one show, and a new load may
  // start while a late show is still waiting.
  slot.state = SlotState::Empty;
  if (outcome == SimShowOutcome::Late) {
    // showAttempt only grows, while pendingShow names the show being waited for. If show 1 is
    // waiting and a second late show sets pendingShow to 2, the callback of show 1 finds a
    // mismatch and does nothing.
    const std::uint64_t show = ++slot.showAttempt;
    slot.pendingShow = show;
    Say(std::string("AppLovin SDK: the ") + SimAdKindKey(kind) + " is slow to start");
    engine::Ref<SimAppLovin> self(this);
    SimAdNetworks::Get().After(kLateShowSeconds, [self, kind, show] {
      if (SimAppLovin* sdk = self.Get()) sdk->StartLateShow(kind, show);
    });
    return;
  }
  if (outcome != SimShowOutcome::Play) {
    Say(std::string("AppLovin SDK: the ") + SimAdKindKey(kind) + " did not start");
    return;
  }
  Present(kind);
}

void SimAppLovin::StartLateShow(SimAdKind kind, std::uint64_t show) {
  Slot& slot = SlotOf(kind);
  // Cancelled, or replaced by a later show.
  if (slot.pendingShow != show) return;
  slot.pendingShow = 0;
  Present(kind);
}

void SimAppLovin::CancelShow(SimAdKind kind) {
  Slot& slot = SlotOf(kind);
  if (slot.pendingShow == 0) return;
  // Numbers start at 1, so 0 matches no waiting callback, and StartLateShow returns when its delay
  // runs out.
  slot.pendingShow = 0;
  Say(std::string("AppLovin SDK: the show of the ") + SimAdKindKey(kind) + " was cancelled");
}

// Hands the ad to the overlay with callbacks that turn its end and its closing into messages. An
// interstitial gets no watched-to-end callback, as it earns no reward.
void SimAppLovin::Present(SimAdKind kind) {
  SimAdNetworks& world = SimAdNetworks::Get();
  engine::Ref<SimAppLovin> self(this);
  SimAdOverlay::FullScreenCallbacks callbacks;
  const bool rewarded = kind == SimAdKind::Rewarded;
  if (rewarded) {
    callbacks.onWatchedToEnd = [self] {
      if (!self) return;
      self->Send("REWARDAPPROVED");
      self->Send("REWARDAPPROVEDINFO|1|coins");
    };
  }
  // The closing message is sent however the ad ended; a rewarded video closed early sends
  // USERCLOSEDEARLY as well.
  callbacks.onClosed = [self, rewarded](bool watchedToEnd) {
    if (!self) return;
    if (rewarded && !watchedToEnd) self->Send("USERCLOSEDEARLY");
    self->Send(rewarded ? "HIDDENREWARDED" : "HIDDENINTER");
  };
  // When the overlay is busy it refuses without changing anything, and the game gets no message.
  // Show has already emptied the slot, so another load is needed before the next try.
  if (!world.Overlay().Present(SimNetwork::AppLovin, kind, world.ShowLength(SimNetwork::AppLovin, kind),
                               engine::Time::RealtimeSinceStartup(), std::move(callbacks))) {
    engine::Log::Warning("AppLovin SDK: another ad is on screen, nothing shown");
    return;
  }
  Send(rewarded ? "DISPLAYEDREWARDED" : "DISPLAYEDINTER");
}

void SimAppLovin::ShowBanner(float x, float y) {
  SimAppLovin& sdk = Sdk();
  if (!sdk.Usable("ShowBanner")) return;
  if (x != kCentre || (y != kTop && y != kBottom)) {
    engine::Log::Warning("AppLovin SDK: unknown banner position codes; the banner goes to the bottom centre");
  }
  const BannerEdge edge = y == kTop ? BannerEdge::Top : BannerEdge::Bottom;
  SimAdNetworks& world = SimAdNetworks::Get();
  // Unlike Load, a banner request is not turned away while another is under way; the higher number
  // makes the earlier one's callbacks return.
  const std::uint64_t attempt = ++sdk.bannerAttempt_;
  const SimLoadOutcome outcome = world.DrawLoad(SimNetwork::AppLovin, SimAdKind::Banner);
  // Nothing is scheduled, so no message follows, and a banner already on screen stays there.
  if (outcome == SimLoadOutcome::Hang) return;
  engine::Ref<SimAppLovin> self(&sdk);
  world.After(world.DrawLatency(SimNetwork::AppLovin, SimAdKind::Banner), [self, attempt, outcome, edge] {
    if (SimAppLovin* s = self.Get()) s->FinishBanner(attempt, outcome, edge);
  });
}

void SimAppLovin::FinishBanner(std::uint64_t attempt, SimLoadOutcome outcome, BannerEdge edge) {
  if (attempt != bannerAttempt_) return;
  if (outcome != SimLoadOutcome::Fill) {
    Send("LOADBANNERFAILED");
    return;
  }
  Send("LOADEDBANNER");
  // The strip goes up as its message reaches the game, so the game can make room for it in the
  // frame it appears; a hide meanwhile keeps it down.
  engine::Ref<SimAppLovin> self(this);
  SimAdNetworks::Get().After(0.0, [self, attempt, edge] {
    SimAppLovin* s = self.Get();
    // Checked a second time because a hide or a new ShowBanner can come between LOADEDBANNER being
    // queued and this callback running.
    if (s == nullptr || attempt != s->bannerAttempt_) return;
    SimAdNetworks::Get().Overlay().ShowBanner(SimNetwork::AppLovin, edge);
    if (s->receiver_.empty()) {
      s->Say("AppLovin SDK: no event receiver for DISPLAYEDBANNER");
      return;
    }
    // Sent directly, not through Send, which would queue it once more and separate the message
    // from the strip's appearance.
    SendMessage(s->receiver_, "onAppLovinEventReceived", "DISPLAYEDBANNER");
  });
}

void SimAppLovin::HideBanner() {
  SimAppLovin& sdk = Sdk();
  if (!sdk.Usable("HideBanner")) return;
  // Done before looking at the screen, so a load still under way is dropped too. If ShowBanner
  // took number 1, this makes it 2, and FinishBanner returns on seeing 1.
  sdk.bannerAttempt_++;
  SimAdOverlay& overlay = SimAdNetworks::Get().Overlay();
  if (!overlay.Banner(SimNetwork::AppLovin)) return;
  overlay.HideBanner(SimNetwork::AppLovin);
  sdk.Send("HIDDENBANNER");
}

}  // namespace platform
