/*
 * Carries the game's ad requests to the Java plug-in. Requests go through CallPlugin, which makes
 * sure of the thread and the class before the static call. Initialize hands over the id and the
 * key and marks the provider ready; the show methods need no answer and drop the call's result, so
 * a failed call is not reported to whoever asked. In the other direction LogEvent turns event
 * texts into provider events, which the helper wires to its completions.
 */
#include "services/in_house_cross_promotion_android.h"

#include "engine/log.h"
#include "services/in_house_cross_promotion_helper.h"
#include "services/in_house_event_callback.h"
#include "services/platform_settings.h"
#include "services/slugger_platform.h"

#include <string>

namespace Quorvel::CrossPromotion {
namespace {

constexpr const char* kLog = "[CrossPromotion: ] ";

namespace bridge = engine::android;

}  // namespace

bridge::Result<void> InHouseCrossPromotionAndroid::CallPlugin(const char* method, const bridge::Args& args) {
  // JNI calls are only valid on a thread attached to the Java VM, so this comes before the class
  // lookup and the call.
  bridge::Bridge::AttachCurrentThread();
  // A failed lookup returns before `javaClass` is assigned, so the next call tries again; a
  // successful one is kept and reused.
  if (javaClass.Released()) {
    bridge::Result<bridge::ClassRef> found = bridge::ClassRef::Find(kPluginClass);
    if (!found) return found.TakeError();
    javaClass = std::move(found).Value();
  }
  return javaClass.CallStatic<void>(method, args);
}

void InHouseCrossPromotionAndroid::ActiveVessa(const std::string& parmas) {
  InHouseCrossPromotionHelper* helper = InHouseCrossPromotionHelper::Instance();
  engine::Log::Info(std::string(kLog) + "active vessa  " + helper->Masked(parmas));
  // The plug-in answers a number that means nothing to the game.
  if (bridge::Result<void> called = CallPlugin("ActiveVessa", {parmas}); !called) {
    // The error text is masked too, in case it repeats the argument, which holds the secret key.
    engine::Log::Warning(std::string(kLog) + "ActiveVessa not sent: " + helper->Masked(called.ErrorText()));
  }
}

// SetAdsId goes first, and InitialAds is sent only when that call succeeded. The one suspension
// point is at the end, so the steps before it run without a break once the routine starts.
engine::Routine InHouseCrossPromotionAndroid::Initialize() {
  initialized = false;
  engine::Log::Info(std::string(kLog) + "Init 0 ");
  engine::Log::Info(std::string(kLog) + "Init ");
  InHouseCrossPromotionHelper* helper = InHouseCrossPromotionHelper::Instance();
  // Dropping the held class makes the next CallPlugin look it up afresh.
  javaClass.Release();
  // The plug-in's start is best effort: the provider reports ready whatever it answers.
  if (CallPlugin("SetAdsId", {helper->GetAdsId()})) (void)CallPlugin("InitialAds", {helper->GetSecretKey()});
  OnEnabled();
  // Set before the wait, so readiness does not take the extra second. IsInterstitialReady and
  // IsRewardVideoReady return this flag: it tells that the start was attempted, not that an ad is
  // loaded.
  initialized = true;
  co_await engine::Wait{1.0};
}

void InHouseCrossPromotionAndroid::ShowInterstitial() {
  engine::Log::Info(std::string(kLog) + "show intertitial ads ");
  (void)CallPlugin("ShowIntertitialAds");
}

void InHouseCrossPromotionAndroid::ShowRewardVideo() {
  engine::Log::Info(std::string(kLog) + "show reward video ads ");
  (void)CallPlugin("ShowRewardAds");
}

void InHouseCrossPromotionAndroid::ShowBanner() {
  engine::Log::Info(std::string(kLog) + "show banner ads ");
  (void)CallPlugin("ShowBannerAds");
}

// Falls back to the built-in bundle id when there is no platform info, and ends the id with ";",
// so "a.b" is sent as "a.b;".
void InHouseCrossPromotionAndroid::SetCurrentBundleId() {
  const PlatformInfo* info = PlatformSettings::GetCurrentPlatformInfo();
  (void)CallPlugin("SetCurrentBundleId", {(info != nullptr ? info->bundleID : std::string(kSluggerBundleID)) + ";"});
}

void InHouseCrossPromotionAndroid::SetCurrentAppName() {
  (void)CallPlugin("SetCurrentAppName", {std::string(kSluggerProductName)});
}

void InHouseCrossPromotionAndroid::SetCurrentVersion() {
  const PlatformInfo* info = PlatformSettings::GetCurrentPlatformInfo();
  (void)CallPlugin("SetCurrentVersion", {info != nullptr ? info->version : std::string()});
}

void InHouseCrossPromotionAndroid::LogEvent(const std::string& eventData) {
  using E = InHouseEventCallback;
  engine::Log::Info(std::string(kLog) + "callback from Android " + eventData);
  // Texts are compared whole, and one that matches none of the four is only logged. In the helper,
  // the end and close events of one ad kind both finish the same stored completion, so whichever
  // is raised first uses it up.
  if (eventData == E::videoads_end) {
    engine::Log::Info(std::string(kLog) + "vessa OnRewardVideoEnded ");
    OnRewardedVideoAdEnded.Raise();
  } else if (eventData == E::videoads_close) {
    engine::Log::Info(std::string(kLog) + "vessa OnRewardVideoClosed ");
    OnRewardVideoClosed.Raise();
  } else if (eventData == E::fullads_end) {
    engine::Log::Info(std::string(kLog) + "vessa OnIntertitialEnd ");
    OnInterstitialEnd.Raise();
  } else if (eventData == E::fullads_close) {
    engine::Log::Info(std::string(kLog) + "vessa OnIntertitialClosed ");
    OnInterstitialClosed.Raise();
  }
}

}  // namespace Quorvel::CrossPromotion
