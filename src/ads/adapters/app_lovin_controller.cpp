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

#include <optional>

namespace {

bool InEditor() { return engine::Application::IsDevMode(); }

}  // namespace

AppLovinController* AppLovinController::GetInstance() {
  return AdNetworkHome::Single<AppLovinController>(AdNetworkType::AppLovin, &StaticInit);
}

void AppLovinController::StaticInit() {
  engine::Log::Info("AppLovinController - Init");
  AppLovinManager::Ensure();
  if (InEditor()) return;
  platform::SimAppLovin::SetVerboseLogging("true");
  const std::optional<std::string> key = engine::Settings::Get("APPLOVIN_SDK_KEY");
  if (!key) engine::Log::Error("AppLovinController - the setting APPLOVIN_SDK_KEY is not set");
  platform::SimAppLovin::SetSdkKey(key.value_or(""));
  platform::SimAppLovin::InitializeSdk();
  platform::SimAppLovin::SetEventReceiver(AppLovinManager::kObjectName);
}

void AppLovinController::addListeners() {
  engine::Log::Info("!!! addListeners");
  engine::Ref<AdNetworkController> self(this);
  auto pair = [this, self](engine::Event<>& event, void (AppLovinController::*handler)()) {
    listeners_.Connect(event, self, handler);
  };
  pair(AppLovinManager::onIncentivizedAdLoadSucceeded, &AppLovinController::_onIncentivizedAdLoadSucceeded);
  pair(AppLovinManager::onIncentivizedAdLoadFailed, &AppLovinController::_onIncentivizedAdLoadFailed);
  pair(AppLovinManager::onIncentivizedAdShown, &AppLovinController::_onIncentivizedAdShown);
  pair(AppLovinManager::onIncentivizedAdClosed, &AppLovinController::_onIncentivizedAdClosed);
  pair(AppLovinManager::onIncentivizedAdCompleted, &AppLovinController::_onIncentivizedAdCompleted);
  pair(AppLovinManager::onIncentivizedAdIncompleted, &AppLovinController::_onIncentivizedAdIncompleted);
  pair(AppLovinManager::onInterstitialLoadSucceeded, &AppLovinController::_onInterstitialLoadSucceeded);
  pair(AppLovinManager::onInterstitialLoadFailed, &AppLovinController::_onInterstitialLoadFailed);
  pair(AppLovinManager::onInterstitialShown, &AppLovinController::_onInterstitialShown);
  pair(AppLovinManager::onInterstitialClosed, &AppLovinController::_onInterstitialClosed);
  pair(AppLovinManager::onBannerLoadSucceeded, &AppLovinController::_onBannerLoadSucceeded);
  pair(AppLovinManager::onBannerLoadFailed, &AppLovinController::_onBannerLoadFailed);
  pair(AppLovinManager::onBannerShown, &AppLovinController::_onBannerShown);
}

void AppLovinController::removeListeners() { listeners_.RemoveAll(); }

// --- Handlers -------------------------------------------------------------------------------

void AppLovinController::_onIncentivizedAdLoadSucceeded() {
  engine::Log::Info("AppLovin - _onIncentivizedAdLoadSucceeded");
  onIncentivizedAdLoaded.Raise("");
}

void AppLovinController::_onIncentivizedAdLoadFailed() {
  engine::Log::Info("AppLovin - _onIncentivizedAdLoadFailed");
  onIncentivizedAdFailedLoading.Raise("");
}

void AppLovinController::_onIncentivizedAdShown() {
  engine::Log::Info("AppLovin - _onIncentivizedAdShown");
  onIncentivizedAdShowed.Raise("");
  onIncentivizedAdAudioStarted.Raise("");
}

void AppLovinController::_onIncentivizedAdClosed() {
  engine::Log::Info("AppLovin - _onIncentivizedAdClosed");
  onIncentivizedAdAudioFinished.Raise("");
  onIncentivizedAdClosed.Raise("");
}

void AppLovinController::_onIncentivizedAdCompleted() {
  engine::Log::Info("AppLovin - _onIncentivizedAdCompleted");
  onIncentivizedAdCompleted.Raise("");
}

void AppLovinController::_onIncentivizedAdIncompleted() {
  engine::Log::Info("AppLovin - _onIncentivizedAdIncompleted");
  onIncentivizedAdIncompleted.Raise("");
}

void AppLovinController::_onInterstitialLoadSucceeded() {
  engine::Log::Info("AppLovin - _onInterstitialLoadSucceeded");
  onInterstitialLoaded.Raise("");
}

void AppLovinController::_onInterstitialLoadFailed() {
  engine::Log::Info("AppLovin - _onInterstitialLoadFailed");
  onInterstitialFailedLoading.Raise("");
}

void AppLovinController::_onInterstitialShown() {
  engine::Log::Info("AppLovin - _onInterstitialShown");
  onInterstitialShowed.Raise("");
}

void AppLovinController::_onInterstitialClosed() {
  engine::Log::Info("AppLovin - _onInterstitialClosed");
  onInterstitialClosed.Raise("");
}

void AppLovinController::_onBannerLoadSucceeded() { engine::Log::Info("AppLovin - _onBannerLoadSucceeded"); }

void AppLovinController::_onBannerLoadFailed() {
  engine::Log::Info("AppLovin - _onBannerLoadFailed");
  onBannerFailed.Raise("");
}

void AppLovinController::_onBannerShown() {
  engine::Log::Info("AppLovin - _onBannerShown");
  onBannerLoaded.Raise("");
}

// --- Operations -----------------------------------------------------------------------------

void AppLovinController::loadInterstitial(const std::string& /*adTag*/) {
  engine::Log::Info("AppLovin - loadInterstitial");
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
    engine::Ref<AdNetworkController> self(this);
    world.After(world.ShowLength(platform::SimNetwork::AppLovin, platform::SimAdKind::Interstitial), [self] {
      if (auto* adapter = static_cast<AppLovinController*>(self.Get())) adapter->_onInterstitialClosed();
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

void AppLovinController::showBannerAd(BannerPosition position, const std::string& /*adTag*/) {
  if (InEditor()) return;
  platform::SimAppLovin::ShowBanner(platform::SimAppLovin::kCentre, position == BannerPosition::Top
                                                                        ? platform::SimAppLovin::kTop
                                                                        : platform::SimAppLovin::kBottom);
}

void AppLovinController::refreshBannerAd(BannerPosition position, const std::string& adTag) {
  showBannerAd(position, adTag);
}

void AppLovinController::hideBannerAd(const std::string& /*adTag*/) {
  if (InEditor()) return;
  platform::SimAppLovin::HideBanner();
}
