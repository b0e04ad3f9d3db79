/*
 * An abstract link between the cross-promotion helper and one source of in-house ads. Calls go in
 * through the pure virtual operations and outcomes come back through the public events, so a
 * caller that wants to hear the outcome of a call has to subscribe before making it.
 */
#pragma once

#include "engine/event.h"
#include "engine/routine.h"

#include <string>

namespace Quorvel::CrossPromotion {

/// One source of in-house ads: its events, and the operations the helper calls on it.
class InHouseCrossPromotionProvider {
 public:
  virtual ~InHouseCrossPromotionProvider() = default;

  // The events carry no arguments: a listener learns that a request failed, for example, but not
  // why. Interstitials and rewarded videos have separate sets; the banner has none.
  engine::Event<> OnInitIntertitialAds;
  engine::Event<> OnInterstitialRequest;
  engine::Event<> OnInterstitialRequestFailed;
  engine::Event<> OnInterstitialRequestSuccess;
  engine::Event<> OnInterstitialShowSuccess;
  engine::Event<> OnInterstitialClosed;
  engine::Event<> OnInterstitialEnd;
  engine::Event<> OnInterstitialClicked;
  engine::Event<> OnInitRewardAds;
  engine::Event<> OnRewardVideoRequest;
  engine::Event<> OnRewardVideoShowSuccess;
  engine::Event<> OnRewardVideoClosed;
  engine::Event<> OnRewardedVideoAdsRequestSuccess;
  engine::Event<> OnRewardedVideoAdEnded;
  engine::Event<> OnRewardedVideoAdRequestFailed;
  engine::Event<> OnRewardedVideoAdClicked;

  virtual std::string Name() = 0;
  virtual void ActiveVessa(const std::string& parmas) = 0;
  /// Started as a routine of the helper.
  virtual engine::Routine Initialize() = 0;
  virtual void OnApplicationPaused(bool isPaused) = 0;
  virtual void OnEnabled() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void ShowRewardVideo() = 0;
  virtual void ShowBanner() = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual bool IsRewardVideoReady() = 0;
};

}  // namespace Quorvel::CrossPromotion
