#pragma once

#include "ads/ad_network_controller.h"

#include <string>

/// Drives the Inneractive banner plug-in; banners only (the full-screen operations do nothing
/// and answer false). Each show or refresh is a new request with a new number; reports of older
/// requests are dropped.
class InneractiveController : public AdNetworkController {
 public:
  /// Forwarding of the plug-in's reports on or off, shared by every listener.
  static inline bool DispatchEvent = false;
  /// The number of the latest banner request; 0 at the start of a run.
  static inline int ListenerID = 0;

  /// The run's adapter.
  static InneractiveController* GetInstance();

  AdNetworkType getAdNetworkType() const override { return AdNetworkType::Inneractive; }
  void showInterstitial(const std::string& /*adTag*/) override {}
  void loadInterstitial(const std::string& /*adTag*/) override {}
  bool isInterstitialAvailable(const std::string& /*adTag*/) override { return false; }
  void showVideo(const std::string& /*adTag*/) override {}
  void loadVideo(const std::string& /*adTag*/) override {}
  bool isVideoAvailable(const std::string& /*adTag*/) override { return false; }
  void showIncentivizedAd(const std::string& /*adTag*/) override {}
  void loadIncentivizedAd(const std::string& /*adTag*/) override {}
  bool isIncentivizedAdAvailable(const std::string& /*adTag*/) override { return false; }
  /// A new request with the current platform's Inneractive ids; the position is not used.
  void showBannerAd(BannerPosition position, const std::string& adTag) override;
  void refreshBannerAd(BannerPosition position, const std::string& adTag) override;
  void hideBannerAd(const std::string& adTag) override;

 protected:
  void addListeners() override { DispatchEvent = true; }
  void removeListeners() override { DispatchEvent = false; }

 private:
  friend class AdNetworkController;
  InneractiveController() = default;
};
