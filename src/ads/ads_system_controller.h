#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/subscriptions.h"

/// A thin, game-facing layer over the mediation for interstitials and rewarded videos: keeps one
/// of each cached, reloads after every use or failure, tells whether one is ready, plays it on
/// request and turns the mediation's events into six simple ones. A scene component for scene
/// wiring such as buttons; the game's own code talks to the mediation directly. Main thread only;
/// every handler runs inside the mediation's raising of an event.
class AdsSystemController : public engine::Component {
 public:
  /// An ad starts playing sound: mute the music.
  static inline engine::Event<> OnAdsAudioStart;
  /// The ad's sound ended.
  static inline engine::Event<> OnAdsAudioFinish;
  static inline engine::Event<> OnAdsInterstitialClose;
  /// The rewarded video was watched to its end: the reward is due.
  static inline engine::Event<> OnAdsIncentivizedComplete;
  static inline engine::Event<> OnAdsIncentivizedIncomplete;
  static inline engine::Event<> OnAdsIncentivizedClicked;

  /// The instance, or none (without a message).
  static AdsSystemController* GetInstance();

  /// With an interstitial cached: asks the mediation to show it and forgets the cache, whether
  /// the show is accepted or not. Without: starts a reload and shows nothing.
  void playAdsInterstitial();
  /// The same for the rewarded video.
  void playAdsIncentivized();
  /// An interstitial has loaded and has not been played since.
  bool haveAdsInterstitial() const { return _cachedInterstitial; }
  bool haveAdsIncentivized() const { return _cachedIncentivized; }

  /// A load-only interstitial (or rewarded video) request is under way.
  bool IsCachingInterstitial() const { return _cachingInterstitial; }
  bool IsCachingIncentivized() const { return _cachingIncentivized; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  void loadInterstitial();
  void loadIncentivized();

  void onInterstitialFailedShowing();
  void onInterstitialFailedLoading();
  void onInterestitialLoaded();
  void onInterestitialLoadStarted();
  void onInterestitialAudioStarted();
  void onInterestitialAudioFinished();
  void onInterstitialClosed();
  void onIncentivizedAdLoaded();
  void onIncentivizedAudioStarted();
  void onIncentivizedAudioFinished();
  void onIncentivizedLoadStarted();
  void onIncentivizedAdFailedLoading();
  void onIncentivizedAdFailedShowing();
  void onIncentivizedAdCompleted();
  void onIncentivizedClicked();
  void onIncentivizedAdIncompleted();
  void onIncentivizedAdClosed();

  bool _cachedInterstitial = false;
  bool _cachingInterstitial = false;
  bool _cachedIncentivized = false;
  bool _cachingIncentivized = false;
  engine::Subscriptions handlers_;
};
