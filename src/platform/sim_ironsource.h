#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "platform/sim_ad_networks.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// An ironSource error: what went wrong and its code.
struct IronSourceError {
  std::string description;
  int code = 0;

  static constexpr int kNoFill = 509;
  static constexpr int kNotReady = 510;
  static constexpr int kNoConnection = 520;
  static constexpr int kBannerNoFill = 606;
  static constexpr int kAdOnScreen = 1022;
  static constexpr int kShowFailed = 1023;
};

/// The reward of a rewarded video's placement.
struct IronSourcePlacement {
  std::string name = "DefaultRewardedVideo";
  std::string rewardName = "coins";
  int rewardAmount = 1;
};

/// The simulated ironSource SDK's events. Each is raised on the main thread, in a later frame
/// than the call that caused it.
struct IronSourceEvents {
  engine::Event<> rewardedVideoAdOpened;
  engine::Event<> rewardedVideoAdClosed;
  engine::Event<bool> rewardedVideoAvailabilityChanged;
  engine::Event<const IronSourcePlacement&> rewardedVideoAdRewarded;
  engine::Event<const IronSourceError&> rewardedVideoAdShowFailed;
  engine::Event<> interstitialAdReady;
  engine::Event<const IronSourceError&> interstitialAdLoadFailed;
  engine::Event<const IronSourceError&> interstitialAdShowFailed;
  engine::Event<> interstitialAdOpened;
  engine::Event<> interstitialAdClosed;
  engine::Event<> bannerAdLoaded;
  engine::Event<const IronSourceError&> bannerAdLoadFailed;
  engine::Event<> bannerAdClicked;
};

/// The simulated ironSource SDK: rewarded videos (which it loads by itself, reporting changes of
/// availability), interstitials and a banner. Until Init succeeded every operation is ignored
/// (with a warning) and every question answers false. Lives on SimAdNetworks' object, one per
/// engine run, like its events.
class SimIronSource : public engine::Component {
 public:
  enum class BannerSize { Smart };
  enum class BannerPosition { Top, Bottom };

  /// Seconds before the SDK fetches a rewarded video again after one failed, and after a load
  /// that never answered.
  static constexpr double kRewardedRetrySeconds = 10.0;
  static constexpr double kRewardedHangSeconds = 60.0;

  /// Starts the SDK for `appKey` (never logged) with the ad units "rewardedvideo",
  /// "interstitial", "banner"; refused, with an error, for an empty key.
  static void Init(std::string_view appKey, const std::vector<std::string>& adUnits);
  static bool IsInitialized();
  /// The events of this run's SDK.
  static IronSourceEvents& Events();

  static bool IsRewardedVideoAvailable();
  /// Plays the available rewarded video: opened, at its end rewarded, then closed; a show
  /// failure reports show-failed. Without one it reports show-failed at once.
  static void ShowRewardedVideo();
  /// Drops a show of a rewarded video that is not on screen yet; a video on screen stays.
  static void CancelShowRewardedVideo();

  static bool IsInterstitialReady();
  /// Fetches an interstitial: ready, or load-failed with an error. Ignored while one is ready
  /// or a load is under way.
  static void LoadInterstitial();
  /// Shows the ready interstitial: opened, later closed; or show-failed.
  static void ShowInterstitial();
  /// Drops a show of an interstitial that is not on screen yet; an ad on screen stays.
  static void CancelShowInterstitial();

  /// Fetches a banner for `position`, kept off screen until DisplayBanner: banner-loaded or
  /// banner-load-failed. A new load replaces the loaded banner.
  static void LoadBanner(BannerSize size, BannerPosition position);
  /// Shows the loaded banner at its edge; a tap on it reports banner-clicked.
  static void DisplayBanner();
  /// Takes the banner off screen; it stays loaded.
  static void HideBanner();

 private:
  enum class LoadState { Empty, Loading, Ready };

  static SimIronSource& Sdk();
  bool Usable(std::string_view operation, bool unitOn) const;
  /// Raises `raise` in a later frame, if this SDK still lives then.
  void Deliver(std::function<void(IronSourceEvents&)> raise);
  void FetchRewarded(double after);
  void StartRewardedLoad();
  void FinishRewardedLoad(std::uint64_t attempt, SimLoadOutcome outcome);
  void FinishInterstitialLoad(std::uint64_t attempt, SimLoadOutcome outcome, bool offline);
  void FinishBannerLoad(std::uint64_t attempt, SimLoadOutcome outcome, bool offline, BannerPosition position);
  void SetRewardedAvailable(bool available);
  void PresentRewarded();
  void PresentInterstitial();
  /// Puts off a show for kLateShowSeconds; `present` runs then unless the show was cancelled.
  void ShowLate(std::uint64_t SimIronSource::*pending, void (SimIronSource::*present)());

  IronSourceEvents events_;
  bool initialized_ = false;
  bool rewardedUnit_ = false;
  bool interstitialUnit_ = false;
  bool bannerUnit_ = false;

  bool rewardedAvailable_ = false;
  bool rewardedLoading_ = false;
  std::uint64_t rewardedAttempt_ = 0;

  LoadState interstitial_ = LoadState::Empty;
  bool interstitialHung_ = false;
  std::uint64_t interstitialAttempt_ = 0;

  bool bannerLoaded_ = false;
  BannerPosition bannerPosition_ = BannerPosition::Bottom;
  std::uint64_t bannerAttempt_ = 0;

  // Late shows waiting to come on screen (0: none), and the last one's number.
  std::uint64_t pendingRewardedShow_ = 0;
  std::uint64_t pendingInterstitialShow_ = 0;
  std::uint64_t showAttempt_ = 0;
};

}  // namespace platform
