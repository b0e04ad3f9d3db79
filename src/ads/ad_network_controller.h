#pragma once

#include "engine/event.h"
#include "engine/ref.h"
#include "services/ad_mediation_profile.h"

#include <memory>
#include <string>

/// The contract every ad network adapter fulfils: load, show and availability of three
/// full-screen kinds, show, refresh and hide of a banner, and 29 callback lists through which
/// every outcome is reported with its ad tag, on the main thread. The mediation attaches and
/// detaches its handlers; the adapter never clears the lists. Made only through Create, which
/// runs the derived init() and then addListeners(); releasing runs removeListeners() first.
class AdNetworkController {
 public:
  enum class BannerPosition { Top = 0, Bottom = 1 };
  using Callbacks = engine::Event<const std::string&>;

  Callbacks onInterstitialShowed;
  Callbacks onInterstitialClosed;
  Callbacks onInterstitialClicked;
  Callbacks onInterstitialFailedShowing;
  Callbacks onInterstitialLoaded;
  Callbacks onInterstitialFailedLoading;
  Callbacks onInterstitialAudioStarted;
  Callbacks onInterstitialAudioFinished;
  Callbacks onVideoShowed;
  Callbacks onVideoClosed;
  Callbacks onVideoClicked;
  Callbacks onVideoFailedShowing;
  Callbacks onVideoLoaded;
  Callbacks onVideoFailedLoading;
  Callbacks onVideoAudioStarted;
  Callbacks onVideoAudioFinished;
  Callbacks onIncentivizedAdShowed;
  Callbacks onIncentivizedAdClosed;
  Callbacks onIncentivizedAdClicked;
  Callbacks onIncentivizedAdFailedShowing;
  Callbacks onIncentivizedAdLoaded;
  Callbacks onIncentivizedAdFailedLoading;
  /// The rewarded ad was watched to its end: the reward is due.
  Callbacks onIncentivizedAdCompleted;
  /// The rewarded ad was left early: no reward.
  Callbacks onIncentivizedAdIncompleted;
  Callbacks onIncentivizedAdAudioStarted;
  Callbacks onIncentivizedAdAudioFinished;
  Callbacks onBannerLoaded;
  Callbacks onBannerFailed;
  Callbacks onBannerClicked;

  /// Releases an adapter: its removeListeners() (a failure there is logged), then the memory.
  struct Release {
    void operator()(AdNetworkController* adapter) const;
  };
  using Owned = std::unique_ptr<AdNetworkController, Release>;

  /// Makes a T and runs its init() and then its addListeners().
  template <typename T>
  static std::unique_ptr<T, Release> Create() {
    std::unique_ptr<T, Release> adapter(new T());
    AdNetworkController* base = adapter.get();
    base->init();
    base->addListeners();
    return adapter;
  }

  AdNetworkController(const AdNetworkController&) = delete;
  AdNetworkController& operator=(const AdNetworkController&) = delete;
  virtual ~AdNetworkController() = default;

  /// The network this adapter drives.
  virtual AdNetworkType getAdNetworkType() const = 0;
  /// Shows an available interstitial; the outcome comes through showed/closed or failed-showing.
  virtual void showInterstitial(const std::string& adTag) = 0;
  /// Fetches an interstitial; loaded at once when one is available, else loaded or failed later.
  virtual void loadInterstitial(const std::string& adTag) = 0;
  /// Whether an interstitial can be shown now; no side effects on the mediation.
  virtual bool isInterstitialAvailable(const std::string& adTag) = 0;
  virtual void showVideo(const std::string& adTag) = 0;
  virtual void loadVideo(const std::string& adTag) = 0;
  virtual bool isVideoAvailable(const std::string& adTag) = 0;
  virtual void showIncentivizedAd(const std::string& adTag) = 0;
  virtual void loadIncentivizedAd(const std::string& adTag) = 0;
  virtual bool isIncentivizedAdAvailable(const std::string& adTag) = 0;
  /// Drops a show of the kind that has not put its ad on screen yet (the mediation gave up on
  /// it), so it never comes on screen later; an ad already on screen stays. Unsupported kinds
  /// and adapters have nothing to drop.
  virtual void cancelShowInterstitial(const std::string& /*adTag*/) {}
  virtual void cancelShowVideo(const std::string& /*adTag*/) {}
  virtual void cancelShowIncentivizedAd(const std::string& /*adTag*/) {}
  /// Shows a banner at `position`, loading one first when needed.
  virtual void showBannerAd(BannerPosition position, const std::string& adTag) = 0;
  /// Replaces the banner by a newly loaded one at `position`.
  virtual void refreshBannerAd(BannerPosition position, const std::string& adTag) = 0;
  /// Takes the banner off the screen.
  virtual void hideBannerAd(const std::string& adTag) = 0;

  /// Liveness for engine::Ref handles to this adapter.
  const std::shared_ptr<engine::detail::Liveness>& LifeState() const { return life_.State(); }

 protected:
  AdNetworkController() = default;
  /// The adapter's own set-up; the base does nothing.
  virtual void init() {}
  /// Connects the adapter to its SDK's events, or switches their forwarding on.
  virtual void addListeners() = 0;
  /// The reverse of addListeners.
  virtual void removeListeners() = 0;

 private:
  engine::Lifetime life_;
};
