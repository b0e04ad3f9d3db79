#pragma once

#include "ads/ad_network_controller.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/subscriptions.h"
#include "services/app_config.h"

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/// The one scene component through which the game reaches full-screen ads. It picks the network
/// adapter, keeps per kind (interstitial, video, incentivized ad) whether an ad is being loaded,
/// being shown or on screen, runs the load-retry and auto-show timers on real time, and
/// announces every outcome through its static events. After each closed or failed ad it may
/// switch networks. Its banner side picks its own network, shows, refreshes (on real time) and
/// hides the banner and retries a failed one (on game time). Main thread only; requests and
/// handlers may re-enter each other.
///
/// Index: settings and events; questions; requests per kind; banner; inspection; handlers.
class AdMediationController : public engine::Component {
 public:
  // ---- Settings (scene data; defaults as created) -----------------------------------------

  AdnetworkSwitchType adNetworkSwitchType = AdnetworkSwitchType::WeightedRandom;
  /// For the banner side.
  AdnetworkSwitchType bannerNetworkSwitchType = AdnetworkSwitchType::RoundRobin;
  float autoShowInterstitialInterval = 180.0f;
  float autoShowInterstitialDelay = 0.0f;
  float timeToWaitBeforeRetryLoadInterstitial = 60.0f;
  float autoShowVideoInterval = 180.0f;
  float autoShowVideoDelay = 0.0f;
  float timeToWaitBeforeRetryLoadVideo = 60.0f;
  float autoShowIncentivizedAdInterval = 180.0f;
  float autoShowIncentivizedAdDelay = 0.0f;
  float timeToWaitBeforeRetryLoadIncentivizedAd = 60.0f;
  /// Real seconds between automatic banner refreshes; 0 or less: no refreshing.
  float refreshBannerInterval = 0.0f;
  /// Game seconds from a failed banner to its retry; 0 or less: no retry.
  float autoRetryBannerInterval = 30.0f;
  /// Real seconds a banner refresh may stay unanswered before it counts as failed.
  float timeToWaitBeforeGiveUpBannerRefresh = 30.0f;
  /// Real seconds a show request may stay unanswered before it counts as failed showing.
  float timeToWaitBeforeGiveUpShow = 30.0f;
  /// Real seconds between two load-only requests retried because the network came back (a
  /// request refused while offline is retried then, so a session started offline gets ads).
  float timeToWaitBeforeRetryLoadWhenReachable = 30.0f;
  /// When set before the component starts, used instead of the resource "appConfig/defaultConfig".
  std::optional<AppConfig> appConfig;

  static inline const std::string MANAGED_ADTAG_INTERSTITIAL = "";
  static inline const std::string MANAGED_ADTAG_VIDEO = "";
  static inline const std::string MANAGED_ADTAG_INCENTIVIZEDAD = "";
  static inline const std::string MANAGED_ADTAG_BANNERAD = "";

  // ---- Static events ----------------------------------------------------------------------

  static inline engine::Event<> OnInited;
  static inline engine::Event<> OnInterstitialLoaded;
  static inline engine::Event<> OnInterstitialFailedLoading;
  static inline engine::Event<> OnInterstitialShowed;
  static inline engine::Event<> OnInterstitialFailedShowing;
  static inline engine::Event<> OnInterstitialLoadAndShowRoutineStarted;
  static inline engine::Event<> OnInterstitialLoadStarted;
  static inline engine::Event<> OnInterstitialClicked;
  static inline engine::Event<> OnInterstitialClosed;
  static inline engine::Event<> OnInterstitialAudioStarted;
  static inline engine::Event<> OnInterstitialAudioFinished;
  static inline engine::Event<> OnVideoLoaded;
  static inline engine::Event<> OnVideoFailedLoading;
  static inline engine::Event<> OnVideoShowed;
  static inline engine::Event<> OnVideoFailedShowing;
  static inline engine::Event<> OnVideoLoadAndShowRoutineStarted;
  static inline engine::Event<> OnVideoClicked;
  static inline engine::Event<> OnVideoClosed;
  static inline engine::Event<> OnVideoAudioStarted;
  static inline engine::Event<> OnVideoAudioFinished;
  static inline engine::Event<> OnIncentivizedAdLoaded;
  static inline engine::Event<> OnIncentivizedAdFailedLoading;
  static inline engine::Event<> OnIncentivizedAdShowed;
  static inline engine::Event<> OnIncentivizedAdFailedShowing;
  static inline engine::Event<> OnIncentivizedAdLoadAndShowRoutineStarted;
  static inline engine::Event<> OnIncentivizedAdLoadStarted;
  static inline engine::Event<> OnIncentivizedAdClicked;
  static inline engine::Event<> OnIncentivizedAdClosed;
  /// A rewarded video starts playing sound: the game mutes itself.
  static inline engine::Event<> OnIncentivizedAdAudioStarted;
  /// The rewarded video's sound ended: the game may play sound again.
  static inline engine::Event<> OnIncentivizedAdAudioFinished;
  static inline engine::Event<> OnIncentivizedAdCompleted;
  static inline engine::Event<> OnIncentivizedAdIncompleted;
  /// A banner was loaded and is on screen, in the frame its strip went up: AppLovin's just
  /// before, ironSource's in the same call, just after; also when ironSource shows again the
  /// banner it already has.
  static inline engine::Event<> OnBannerLoaded;
  /// A banner request failed (or a refresh stayed unanswered past its give-up time).
  static inline engine::Event<> OnBannerFailed;
  static inline engine::Event<> OnBannerClicked;

  /// The started instance; none, with the error "! No AdMediationController is found.".
  static AdMediationController* GetInstance();
  /// Start-up of the current instance has finished.
  static bool IsInited();
  /// A rewarded video can be shown now (the empty placement); false, with GetInstance's error,
  /// without a controller.
  static bool RewardedVideoReady();

  // ---- Questions (no side effects) --------------------------------------------------------

  /// Reachable, no kind on screen or trying to show, and a current adapter.
  bool canShowFullScreenAd() const;
  /// Reachable, the kind not being loaded, and a current adapter.
  bool canLoadInterstitial() const { return CanLoad(kInterstitial); }
  bool canLoadVideo() const { return CanLoad(kVideo); }
  bool canLoadIncentivizedAd() const { return CanLoad(kIncentivizedAd); }
  bool canLoadAndShowInterstitialAd() const { return CanLoad(kInterstitial) && canShowFullScreenAd(); }
  bool canLoadAndShowVideoAd() const { return CanLoad(kVideo) && canShowFullScreenAd(); }
  bool canLoadAndShowIncentivizedAd() const { return CanLoad(kIncentivizedAd) && canShowFullScreenAd(); }
  /// Reachable, no kind being loaded, a current adapter, and canShowFullScreenAd().
  bool canLoadAndShowFullScreenAd() const;
  /// Some kind is on screen.
  bool isFullScreenAdShowing() const;
  /// The current adapter's answer; false without one.
  bool isInterstitialAvailable(const std::string& adTag) const;
  bool isVideoAvailable(const std::string& adTag) const;
  bool isIncentivizedAdAvailable(const std::string& adTag) const;
  /// No kind being loaded, on screen or trying to show.
  bool canSwitchAdNetwork() const;

  // ---- Requests ---------------------------------------------------------------------------

  /// A load-only request after `delay` seconds of game time; refused silently when it cannot load.
  void loadInterstitial(float delay, bool enableAutoRetryLoad);
  /// Loads (or takes the cached ad) and shows it; refused silently when busy or offline.
  void loadAndShowInterstitial(float delay, bool enableAutoRetryLoad);
  /// Shows a loaded interstitial; refusals are logged.
  void showInterstitial(const std::string& adTag);
  void startAutoShowInterstitialRegularly(float guaranteedDelay, bool enableAutoRetryLoad);
  void stopAutoShowInterstitialRegularly();
  /// Makes sure no automatic interstitial shows for `guaranteedNotShowPeriod` seconds; never
  /// moves the next one earlier.
  void ensureAutoShowIntersitialNotShowFor(float guaranteedNotShowPeriod);
  void enableAutoRetryLoadInterstitial(bool flag);

  void loadAndShowVideo(float delay, bool enableAutoRetry);
  void showVideo(const std::string& adTag);
  void startAutoShowVideoRegularly(float guaranteedDelay, bool enableAutoRetry);
  void stopAutoShowVideoRegularly();
  void ensureAutoShowVideoNotShowFor(float guaranteedNotShowPeriod);
  void enableAutoRetryLoadVideo(bool flag);

  void loadIncentivizedAd(float delay, bool enableAutoRetryLoad);
  void loadAndShowIncentivizedAd(float delay, bool enableAutoRetryLoad);
  void showIncentivizedAd(const std::string& adTag);
  void startAutoShowIncentivizedAdRegularly(float guaranteedDelay, bool enableAutoRetryLoad);
  /// The argument is not used.
  void stopAutoShowIncentivizedAdRegularly(bool enableAutoRetryLoad);
  void ensureAutoShowIncentivizedAdNotShowFor(float guaranteedNotShowPeriod);
  void enableAutoRetryLoadIncentivizedAd(bool flag);

  /// startAutoShowInterstitialRegularly(guaranteedDelay, true).
  void startAutoAd(float guaranteedDelay);
  /// Stops the automatic showing of every kind that has it on.
  void stopAllAutoAds();
  /// The kind's ensure-not-shown for every kind whose automatic showing is on.
  void ensureAllAutoAdsNotShownFor(float guaranteedDelay);

  // ---- Banner ----------------------------------------------------------------------------

  /// The adapter in use for banners: the banner adapter when a switch made one, else the
  /// full-screen adapter; none before start-up.
  AdNetworkController* getBannerController() const;
  /// Always true: a banner switch is never refused.
  bool canSwitchBannerNetwork() const { return true; }
  /// Picks the banner network by bannerNetworkSwitchType and switches to it; the banner on
  /// screen is hidden first. Runs at the start of every show and refresh.
  void switchBannerNetwork();
  /// Switches, then shows a banner at `bannerPosition` (loading one when needed) and schedules
  /// the next automatic refresh. OnBannerLoaded follows when it is on screen.
  void showBannerAd(AdNetworkController::BannerPosition bannerPosition, const std::string& adTag);
  /// Switches, then replaces the banner by a newly loaded one; refreshing until it loads.
  void refreshBannerAd(AdNetworkController::BannerPosition bannerPosition, const std::string& adTag);
  /// Takes the banner off the screen at once; no refresh or retry until the next show.
  void hideBannerAd(const std::string& adTag);

  /// The banner side's state. Times are real seconds since start; +infinity when nothing is due.
  struct BannerState {
    bool isRefreshing = false;
    bool isHiding = false;
    double nextRefreshTime = 0.0;
    AdNetworkController::BannerPosition position = AdNetworkController::BannerPosition::Top;
    int nextBannerNetworkIndex = 0;
    /// A retry after a failure is waiting for its game time.
    bool retryPending = false;
    /// When the unanswered refresh is given up.
    double refreshGiveUpTime = 0.0;
    /// The adapter the three banner handlers are attached to, or none.
    AdNetworkController* handlersAttachedTo = nullptr;
  };
  BannerState GetBannerState() const;

  // ---- Inspection -------------------------------------------------------------------------

  /// One full-screen kind's state. Times are real seconds since start.
  struct KindState {
    bool autoShowRegularly = false;
    double nextAutoShowTime = 0.0;
    bool enableAutoRetryLoad = false;
    double nextAutoRetryLoadTime = 0.0;
    bool isShowed = false;
    bool isTryingToShow = false;
    bool isBeingLoaded = false;
    bool showAfterLoaded = false;
    /// When the running show request was made.
    double tryingToShowSince = 0.0;
    /// A load-only request was refused offline: it is retried once the network is back, with
    /// this auto-retry flag, at the earliest at nextLoadWhenReachableTime.
    bool loadWhenReachable = false;
    bool loadWhenReachableAutoRetry = false;
    double nextLoadWhenReachableTime = 0.0;
  };
  /// The state of Interstitial, Video or IncentivizedAd (Interstitial for any other value).
  const KindState& State(ADType kind) const;
  /// The current full-screen adapter, or none.
  AdNetworkController* CurrentAdNetworkController() const { return _adNetworkController.Get(); }
  /// The full-screen networks kept for this device, in configuration order, and their weights.
  const std::vector<AdNetworkType>& Networks() const { return _networks; }
  const std::vector<int>& NetworkWeights() const { return _networkWeights; }
  /// The banner networks kept for this device, and their weights.
  const std::vector<AdNetworkType>& BannerNetworks() const { return _bannerNetworks; }
  const std::vector<int>& BannerNetworkWeights() const { return _bannerNetworkWeights; }
  /// The index of the last picked network.
  int NextNetworkIndex() const { return _nextNetworkIndex; }
  /// Picks the next network and switches to it (as after every outcome).
  void switchAdNetwork();

 protected:
  void OnStart() override;
  void Update() override;
  void OnDestroy() override;

 private:
  enum Kind { kInterstitial = 0, kVideo = 1, kIncentivizedAd = 2 };
  static constexpr int kKindCount = 3;

  void initMediation();
  void populateInitData();
  void switchAdNetwork_routine(AdNetworkType network);
  void AttachHandlers(AdNetworkController& adapter);
  void DetachHandlers();

  bool CanLoad(Kind k) const;
  bool Reachable() const;
  void LoadOnly(Kind k, float delay, bool enableAutoRetryLoad);
  void LoadAndShow(Kind k, float delay, bool enableAutoRetryLoad);
  engine::Routine loadOnly_routine(Kind k, float delay, bool enableAutoRetryLoad);
  engine::Routine loadAndShow_routine(Kind k, float delay, bool enableAutoRetryLoad);
  void AskAdapterToLoad(Kind k);
  void Show(Kind k, const std::string& adTag);
  void EnableAutoRetryLoad(Kind k, bool flag);
  void initAutoRetryLoad(Kind k, float additionalOffset);
  void updateNextAutoShowTime(Kind k);
  void StartAutoShowRegularly(Kind k, float guaranteedDelay, bool enableAutoRetryLoad);
  void StopAutoShowRegularly(Kind k);
  void EnsureAutoShowNotShowFor(Kind k, float period);
  void CheckAutoRetry(Kind k);
  void CheckShowAnswer(Kind k);
  void CheckReachableAgain(Kind k);
  void CancelShowAtAdapter(Kind k);

  void OnLoaded(Kind k, const std::string& adTag);
  void OnFailedLoading(Kind k);
  void OnShowed(Kind k);
  void OnFailedShowing(Kind k);
  void OnClosed(Kind k);
  void OnPassThrough(const char* handlerName, engine::Event<>& event);

  void switchBannerNetwork_routine(AdNetworkType network);
  void AttachBannerHandlers();
  void DetachBannerHandlers();
  void onBannerLoaded(const std::string& adTag);
  void onBannerFailed(const std::string& adTag);
  void onBannerClicked(const std::string& adTag);
  void retryBannerOnFail();
  engine::Routine retryBannerOnFail_routine(float delay);
  void CancelBannerRetry();
  void CheckBannerRefresh();
  void CheckBannerRefreshAnswer();

  engine::Ref<AdNetworkController> _adNetworkController;
  std::vector<AdNetworkType> _networks;
  std::vector<int> _networkWeights;
  int _nextNetworkIndex = 0;
  engine::Ref<AdNetworkController> _bannerController;
  std::vector<AdNetworkType> _bannerNetworks;
  std::vector<int> _bannerNetworkWeights;
  int _nextBannerNetworkIndex = 0;
  bool _isRefreshingBanner = false;
  bool _isHidingBanner = false;
  double _nextRefreshBannerTime = std::numeric_limits<double>::infinity();
  AdNetworkController::BannerPosition _bannerPosition = AdNetworkController::BannerPosition::Top;
  double bannerRefreshGiveUpTime_ = std::numeric_limits<double>::infinity();
  engine::RoutineHandle bannerRetry_;
  std::array<KindState, kKindCount> kinds_{};

  // The adapter the handlers are attached to, and their tokens.
  engine::Ref<AdNetworkController> attachedTo_;
  engine::Subscriptions handlers_;
  // The adapter the three banner handlers are attached to, and their own tokens.
  engine::Ref<AdNetworkController> bannerAttachedTo_;
  engine::Subscriptions bannerHandlers_;
  bool inited_ = false;
};
