#pragma once

#include "engine/component.h"
#include "platform/ad_profile.h"
#include "platform/sim_ad_networks.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

/// The simulated AppLovin SDK: interstitials, rewarded videos and a banner. The game calls these
/// static operations; the SDK answers with text messages ("LOADEDINTER", "DISPLAYEDREWARDED",
/// "HIDDENBANNER", ...) to the method "onAppLovinEventReceived" of the object whose name was
/// registered with SetEventReceiver, always in a later frame, on the main thread. Until
/// InitializeSdk succeeded every operation is ignored (with a warning) and every question
/// answers false. Lives on SimAdNetworks' object, one per engine run.
class SimAppLovin : public engine::Component {
 public:
  /// Banner position codes: centred horizontally, at the top or bottom edge.
  static constexpr float kCentre = -10000.0f;
  static constexpr float kTop = -40000.0f;
  static constexpr float kBottom = -50000.0f;

  /// "true" turns the SDK's own information lines on.
  static void SetVerboseLogging(std::string_view enabled);
  /// The app's SDK key: 86 letters, digits or underscores. Never logged.
  static void SetSdkKey(std::string_view key);
  /// Starts the SDK; refused, with an error, without a valid SDK key.
  static void InitializeSdk();
  /// The object that receives the event messages.
  static void SetEventReceiver(std::string_view objectName);
  static bool IsInitialized();

  static bool HasPreloadedInterstitial();
  /// Fetches an interstitial: "LOADEDINTER" or "LOADINTERFAILED" follows (or nothing, for a load
  /// that hangs). Ignored while one is ready or a load is under way.
  static void PreloadInterstitial();
  /// Shows the preloaded interstitial: "DISPLAYEDINTER", later "HIDDENINTER".
  static void ShowInterstitial();
  /// Drops a show of an interstitial that is not on screen yet; an ad on screen stays.
  static void CancelShowInterstitial();

  static bool IsRewardedReady();
  /// Fetches a rewarded video: "LOADEDREWARDED" or "LOADREWARDEDFAILED".
  static void LoadRewarded();
  /// Shows the rewarded video: "DISPLAYEDREWARDED"; at its end "REWARDAPPROVED" and
  /// "REWARDAPPROVEDINFO|1|coins"; closed early "USERCLOSEDEARLY"; then "HIDDENREWARDED".
  static void ShowRewarded();
  /// Drops a show of a rewarded video that is not on screen yet; an ad on screen stays.
  static void CancelShowRewarded();

  /// Loads and shows a banner at the position codes (x, y): "LOADEDBANNER" and
  /// "DISPLAYEDBANNER", or "LOADBANNERFAILED". A call while one shows loads a new one.
  static void ShowBanner(float x, float y);
  /// Removes the banner ("HIDDENBANNER" when one showed) and drops a banner load under way.
  static void HideBanner();

 private:
  enum class SlotState { Empty, Loading, Ready };
  struct Slot {
    SlotState state = SlotState::Empty;
    bool hung = false;
    std::uint64_t attempt = 0;
    SimShowOutcome showOutcome = SimShowOutcome::Play;
    // A late show waiting to come on screen (0: none), and the last one's number.
    std::uint64_t pendingShow = 0;
    std::uint64_t showAttempt = 0;
  };

  static SimAppLovin& Sdk();
  bool Usable(std::string_view operation) const;
  void Say(std::string_view line) const;
  void Send(std::string message);
  void Load(SimAdKind kind);
  void FinishLoad(SimAdKind kind, std::uint64_t attempt, SimLoadOutcome outcome, SimShowOutcome show);
  void Show(SimAdKind kind);
  void StartLateShow(SimAdKind kind, std::uint64_t show);
  void CancelShow(SimAdKind kind);
  void Present(SimAdKind kind);
  void FinishBanner(std::uint64_t attempt, SimLoadOutcome outcome, BannerEdge edge);
  Slot& SlotOf(SimAdKind kind) { return kind == SimAdKind::Rewarded ? rewarded_ : interstitial_; }

  bool verbose_ = false;
  bool initialized_ = false;
  std::string sdkKey_;
  std::string receiver_;
  Slot interstitial_;
  Slot rewarded_;
  std::uint64_t bannerAttempt_ = 0;
};

}  // namespace platform
