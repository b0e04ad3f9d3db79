#pragma once

#include "ads/ad_network_controller.h"
#include "platform/sim_ironsource.h"

#include <string>

struct IronsourceRelay;

/// Drives the ironSource SDK: interstitials, rewarded videos (which the SDK fetches by itself)
/// and a banner; no videos. A show with nothing ready waits for the next ready or availability
/// event and shows then.
class IronsourceController : public AdNetworkController {
 public:
  /// The run's adapter; the first call starts the SDK with the current platform's ironsourceID.
  static IronsourceController* GetInstance();

  AdNetworkType getAdNetworkType() const override { return AdNetworkType::Ironsource; }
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
  /// Switches forwarding on and, the first time, registers the 13 SDK event handlers.
  void addListeners() override;
  /// Switches forwarding off; the SDK registrations stay.
  void removeListeners() override;

 private:
  friend class AdNetworkController;
  IronsourceController() = default;
  static void StaticInit();

  /// Logs one relayed SDK event and passes it on (see IronsourceRelay).
  void Forward(const IronsourceRelay& relay, const std::string& detail = "");
  // The SDK events that do more than log and pass on.
  void RewardedVideoAvailabilityChangedEvent(bool available);
  void InterstitialAdReadyEvent();
  void BannerAdLoadedEvent();

  bool _attemptToShowIncentivizedAd = false;
  bool _attemptToShowInterstitial = false;
  bool _attemptToShowBanner = false;
  bool _bannerCreated = false;
  // The banner asked for has loaded (and not been replaced since): a show puts it up at once.
  bool bannerLoaded_ = false;
  bool _dispatchEvents = false;
  bool _inited = false;
};
