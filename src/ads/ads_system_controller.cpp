/*
 * Sits on top of the ad mediation, tracks whether an interstitial and a rewarded ad are ready, and
 * passes the mediation's events on as a smaller set of its own. A play request shows the cached
 * ad, or only asks for a load when there is none. Two flags per kind hold the state: caching is
 * set when a load starts and cleared when the ad is loaded; cached is set then and cleared by the
 * play request. A closed ad or a failed show asks for the next load.
 */
#include "ads/ads_system_controller.h"

#include "ads/ad_mediation_controller.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

#include <array>

namespace {

// A function-local static is built on first use, so it does not depend on the order in which files
// initialise their statics. Returning a reference lets OnCreate and OnDestroy set and reset it.
engine::Ref<AdsSystemController>& Instance() {
  static engine::Ref<AdsSystemController> instance;
  return instance;
}

}  // namespace

AdsSystemController* AdsSystemController::GetInstance() { return Instance().Get(); }

void AdsSystemController::OnCreate() {
  // This one counts itself: with another already there it is the second.
  if (engine::Engine::Get().FindAll<AdsSystemController>(true).size() >= 2) {
    engine::Log::Warning("Duplicated AdsSystemController");
    // No member may be touched once the object is destroyed, hence the return. Leaving before the
    // assignment below also keeps the first instance registered and gives the duplicate no
    // handlers.
    engine::DestroyNow(this);
    return;
  }
  Instance() = this;
  using M = AdMediationController;
  using A = AdsSystemController;
  // Pairs a mediation event with the method that answers it, so one loop can connect them all. The
  // array size must match the list: a size too large would leave null event pointers for the loop
  // to dereference, and one too small does not compile.
  struct Handler {
    engine::Event<>* event;
    void (A::*handler)();
  };
  // In this order: listeners of one event run in the order they were added.
  static const std::array<Handler, 17> kHandlers{{
      {&M::OnInterstitialFailedShowing, &A::onInterstitialFailedShowing},
      {&M::OnInterstitialFailedLoading, &A::onInterstitialFailedLoading},
      {&M::OnInterstitialLoaded, &A::onInterestitialLoaded},
      {&M::OnInterstitialLoadStarted, &A::onInterestitialLoadStarted},
      {&M::OnInterstitialAudioStarted, &A::onInterestitialAudioStarted},
      {&M::OnInterstitialAudioFinished, &A::onInterestitialAudioFinished},
      {&M::OnInterstitialClosed, &A::onInterstitialClosed},
      {&M::OnIncentivizedAdLoaded, &A::onIncentivizedAdLoaded},
      {&M::OnIncentivizedAdAudioStarted, &A::onIncentivizedAudioStarted},
      {&M::OnIncentivizedAdAudioFinished, &A::onIncentivizedAudioFinished},
      {&M::OnIncentivizedAdLoadStarted, &A::onIncentivizedLoadStarted},
      {&M::OnIncentivizedAdFailedLoading, &A::onIncentivizedAdFailedLoading},
      {&M::OnIncentivizedAdFailedShowing, &A::onIncentivizedAdFailedShowing},
      {&M::OnIncentivizedAdCompleted, &A::onIncentivizedAdCompleted},
      {&M::OnIncentivizedAdClicked, &A::onIncentivizedClicked},
      {&M::OnIncentivizedAdIncompleted, &A::onIncentivizedAdIncompleted},
      {&M::OnIncentivizedAdClosed, &A::onIncentivizedAdClosed},
  }};
  engine::Ref<AdsSystemController> self(this);
  // The mediation's events are static and can outlive this object. handlers_ keeps the connections
  // so that OnDestroy can drop them in one call.
  for (const Handler& h : kHandlers) handlers_.Connect(*h.event, self, h.handler);
}

void AdsSystemController::OnStart() {
  AdMediationController* amc = AdMediationController::GetInstance();
  if (amc == nullptr) return;
  // The facade reloads by itself after every outcome; the mediation's timer would load twice.
  amc->enableAutoRetryLoadInterstitial(false);
  amc->enableAutoRetryLoadIncentivizedAd(false);
}

void AdsSystemController::OnDestroy() {
  handlers_.RemoveAll();
  // A duplicate is not the registered instance, so its removal must leave the reference to the
  // first one alone.
  if (Instance().Get() == this) Instance().Reset();
}

// --- Requests -------------------------------------------------------------------------------

void AdsSystemController::playAdsInterstitial() {
  // A request with nothing cached is not remembered: it asks for a load, and the ad is shown only
  // by a later call.
  if (!_cachedInterstitial) {
    loadInterstitial();
    return;
  }
  AdMediationController* amc = AdMediationController::GetInstance();
  if (amc == nullptr) return;
  amc->showInterstitial("");
  // Refused or not: the ad stays at the adapter, whose next load answers at once.
  _cachedInterstitial = false;
}

void AdsSystemController::playAdsIncentivized() {
  if (!_cachedIncentivized) {
    loadIncentivized();
    return;
  }
  AdMediationController* amc = AdMediationController::GetInstance();
  // Leaving here keeps the cached flag set, so the ad can still be played by a later call.
  if (amc == nullptr) return;
  amc->showIncentivizedAd("");
  _cachedIncentivized = false;
}

void AdsSystemController::loadInterstitial() {
  // The flag is set by the mediation's load-started event and not here, so it guards against a
  // second load only once the start has been reported.
  if (_cachingInterstitial) return;
  // No delay, no auto-retry: every outcome brings the next reload.
  if (AdMediationController* amc = AdMediationController::GetInstance()) amc->loadInterstitial(0, false);
}

void AdsSystemController::loadIncentivized() {
  if (_cachingIncentivized) return;
  if (AdMediationController* amc = AdMediationController::GetInstance()) amc->loadIncentivizedAd(0, false);
}

// --- Handlers -------------------------------------------------------------------------------

void AdsSystemController::onInterstitialFailedShowing() { loadInterstitial(); }
void AdsSystemController::onInterstitialFailedLoading() { loadInterstitial(); }

void AdsSystemController::onInterestitialLoaded() {
  // An extra loaded report is harmless to the state: cached is a flag and not a count, so two
  // reports still allow one show.
  if (_cachedInterstitial) engine::Log::Warning("ASC - Cached Interestitial Already, May not happen");
  _cachedInterstitial = true;
  _cachingInterstitial = false;
}

void AdsSystemController::onInterestitialLoadStarted() { _cachingInterstitial = true; }
// Interstitials and rewarded ads raise the same two audio events, so a listener that mutes the
// game need not know which kind is playing.
void AdsSystemController::onInterestitialAudioStarted() { OnAdsAudioStart.Raise(); }
void AdsSystemController::onInterestitialAudioFinished() { OnAdsAudioFinish.Raise(); }

void AdsSystemController::onInterstitialClosed() {
  // Listeners hear of the close before the next load is requested.
  OnAdsInterstitialClose.Raise();
  loadInterstitial();
}

void AdsSystemController::onIncentivizedAdLoaded() {
  if (_cachedIncentivized) engine::Log::Warning("ASC - Cached Incentivized Already, May not happen");
  _cachedIncentivized = true;
  _cachingIncentivized = false;
}

void AdsSystemController::onIncentivizedAudioStarted() { OnAdsAudioStart.Raise(); }
void AdsSystemController::onIncentivizedAudioFinished() { OnAdsAudioFinish.Raise(); }
void AdsSystemController::onIncentivizedLoadStarted() { _cachingIncentivized = true; }
void AdsSystemController::onIncentivizedAdFailedLoading() { loadIncentivized(); }
void AdsSystemController::onIncentivizedAdFailedShowing() { loadIncentivized(); }
void AdsSystemController::onIncentivizedAdCompleted() { OnAdsIncentivizedComplete.Raise(); }
void AdsSystemController::onIncentivizedClicked() { OnAdsIncentivizedClicked.Raise(); }
void AdsSystemController::onIncentivizedAdIncompleted() { OnAdsIncentivizedIncomplete.Raise(); }
// The close raises nothing outward. Whether the reward was earned is told separately by the
// completed and incompleted events, so listeners must not wait for a close event from here.
void AdsSystemController::onIncentivizedAdClosed() { loadIncentivized(); }
