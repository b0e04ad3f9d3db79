#include "ads/adapters/ironsource_controller.h"

#include "ads/ad_log_text.h"
#include "ads/ad_network_home.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "services/platform_settings.h"

namespace {

std::string ErrorText(const platform::IronSourceError& error) {
  return " " + error.description + " " + std::to_string(error.code);
}

}  // namespace

IronsourceController* IronsourceController::GetInstance() {
  return AdNetworkHome::Single<IronsourceController>(AdNetworkType::Ironsource, &StaticInit);
}

void IronsourceController::StaticInit() {
  engine::Log::Info("IronsourceController - Init");
  const PlatformInfo* platform = PlatformSettings::GetCurrentPlatformInfo();
  if (platform == nullptr) {
    engine::Log::Error("IronsourceController - no current platform settings; the SDK is not started");
    return;
  }
  platform::SimIronSource::Init(platform->ironsourceID, {"rewardedvideo", "interstitial", "banner"});
}

void IronsourceController::addListeners() {
  _dispatchEvents = true;
  if (_inited) return;
  platform::IronSourceEvents& events = platform::SimIronSource::Events();
  engine::Ref<AdNetworkController> ref(this);
  auto self = [ref] { return static_cast<IronsourceController*>(ref.Get()); };
  events.rewardedVideoAvailabilityChanged.Add([self](bool available) {
    if (auto* a = self()) a->RewardedVideoAvailabilityChangedEvent(available);
  });
  events.rewardedVideoAdRewarded.Add([self](const platform::IronSourcePlacement& placement) {
    if (auto* a = self()) a->RewardedVideoAdRewardedEvent(placement);
  });
  events.rewardedVideoAdShowFailed.Add([self](const platform::IronSourceError& error) {
    if (auto* a = self()) a->RewardedVideoAdShowFailedEvent(error);
  });
  events.rewardedVideoAdOpened.Add([self] {
    if (auto* a = self()) a->RewardedVideoAdOpenedEvent();
  });
  events.rewardedVideoAdClosed.Add([self] {
    if (auto* a = self()) a->RewardedVideoAdClosedEvent();
  });
  events.interstitialAdReady.Add([self] {
    if (auto* a = self()) a->InterstitialAdReadyEvent();
  });
  events.interstitialAdLoadFailed.Add([self](const platform::IronSourceError& error) {
    if (auto* a = self()) a->InterstitialAdLoadFailedEvent(error);
  });
  events.interstitialAdShowFailed.Add([self](const platform::IronSourceError& error) {
    if (auto* a = self()) a->InterstitialAdShowFailedEvent(error);
  });
  events.interstitialAdOpened.Add([self] {
    if (auto* a = self()) a->InterstitialAdOpenedEvent();
  });
  events.interstitialAdClosed.Add([self] {
    if (auto* a = self()) a->InterstitialAdClosedEvent();
  });
  events.bannerAdLoaded.Add([self] {
    if (auto* a = self()) a->BannerAdLoadedEvent();
  });
  events.bannerAdLoadFailed.Add([self](const platform::IronSourceError& error) {
    if (auto* a = self()) a->BannerAdLoadFailedEvent(error);
  });
  events.bannerAdClicked.Add([self] {
    if (auto* a = self()) a->BannerAdClickedEvent();
  });
  _inited = true;
}

void IronsourceController::removeListeners() { _dispatchEvents = false; }

// --- Handlers -------------------------------------------------------------------------------

void IronsourceController::RewardedVideoAvailabilityChangedEvent(bool available) {
  engine::Log::Info(std::string("Ironsource - RewardedVideoAvailabilityChangedEvent ") + AdLogFlag(available));
  if (!available) return;
  if (_dispatchEvents) onIncentivizedAdLoaded.Raise("");
  if (_attemptToShowIncentivizedAd) {
    platform::SimIronSource::ShowRewardedVideo();
    _attemptToShowIncentivizedAd = false;
  }
}

void IronsourceController::RewardedVideoAdRewardedEvent(const platform::IronSourcePlacement& /*placement*/) {
  engine::Log::Info("Ironsource - RewardedVideoAdRewardedEvent");
  onIncentivizedAdCompleted.Raise("");
}

void IronsourceController::RewardedVideoAdShowFailedEvent(const platform::IronSourceError& error) {
  engine::Log::Info("Ironsource - RewardedVideoAdShowFailedEvent" + ErrorText(error));
  onIncentivizedAdFailedShowing.Raise("");
}

void IronsourceController::RewardedVideoAdOpenedEvent() {
  engine::Log::Info("Ironsource - RewardedVideoAdOpenedEvent");
  if (!_dispatchEvents) return;
  onIncentivizedAdShowed.Raise("");
  onIncentivizedAdAudioStarted.Raise("");
}

void IronsourceController::RewardedVideoAdClosedEvent() {
  engine::Log::Info("Ironsource - RewardedVideoAdClosedEvent");
  if (!_dispatchEvents) return;
  onIncentivizedAdAudioFinished.Raise("");
  onIncentivizedAdClosed.Raise("");
}

void IronsourceController::InterstitialAdReadyEvent() {
  engine::Log::Info("Ironsource - InterstitialAdReadyEvent");
  if (_dispatchEvents) onInterstitialLoaded.Raise("");
  if (_attemptToShowInterstitial) {
    platform::SimIronSource::ShowInterstitial();
    _attemptToShowInterstitial = false;
  }
}

void IronsourceController::InterstitialAdLoadFailedEvent(const platform::IronSourceError& error) {
  engine::Log::Info("Ironsource - InterstitialAdLoadFailedEvent" + ErrorText(error));
  if (_dispatchEvents) onInterstitialFailedLoading.Raise("");
}

void IronsourceController::InterstitialAdShowFailedEvent(const platform::IronSourceError& error) {
  engine::Log::Info("Ironsource - InterstitialAdShowFailedEvent" + ErrorText(error));
  if (_dispatchEvents) onInterstitialFailedShowing.Raise("");
}

void IronsourceController::InterstitialAdOpenedEvent() {
  engine::Log::Info("Ironsource - InterstitialAdOpenedEvent");
  if (!_dispatchEvents) return;
  onInterstitialShowed.Raise("");
  onInterstitialAudioStarted.Raise("");
}

void IronsourceController::InterstitialAdClosedEvent() {
  engine::Log::Info("Ironsource - InterstitialAdClosedEvent");
  if (!_dispatchEvents) return;
  onInterstitialAudioFinished.Raise("");
  onInterstitialClosed.Raise("");
}

void IronsourceController::BannerAdLoadedEvent() {
  engine::Log::Info("Ironsource - BannerAdLoadedEvent");
  if (_dispatchEvents) onBannerLoaded.Raise("");
  if (_attemptToShowBanner) {
    platform::SimIronSource::DisplayBanner();
    _attemptToShowBanner = false;
  }
}

void IronsourceController::BannerAdLoadFailedEvent(const platform::IronSourceError& error) {
  engine::Log::Info("Ironsource - BannerAdLoadFailedEvent" + ErrorText(error));
  if (_dispatchEvents) onBannerFailed.Raise("");
}

void IronsourceController::BannerAdClickedEvent() {
  engine::Log::Info("Ironsource - BannerAdClickedEvent");
  if (_dispatchEvents) onBannerClicked.Raise("");
}

// --- Operations -----------------------------------------------------------------------------

bool IronsourceController::isInterstitialAvailable(const std::string& /*adTag*/) {
  const bool ready = platform::SimIronSource::IsInterstitialReady();
  engine::Log::Info(std::string("isInterstitialAvailable ") + AdLogFlag(ready));
  return ready;
}

bool IronsourceController::isIncentivizedAdAvailable(const std::string& /*adTag*/) {
  const bool available = platform::SimIronSource::IsRewardedVideoAvailable();
  engine::Log::Info(std::string("isIncentivizedAdAvailable ") + AdLogFlag(available));
  return available;
}

void IronsourceController::loadInterstitial(const std::string& /*adTag*/) {
  engine::Log::Info("Ironsource - loadInterstitial");
  if (!isInterstitialAvailable("")) {
    platform::SimIronSource::LoadInterstitial();
  } else if (_dispatchEvents) {
    onInterstitialLoaded.Raise("");
  }
}

void IronsourceController::showInterstitial(const std::string& /*adTag*/) {
  engine::Log::Info("Ironsource - showInterstitial");
  if (isInterstitialAvailable("")) {
    platform::SimIronSource::ShowInterstitial();
  } else {
    loadInterstitial("");
    _attemptToShowInterstitial = true;
  }
}

void IronsourceController::loadIncentivizedAd(const std::string& /*adTag*/) {
  engine::Log::Info("Ironsource - loadIncentivizedAd");
  // Otherwise nothing: the SDK fetches rewarded videos itself and reports availability.
  if (isIncentivizedAdAvailable("") && _dispatchEvents) onIncentivizedAdLoaded.Raise("");
}

void IronsourceController::showIncentivizedAd(const std::string& /*adTag*/) {
  engine::Log::Info("Ironsource - showIncentivizedAd");
  if (isIncentivizedAdAvailable("")) {
    platform::SimIronSource::ShowRewardedVideo();
  } else {
    _attemptToShowIncentivizedAd = true;
  }
}

void IronsourceController::cancelShowInterstitial(const std::string& /*adTag*/) {
  engine::Log::Info("Ironsource - cancelShowInterstitial");
  // A show waiting for the ready event must not go off later.
  _attemptToShowInterstitial = false;
  platform::SimIronSource::CancelShowInterstitial();
}

void IronsourceController::cancelShowIncentivizedAd(const std::string& /*adTag*/) {
  engine::Log::Info("Ironsource - cancelShowIncentivizedAd");
  // A show waiting for the next availability must not go off later.
  _attemptToShowIncentivizedAd = false;
  platform::SimIronSource::CancelShowRewardedVideo();
}

void IronsourceController::showBannerAd(BannerPosition position, const std::string& /*adTag*/) {
  if (_bannerCreated) {
    platform::SimIronSource::DisplayBanner();
    return;
  }
  platform::SimIronSource::LoadBanner(platform::SimIronSource::BannerSize::Smart,
                                      position == BannerPosition::Top
                                          ? platform::SimIronSource::BannerPosition::Top
                                          : platform::SimIronSource::BannerPosition::Bottom);
  _bannerCreated = true;
  _attemptToShowBanner = true;
}

void IronsourceController::refreshBannerAd(BannerPosition position, const std::string& adTag) {
  _bannerCreated = false;
  showBannerAd(position, adTag);
}

void IronsourceController::hideBannerAd(const std::string& /*adTag*/) { platform::SimIronSource::HideBanner(); }
