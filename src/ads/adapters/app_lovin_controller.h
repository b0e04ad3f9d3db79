#pragma once

#include "ads/ad_network_controller.h"
#include "engine/event.h"
#include "engine/subscriptions.h"

#include <string>
#include <utility>
#include <vector>

/// Drives the AppLovin SDK: interstitials, rewarded videos and a banner; no videos. Events come
/// back through AppLovinManager. In dev mode (the editor) the SDK is not started, ads count as
/// available and an interstitial show reports showed at once.
class AppLovinController : public AdNetworkController {
 public:
  /// The run's adapter; the first call starts the SDK (unless in dev mode) and makes sure an
  /// AppLovinManager receives its messages.
  static AppLovinController* GetInstance();

  AdNetworkType getAdNetworkType() const override { return AdNetworkType::AppLovin; }
  void showInterstitial(const std::string& adTag) override;
  void loadInterstitial(const std::string& adTag) override;
  bool isInterstitialAvailable(const std::string& adTag) override;
  void showVideo(const std::string& /*adTag*/) override {}
  void loadVideo(const std::string& /*adTag*/) override {}
  bool isVideoAvailable(const std::string& /*adTag*/) override { return false; }
  void showIncentivizedAd(const std::string& adTag) override;
  void loadIncentivizedAd(const std::string& adTag) override;
  bool isIncentivizedAdAvailable(const std::string& adTag) override;
  void cancelShowInterstitial(const std::string& adTag) override;
  void cancelShowIncentivizedAd(const std::string& adTag) override;
  void showBannerAd(BannerPosition position, const std::string& adTag) override;
  void refreshBannerAd(BannerPosition position, const std::string& adTag) override;
  void hideBannerAd(const std::string& adTag) override;

 protected:
  void addListeners() override;
  void removeListeners() override;

 private:
  friend class AdNetworkController;
  AppLovinController() = default;
  /// The class's start: logs and starts the SDK, once per run.
  static void StaticInit();

  engine::Subscriptions listeners_;
};
