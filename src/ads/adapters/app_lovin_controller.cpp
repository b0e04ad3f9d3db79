/*
 * Translates between the mediation's adapter contract and the AppLovin SDK. Requests become static
 * SDK calls, and answers come back as events of the manager, which a table maps to the adapter's
 * own callbacks, raised with an empty ad tag. StaticInit runs before the adapter is made, so the
 * manager exists by the time the listeners are attached. In dev mode StaticInit returns before
 * starting the SDK: availability questions answer yes, loads report success inside the call, and a
 * timer closes the interstitial.
 */
#include "ads/adapters/app_lovin_controller.h"

#include "ads/ad_network_home.h"
#include "ads/adapters/app_lovin_manager.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/settings.h"
#include "platform/ad_profile.h"
#include "platform/sim_ad_networks.h"
#include "platform/sim_applovin.h"

#include <array>
#include <optional>
#include <string>

namespace {

bool InEditor() { return engine::Application::IsDevMode(); }

using Raise = AdNetworkController::Callbacks AdNetworkController::*;
using C = AdNetworkController;
using M = AppLovinManager;

// One SDK event: the handler name its log line gives, and what the adapter raises, in order.
struct Relay {
  engine::Event<>* source;
  const char* handler;
  // Room for two callbacks; unused places are null and Forward skips them.
  std::array<Raise, 2> raises;
};

// Order inside an entry matters: a closing rewarded ad raises audio-finished before closed, so
// listeners learn that the sound has ended first. A successful banner load only writes its log
// line, as onBannerLoaded waits for the shown event.
constexpr std::array<Relay, 13> kRelays{{
    {&M::onIncentivizedAdLoadSucceeded, "_onIncentivizedAdLoadSucceeded", {&C::onIncentivizedAdLoaded}},
    {&M::onIncentivizedAdLoadFailed, "_onIncentivizedAdLoadFailed", {&C::onIncentivizedAdFailedLoading}},
    {&M::onIncentivizedAdShown,
     "_onIncentivizedAdShown",
     {&C::onIncentivizedAdShowed, &C::onIncentivizedAdAudioStarted}},
    {&M::onIncentivizedAdClosed,
     "_onIncentivizedAdClosed",
     {&C::onIncentivizedAdAudioFinished, &C::onIncentivizedAdClosed}},
    {&M::onIncentivizedAdCompleted, "_onIncentivizedAdCompleted", {&C::onIncentivizedAdCompleted}},
    {&M::onIncentivizedAdIncompleted, "_onIncentivizedAdIncompleted", {&C::onIncentivizedAdIncompleted}},
    {&M::onInterstitialLoadSucceeded, "_onInterstitialLoadSucceeded", {&C::onInterstitialLoaded}},
    {&M::onInterstitialLoadFailed, "_onInterstitialLoadFailed", {&C::onInterstitialFailedLoading}},
    {&M::onInterstitialShown, "_onInterstitialShown", {&C::onInterstitialShowed}},
    {&M::onInterstitialClosed, "_onInterstitialClosed", {&C::onInterstitialClosed}},
    {&M::onBannerLoadSucceeded, "_onBannerLoadSucceeded", {}},
    {&M::onBannerLoadFailed, "_onBannerLoadFailed", {&C::onBannerFailed}},
    {&M::onBannerShown, "_onBannerShown", {&C::onBannerLoaded}},
}};

// The dev-mode interstitial closes through the same relay as a real one.
constexpr const Relay& kInterstitialClosed = kRelays[9];
// Index 9 counts from zero in table order; inserting an entry before it stops the build here
// instead of relaying the wrong event.
static_assert(kInterstitialClosed.source == &M::onInterstitialClosed);

void Forward(AdNetworkController& adapter, const Relay& relay) {
  engine::Log::Info(std::string("AppLovin - ") + relay.handler);
  for (const Raise raise : relay.raises) {
    if (raise != nullptr) (adapter.*raise).Raise("");
  }
}

}  // namespace

AppLovinController* AppLovinController::GetInstance() {
  return AdNetworkHome::Single<AppLovinController>(AdNetworkType::AppLovin, &StaticInit);
}

void AppLovinController::StaticInit() {
  engine::Log::Info("AppLovinController - Init");
  AppLovinManager::Ensure();
  if (InEditor()) return;
  platform::SimAppLovin::SetVerboseLogging("true");
  // A missing key is logged but does not stop the start-up: initialisation goes on and the event
  // receiver is still set.
  const std::optional<std::string> key = engine::Settings::Get("APPLOVIN_SDK_KEY");
  if (!key) engine::Log::Error("AppLovinController - the setting APPLOVIN_SDK_KEY is not set");
  platform::SimAppLovin::SetSdkKey(key.value_or(""));
  platform::SimAppLovin::InitializeSdk();
  platform::SimAppLovin::SetEventReceiver(AppLovinManager::kObjectName);
}

void AppLovinController::addListeners() {
  engine::Log::Info("!!! addListeners");
  // The subscribed events belong to the manager, not to this adapter, so each lambda holds a
  // checked handle. The reference to relay stays valid because kRelays has static storage.
  engine::Ref<AdNetworkController> self(this);
  for (const Relay& relay : kRelays) {
    listeners_.Add(*relay.source, [self, &relay] {
      if (AdNetworkController* adapter = self.Get()) Forward(*adapter, relay);
    });
  }
}

// Ends the SDK subscriptions before Release frees the adapter. The dev-mode closing timer is not
// among them and relies on its own handle check.
void AppLovinController::removeListeners() { listeners_.RemoveAll(); }

// --- Operations -----------------------------------------------------------------------------

void AppLovinController::loadInterstitial(const std::string& /*adTag*/) {
  engine::Log::Info("AppLovin - loadInterstitial");
  // An ad already preloaded is announced inside this call, so a caller must set its loading state
  // beforehand; otherwise the answer comes later through the relays.
  if (!isInterstitialAvailable("")) {
    platform::SimAppLovin::PreloadInterstitial();
  } else {
    onInterstitialLoaded.Raise("");
  }
}

void AppLovinController::showInterstitial(const std::string& /*adTag*/) {
  engine::Log::Info("AppLovin - showInterstitial");
  if (InEditor()) {
    onInterstitialShowed.Raise("");
    // Nothing plays in dev mode, but the ad still closes after an interstitial's length: one
    // left on screen would block every later full-screen ad and every switch.
    platform::SimAdNetworks& world = platform::SimAdNetworks::Get();
    // The timer can outlast the adapter, so the handle is checked when it fires.
    engine::Ref<AdNetworkController> self(this);
    world.After(world.ShowLength(platform::SimNetwork::AppLovin, platform::SimAdKind::Interstitial), [self] {
      if (AdNetworkController* adapter = self.Get()) Forward(*adapter, kInterstitialClosed);
    });
    return;
  }
  if (isInterstitialAvailable("")) {
    platform::SimAppLovin::ShowInterstitial();
  } else {
    engine::Log::Warning("Interstitial not preloaded yet");
    // Without an answer the mediation would stay trying to show for ever.
    onInterstitialFailedShowing.Raise("");
  }
}

// Always true in dev mode, which sends loadInterstitial down its immediate-answer branch.
bool AppLovinController::isInterstitialAvailable(const std::string& /*adTag*/) {
  return InEditor() || platform::SimAppLovin::HasPreloadedInterstitial();
}

void AppLovinController::loadIncentivizedAd(const std::string& /*adTag*/) {
  engine::Log::Info("AppLovin - loadIncentivizedAd");
  if (!isIncentivizedAdAvailable("")) {
    platform::SimAppLovin::LoadRewarded();
  } else {
    onIncentivizedAdLoaded.Raise("");
  }
}

void AppLovinController::showIncentivizedAd(const std::string& /*adTag*/) {
  engine::Log::Info("AppLovin - showIncentivizedAd");
  // An earlier loaded report is not relied on: readiness is asked anew at show time.
  if (isIncentivizedAdAvailable("")) {
    platform::SimAppLovin::ShowRewarded();
  } else {
    engine::Log::Warning("IncentivizedAd not preloaded yet");
    // Without an answer the mediation would stay trying to show for ever.
    onIncentivizedAdFailedShowing.Raise("");
  }
}

void AppLovinController::cancelShowInterstitial(const std::string& /*adTag*/) {
  engine::Log::Info("AppLovin - cancelShowInterstitial");
  // Dev mode has no show that waits: its interstitial is on screen at once.
  if (!InEditor()) platform::SimAppLovin::CancelShowInterstitial();
}

void AppLovinController::cancelShowIncentivizedAd(const std::string& /*adTag*/) {
  engine::Log::Info("AppLovin - cancelShowIncentivizedAd");
  if (!InEditor()) platform::SimAppLovin::CancelShowRewarded();
}

bool AppLovinController::isIncentivizedAdAvailable(const std::string& /*adTag*/) {
  return InEditor() || platform::SimAppLovin::IsRewardedReady();
}

// The banner is always centred horizontally; Top maps to the top edge and any other value to the
// bottom.
void AppLovinController::showBannerAd(BannerPosition position, const std::string& /*adTag*/) {
  if (InEditor()) return;
  platform::SimAppLovin::ShowBanner(platform::SimAppLovin::kCentre, position == BannerPosition::Top
                                                                        ? platform::SimAppLovin::kTop
                                                                        : platform::SimAppLovin::kBottom);
}

// Goes through ShowBanner again with the requested position, so a refresh is answered by the same
// banner events as a show.
void AppLovinController::refreshBannerAd(BannerPosition position, const std::string& adTag) {
  showBannerAd(position, adTag);
}

void AppLovinController::hideBannerAd(const std::string& /*adTag*/) {
  if (InEditor()) return;
  platform::SimAppLovin::HideBanner();
}
