#pragma once

#include "engine/android_bridge.h"
#include "services/in_house_cross_promotion_provider.h"

#include <string>

namespace Quorvel::CrossPromotion {

/// The in-house ads through the Android plug-in: every call is a static call on the plug-in
/// class by method name, with one text argument or none.
class InHouseCrossPromotionAndroid : public InHouseCrossPromotionProvider {
 public:
  static constexpr const char* kPluginClass = "com.quorvel.inhouseads2.InHouseAdsPlugin";

  engine::android::ClassRef javaClass;
  bool initialized = false;

  std::string Name() override { return "CrossPromotion"; }
  /// Logs the text with the secret key masked, and activates the plug-in with it.
  void ActiveVessa(const std::string& parmas) override;
  /// Gives the plug-in the advertising id and the secret key; errors of those calls are
  /// swallowed and the provider reports ready all the same.
  engine::Routine Initialize() override;
  void OnApplicationPaused(bool) override {}
  void OnEnabled() override {}
  void ShowInterstitial() override;
  void ShowRewardVideo() override;
  void ShowBanner() override;
  bool IsInterstitialReady() override { return initialized; }
  bool IsRewardVideoReady() override { return initialized; }

  /// Not called by this game.
  void SetCurrentBundleId();
  void SetCurrentAppName();
  void SetCurrentVersion();

  /// The plug-in's event texts as a second way in: the four end and close texts raise the
  /// provider's events. Not called by the plug-in, which reports to the helper.
  void LogEvent(const std::string& eventData);

 private:
  // Calls `method` on the plug-in class (found again when not held yet); the error is answered.
  engine::android::Result<void> CallPlugin(const char* method, const engine::android::Args& args = {});
};

}  // namespace Quorvel::CrossPromotion
