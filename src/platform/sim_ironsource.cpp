/*
 * Simulates an ad SDK with rewarded videos, interstitials and a banner, each as a small state
 * machine driven by drawn outcomes and delayed callbacks. A load or late show takes a number when
 * it begins, and its callback does nothing once that number is out of date. Rewarded videos refill
 * themselves after a show or a failure, while interstitials and banners wait for the caller to
 * load them. Full-screen ads share one overlay, so a show first checks that it is not busy.
 * Results reach listeners through Deliver, which puts them off to a later frame. Init has to
 * succeed before the other operations have an effect.
 */
#include "platform/sim_ironsource.h"

#include "engine/log.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/time.h"

#include <utility>

namespace platform {
namespace {

engine::Ref<SimIronSource>& Current() {
  static engine::Ref<SimIronSource> current;
  return current;
}

BannerEdge EdgeOf(SimIronSource::BannerPosition position) {
  return position == SimIronSource::BannerPosition::Top ? BannerEdge::Top : BannerEdge::Bottom;
}

// These unqualified names are whole errors, text and code; the qualified ones are the bare codes.
// Here kNoFill is an error whose code is IronSourceError::kNoFill, 509.
const IronSourceError kNoConnection{"Load failed: no internet connection", IronSourceError::kNoConnection};
const IronSourceError kNoFill{"Load failed: no fill", IronSourceError::kNoFill};
const IronSourceError kBannerNoFill{"Load failed: no banner fill", IronSourceError::kBannerNoFill};
const IronSourceError kAdOnScreen{"Show failed: another ad is on screen", IronSourceError::kAdOnScreen};

}  // namespace

// Creates the component on the ad networks' object when the kept reference yields none, so even a
// plain question such as IsInitialized brings the SDK into being.
SimIronSource& SimIronSource::Sdk() {
  if (SimIronSource* found = Current().Get()) return *found;
  SimIronSource* created = SimAdNetworks::Get().Object().AddComponent<SimIronSource>();
  Current() = created;
  return *created;
}

IronSourceEvents& SimIronSource::Events() { return Sdk().events_; }

bool SimIronSource::IsInitialized() { return Sdk().initialized_; }

void SimIronSource::Init(std::string_view appKey, const std::vector<std::string>& adUnits) {
  SimIronSource& sdk = Sdk();
  // The first successful Init settles the ad units; a later call cannot add one. A call refused
  // for an empty key leaves the SDK uninitialised, so it can be tried again.
  if (sdk.initialized_) {
    engine::Log::Warning("ironSource SDK: already initialised");
    return;
  }
  if (appKey.empty()) {
    engine::Log::Error("ironSource SDK: no app key; ads stay off");
    return;
  }
  // An unknown name costs a warning and is skipped; the SDK still starts with the units it knows.
  for (const std::string& unit : adUnits) {
    if (unit == "rewardedvideo") {
      sdk.rewardedUnit_ = true;
    } else if (unit == "interstitial") {
      sdk.interstitialUnit_ = true;
    } else if (unit == "banner") {
      sdk.bannerUnit_ = true;
    } else {
      engine::Log::Warning("ironSource SDK: unknown ad unit \"" + unit + "\"");
    }
  }
  sdk.initialized_ = true;
  // Rewarded videos are the SDK's to fetch, from the start.
  if (sdk.rewardedUnit_) sdk.FetchRewarded(0.0);
}

// The gate for the public operations: it logs why a call is ignored, and the caller must return on
// false. No event is raised, so a listener does not learn of the ignored call.
bool SimIronSource::Usable(std::string_view operation, bool unitOn) const {
  if (!initialized_) {
    engine::Log::Warning("ironSource SDK: " + std::string(operation) + " ignored, the SDK is not initialised");
    return false;
  }
  if (!unitOn) {
    engine::Log::Warning("ironSource SDK: " + std::string(operation) + " ignored, its ad unit is off");
    return false;
  }
  return true;
}

// Listeners never run inside the call that caused the event, so they may call the SDK again
// without meeting a half-finished change of state. The reference is looked up again when the frame
// comes, and the event is dropped if the SDK is gone.
void SimIronSource::Deliver(std::function<void(IronSourceEvents&)> raise) {
  engine::Ref<SimIronSource> self(this);
  SimAdNetworks::Get().After(0.0, [self, raise = std::move(raise)] {
    if (SimIronSource* sdk = self.Get()) raise(sdk->events_);
  });
}

// --- Rewarded videos ------------------------------------------------------------------------

void SimIronSource::FetchRewarded(double after) {
  rewardedLoading_ = true;
  // Taking a new number cancels whatever fetch came before. If attempt 4 is still waiting when a
  // newer fetch becomes 5, the timer of 4 finds 5 and does nothing.
  const std::uint64_t attempt = ++rewardedAttempt_;
  engine::Ref<SimIronSource> self(this);
  SimAdNetworks::Get().After(after, [self, attempt] {
    if (self && self->rewardedAttempt_ == attempt) self->StartRewardedLoad();
  });
}

void SimIronSource::StartRewardedLoad() {
  SimAdNetworks& world = SimAdNetworks::Get();
  const SimLoadOutcome outcome = world.DrawLoad(SimNetwork::IronSource, SimAdKind::Rewarded);
  if (outcome == SimLoadOutcome::Hang) {
    // The SDK gives up on a silent server by itself and tries again.
    FetchRewarded(kRewardedHangSeconds);
    return;
  }
  // Keeps the number FetchRewarded gave rather than taking a new one: waiting and loading are one
  // attempt, and a newer fetch outdates both.
  const std::uint64_t attempt = rewardedAttempt_;
  engine::Ref<SimIronSource> self(this);
  world.After(world.DrawLatency(SimNetwork::IronSource, SimAdKind::Rewarded), [self, attempt, outcome] {
    if (self) self->FinishRewardedLoad(attempt, outcome);
  });
}

void SimIronSource::FinishRewardedLoad(std::uint64_t attempt, SimLoadOutcome outcome) {
  if (attempt != rewardedAttempt_ || !rewardedLoading_) return;
  // A failed load raises no event; it is tried again until one fills, which listeners see as a
  // change of availability.
  if (outcome != SimLoadOutcome::Fill) {
    FetchRewarded(kRewardedRetrySeconds);
    return;
  }
  rewardedLoading_ = false;
  SetRewardedAvailable(true);
}

void SimIronSource::SetRewardedAvailable(bool available) {
  // Only a real change is reported, so listeners never get the same availability twice in a row.
  if (rewardedAvailable_ == available) return;
  rewardedAvailable_ = available;
  Deliver([available](IronSourceEvents& e) { e.rewardedVideoAvailabilityChanged.Raise(available); });
}

bool SimIronSource::IsRewardedVideoAvailable() {
  SimIronSource& sdk = Sdk();
  return sdk.initialized_ && sdk.rewardedAvailable_;
}

void SimIronSource::ShowRewardedVideo() {
  SimIronSource& sdk = Sdk();
  if (!sdk.Usable("ShowRewardedVideo", sdk.rewardedUnit_)) return;
  if (!sdk.rewardedAvailable_) {
    sdk.Deliver([](IronSourceEvents& e) {
      e.rewardedVideoAdShowFailed.Raise(
          IronSourceError{"Show failed: no rewarded video is available", IronSourceError::kNotReady});
    });
    return;
  }
  SimAdNetworks& world = SimAdNetworks::Get();
  // Checked before the video is used up: with another ad on screen the show fails but the video
  // stays available for the next try.
  if (world.Overlay().Busy()) {
    sdk.Deliver([](IronSourceEvents& e) { e.rewardedVideoAdShowFailed.Raise(kAdOnScreen); });
    return;
  }
  const SimShowOutcome outcome = world.DrawShow(SimNetwork::IronSource, SimAdKind::Rewarded);
  // From here the video is spent whatever the outcome, so each branch below has to lead to another
  // fetch or no video would ever be available again.
  sdk.SetRewardedAvailable(false);
  if (outcome == SimShowOutcome::Fail) {
    sdk.Deliver([](IronSourceEvents& e) {
      e.rewardedVideoAdShowFailed.Raise(
          IronSourceError{"Show failed: the video could not be played", IronSourceError::kShowFailed});
    });
    sdk.FetchRewarded(0.0);
    return;
  }
  // A hung show raises neither opened, closed nor show-failed; listeners see just the loss of
  // availability, and the next fetch starts after kRewardedHangSeconds.
  if (outcome == SimShowOutcome::Hang) {
    sdk.FetchRewarded(kRewardedHangSeconds);
    return;
  }
  // No fetch starts yet: PresentRewarded or CancelShowRewardedVideo sees to it later.
  if (outcome == SimShowOutcome::Late) {
    sdk.ShowLate(&SimIronSource::pendingRewardedShow_, &SimIronSource::PresentRewarded);
    return;
  }
  sdk.PresentRewarded();
}

// Serves both kinds of full-screen ad: `pending` names the field that holds the waiting show's
// number and `present` the method that puts it on screen. Numbers start at 1, which leaves 0 free
// to mean that none waits. If show 3 is cancelled and show 4 follows, the timer of 3 finds 4 in
// the field and gives up.
void SimIronSource::ShowLate(std::uint64_t SimIronSource::*pending, void (SimIronSource::*present)()) {
  const std::uint64_t show = ++showAttempt_;
  this->*pending = show;
  engine::Ref<SimIronSource> self(this);
  SimAdNetworks::Get().After(kLateShowSeconds, [self, pending, show, present] {
    SimIronSource* sdk = self.Get();
    // Cancelled, or replaced by a later show.
    if (sdk == nullptr || sdk->*pending != show) return;
    // Cleared before presenting, since from then on the show is no longer one that a cancel could
    // drop.
    sdk->*pending = 0;
    (sdk->*present)();
  });
}

void SimIronSource::CancelShowRewardedVideo() {
  SimIronSource& sdk = Sdk();
  // With no late show waiting there is nothing to drop, and returning here avoids a needless fetch
  // that would outdate the one under way.
  if (!sdk.Usable("CancelShowRewardedVideo", sdk.rewardedUnit_) || sdk.pendingRewardedShow_ == 0) return;
  sdk.pendingRewardedShow_ = 0;
  // The video that was to play is gone; the SDK fetches the next.
  sdk.FetchRewarded(0.0);
}

void SimIronSource::PresentRewarded() {
  SimAdNetworks& world = SimAdNetworks::Get();
  SimIronSource& sdk = *this;
  if (world.Overlay().Busy()) {
    // A late show can find another ad on screen.
    Deliver([](IronSourceEvents& e) { e.rewardedVideoAdShowFailed.Raise(kAdOnScreen); });
    FetchRewarded(0.0);
    return;
  }
  engine::Ref<SimIronSource> self(&sdk);
  SimAdOverlay::FullScreenCallbacks callbacks;
  // The reward hangs on this callback alone; closing a video early raises closed without a reward.
  callbacks.onWatchedToEnd = [self] {
    if (self) self->Deliver([](IronSourceEvents& e) { e.rewardedVideoAdRewarded.Raise(IronSourcePlacement{}); });
  };
  // The flag passed in is not needed, because the reward has its own callback. The next video is
  // fetched when this one closes, not while it plays.
  callbacks.onClosed = [self](bool) {
    if (!self) return;
    self->Deliver([](IronSourceEvents& e) { e.rewardedVideoAdClosed.Raise(); });
    self->FetchRewarded(0.0);
  };
  world.Overlay().Present(SimNetwork::IronSource, SimAdKind::Rewarded,
                          world.ShowLength(SimNetwork::IronSource, SimAdKind::Rewarded),
                          engine::Time::RealtimeSinceStartup(), std::move(callbacks));
  sdk.Deliver([](IronSourceEvents& e) { e.rewardedVideoAdOpened.Raise(); });
}

// --- Interstitials --------------------------------------------------------------------------

bool SimIronSource::IsInterstitialReady() {
  SimIronSource& sdk = Sdk();
  return sdk.initialized_ && sdk.interstitial_ == LoadState::Ready;
}

void SimIronSource::LoadInterstitial() {
  SimIronSource& sdk = Sdk();
  if (!sdk.Usable("LoadInterstitial", sdk.interstitialUnit_)) return;
  // A load that hung stays in Loading with no callback to end it. The hung flag lets a new call
  // replace it; without that, one silent server would block interstitials for the rest of the run.
  if (sdk.interstitial_ == LoadState::Ready || (sdk.interstitial_ == LoadState::Loading && !sdk.interstitialHung_)) {
    return;
  }
  SimAdNetworks& world = SimAdNetworks::Get();
  sdk.interstitial_ = LoadState::Loading;
  sdk.interstitialHung_ = false;
  const std::uint64_t attempt = ++sdk.interstitialAttempt_;
  // Noted when the load begins, so a failure names the connection as it was then, even if it
  // changed during the latency.
  const bool offline = world.Offline();
  const SimLoadOutcome outcome = world.DrawLoad(SimNetwork::IronSource, SimAdKind::Interstitial);
  if (outcome == SimLoadOutcome::Hang) {
    sdk.interstitialHung_ = true;
    return;
  }
  engine::Ref<SimIronSource> self(&sdk);
  world.After(world.DrawLatency(SimNetwork::IronSource, SimAdKind::Interstitial), [self, attempt, outcome, offline] {
    if (self) self->FinishInterstitialLoad(attempt, outcome, offline);
  });
}

void SimIronSource::FinishInterstitialLoad(std::uint64_t attempt, SimLoadOutcome outcome, bool offline) {
  // Drops an answer to an older attempt, or one that comes when no load is under way.
  if (attempt != interstitialAttempt_ || interstitial_ != LoadState::Loading) return;
  if (outcome == SimLoadOutcome::Fill) {
    interstitial_ = LoadState::Ready;
    Deliver([](IronSourceEvents& e) { e.interstitialAdReady.Raise(); });
    return;
  }
  interstitial_ = LoadState::Empty;
  const IronSourceError error = offline ? kNoConnection : kNoFill;
  Deliver([error](IronSourceEvents& e) { e.interstitialAdLoadFailed.Raise(error); });
}

void SimIronSource::ShowInterstitial() {
  SimIronSource& sdk = Sdk();
  if (!sdk.Usable("ShowInterstitial", sdk.interstitialUnit_)) return;
  if (sdk.interstitial_ != LoadState::Ready) {
    sdk.Deliver([](IronSourceEvents& e) {
      e.interstitialAdShowFailed.Raise(
          IronSourceError{"Show failed: no interstitial is ready", IronSourceError::kNotReady});
    });
    return;
  }
  SimAdNetworks& world = SimAdNetworks::Get();
  // Tested while the ad is still Ready, so a show refused here does not use it up.
  if (world.Overlay().Busy()) {
    sdk.Deliver([](IronSourceEvents& e) { e.interstitialAdShowFailed.Raise(kAdOnScreen); });
    return;
  }
  // The ad is spent before the outcome is drawn. After a failed, hung or completed show the caller
  // must call LoadInterstitial again, as nothing refills it here.
  sdk.interstitial_ = LoadState::Empty;
  const SimShowOutcome outcome = world.DrawShow(SimNetwork::IronSource, SimAdKind::Interstitial);
  if (outcome == SimShowOutcome::Fail) {
    sdk.Deliver([](IronSourceEvents& e) {
      e.interstitialAdShowFailed.Raise(
          IronSourceError{"Show failed: the ad could not be displayed", IronSourceError::kShowFailed});
    });
    return;
  }
  // Nothing is reported for a hung show; a caller that waits for an event needs its own time
  // limit.
  if (outcome == SimShowOutcome::Hang) return;
  if (outcome == SimShowOutcome::Late) {
    sdk.ShowLate(&SimIronSource::pendingInterstitialShow_, &SimIronSource::PresentInterstitial);
    return;
  }
  sdk.PresentInterstitial();
}

void SimIronSource::CancelShowInterstitial() {
  SimIronSource& sdk = Sdk();
  if (!sdk.Usable("CancelShowInterstitial", sdk.interstitialUnit_)) return;
  sdk.pendingInterstitialShow_ = 0;
}

void SimIronSource::PresentInterstitial() {
  SimAdNetworks& world = SimAdNetworks::Get();
  SimIronSource& sdk = *this;
  // A late show can find the overlay taken in the meantime. The ad was already marked Empty, so
  // unlike the early check in ShowInterstitial this failure loses it.
  if (world.Overlay().Busy()) {
    Deliver([](IronSourceEvents& e) { e.interstitialAdShowFailed.Raise(kAdOnScreen); });
    return;
  }
  engine::Ref<SimIronSource> self(&sdk);
  SimAdOverlay::FullScreenCallbacks callbacks;
  callbacks.onClosed = [self](bool) {
    if (self) self->Deliver([](IronSourceEvents& e) { e.interstitialAdClosed.Raise(); });
  };
  world.Overlay().Present(SimNetwork::IronSource, SimAdKind::Interstitial,
                          world.ShowLength(SimNetwork::IronSource, SimAdKind::Interstitial),
                          engine::Time::RealtimeSinceStartup(), std::move(callbacks));
  sdk.Deliver([](IronSourceEvents& e) { e.interstitialAdOpened.Raise(); });
}

// --- Banner ---------------------------------------------------------------------------------

void SimIronSource::LoadBanner(BannerSize /*size*/, BannerPosition position) {
  SimIronSource& sdk = Sdk();
  if (!sdk.Usable("LoadBanner", sdk.bannerUnit_)) return;
  SimAdNetworks& world = SimAdNetworks::Get();
  // Banner loads are not refused while another is under way: the newer number replaces the older
  // load, whose answer is then ignored. This also gets past a load that hung.
  const std::uint64_t attempt = ++sdk.bannerAttempt_;
  const bool offline = world.Offline();
  const SimLoadOutcome outcome = world.DrawLoad(SimNetwork::IronSource, SimAdKind::Banner);
  if (outcome == SimLoadOutcome::Hang) return;
  engine::Ref<SimIronSource> self(&sdk);
  world.After(world.DrawLatency(SimNetwork::IronSource, SimAdKind::Banner),
              [self, attempt, outcome, offline, position] {
                if (self) self->FinishBannerLoad(attempt, outcome, offline, position);
              });
}

void SimIronSource::FinishBannerLoad(std::uint64_t attempt, SimLoadOutcome outcome, bool offline,
                                     BannerPosition position) {
  if (attempt != bannerAttempt_) return;
  // A failed load leaves bannerLoaded_ and the position as they were, so a banner loaded earlier
  // can still be displayed.
  if (outcome != SimLoadOutcome::Fill) {
    const IronSourceError error = offline ? kNoConnection : kBannerNoFill;
    Deliver([error](IronSourceEvents& e) { e.bannerAdLoadFailed.Raise(error); });
    return;
  }
  bannerLoaded_ = true;
  bannerPosition_ = position;
  // A banner on screen is swapped for the new one in place.
  SimAdOverlay& overlay = SimAdNetworks::Get().Overlay();
  // A hidden banner stays hidden: the overlay then holds none for this network, and the new one
  // waits for DisplayBanner.
  if (overlay.Banner(SimNetwork::IronSource)) DisplayBanner();
  Deliver([](IronSourceEvents& e) { e.bannerAdLoaded.Raise(); });
}

void SimIronSource::DisplayBanner() {
  SimIronSource& sdk = Sdk();
  if (!sdk.Usable("DisplayBanner", sdk.bannerUnit_)) return;
  if (!sdk.bannerLoaded_) {
    engine::Log::Warning("ironSource SDK: DisplayBanner with no banner loaded");
    return;
  }
  engine::Ref<SimIronSource> self(&sdk);
  // Uses the position of the last load that filled, not that of one still under way.
  SimAdNetworks::Get().Overlay().ShowBanner(SimNetwork::IronSource, EdgeOf(sdk.bannerPosition_), [self] {
    if (self) self->Deliver([](IronSourceEvents& e) { e.bannerAdClicked.Raise(); });
  });
}

void SimIronSource::HideBanner() {
  SimIronSource& sdk = Sdk();
  if (!sdk.Usable("HideBanner", sdk.bannerUnit_)) return;
  // bannerLoaded_ is left set, so DisplayBanner can bring the banner back without a new load.
  SimAdNetworks::Get().Overlay().HideBanner(SimNetwork::IronSource);
}

}  // namespace platform
