#pragma once

#include "engine/component.h"
#include "engine/random.h"
#include "platform/in_house_profile.h"
#include "platform/sim_ad_overlay.h"

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

/// The maker's in-house ads plug-in on the desktop, registered on the engine's bridge as the
/// class kPluginClass, one per engine run, on the simulated ad networks' object. Its static
/// methods, each with one text argument or none:
///   "ActiveVessa"(activation text) -> int   1 when the text has its twelve values, else 0
///   "SetAdsId"(id), "InitialAds"(secret key)
///   "ShowIntertitialAds"(), "ShowRewardAds"(), "ShowBannerAds"()
/// It reports by message to the object kReceiverObject, method "LogEvent", always in a later
/// frame on the main thread: "fullads_init" and "videoads_init" once started (else
/// "Cpro_init_fail"); for a show "<kind>_show", "<kind>_end" when it played through and
/// "<kind>_close" when it left (a video closed early has no end), or "<kind>_error: <details>";
/// for a banner "bannerads_show", and "bannerads_click" on a tap. What it shows is a promotion
/// of one of the profile's apps in the ad overlay. The secret key is never logged.
class SimInHouseAds : public engine::Component {
 public:
  static constexpr const char* kPluginClass = "com.quorvel.inhouseads2.InHouseAdsPlugin";
  static constexpr const char* kReceiverObject = "InHouseCrossPromotionHelper";
  static constexpr const char* kReceiverMethod = "LogEvent";

  /// The run's instance, created (and registered on the bridge) on first use.
  static SimInHouseAds& Get();

  void SetProfile(const InHouseProfile& profile);
  /// Replaces the profile by the one in `file`; false, with the error logged, when it is
  /// unreadable or invalid (the profile stays as it was).
  bool LoadProfileFile(const std::filesystem::path& file);
  const InHouseProfile& Profile() const { return profile_; }

  /// Started by a key that matched its activation.
  bool Started() const;
  /// The advertising id it was given ("SetAdsId", else the activation's).
  std::string AdsId() const;

  struct Core;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void Update() override;

 private:
  enum class Full { Interstitial, Video };
  void Run();
  void Start(const std::string& key);
  void ShowFull(Full kind);
  void ShowBanner();
  void Report(std::string text, double after = 0.0);
  const PromotedApp* NextApp();
  bool Draw(double rate);

  std::shared_ptr<Core> core_;
  InHouseProfile profile_;
  engine::Random::Generator random_;
  std::size_t nextApp_ = 0;
  std::uint64_t startAttempt_ = 0;
};

}  // namespace platform
