/*
 * Wraps the platform's attribution interface for the game. Init sets the key and app id, starts
 * the SDK, then asks for conversion data and reports the launch. Events go out through the
 * two-argument TrackEvent, which does not look at IsInitAppFlyerSuccess; that flag is there for
 * callers to test.
 */
#include "services/apps_flyer_service.h"

#include "engine/log.h"
#include "engine/scene_object.h"
#include "platform/online_services.h"
#include "services/platform_settings.h"
#include "services/slugger_platform.h"

namespace Quorvel::Utils {
namespace {

platform::services::Attribution& Sdk() { return platform::services::OnlineServices::Get().GetAttribution(); }

}  // namespace

void AppsFlyerService::OnCreate() { engine::KeepAcrossScenes(&Object()); }

void AppsFlyerService::Init(const std::string& devKey, const std::string& /*ituneId*/) {
  engine::Log::Info("AppsFlyerService->Init: starting the attribution service");
  platform::services::Attribution& sdk = Sdk();
  sdk.SetAppsFlyerKey(devKey);
  sdk.SetAppId(BundleIdentifier());
  sdk.Init(devKey, kCallbackObject);
  sdk.GetConversionData(kConversionDataObject);
  sdk.TrackAppLaunch();
  IsInitAppFlyerSuccess = true;
  TrackEvent("af_open_session");
}

void AppsFlyerService::TrackEvent(const std::string& eventName) { TrackEvent(eventName, {{"af_count", "1"}}); }

// Passes the pairs on as they are; "af_count" is added only by the one-argument form.
void AppsFlyerService::TrackEvent(const std::string& eventName, const std::map<std::string, std::string>& param) {
  Sdk().TrackRichEvent(eventName, param);
}

void AppsFlyerService::AppsFlyerTrackerCallbacks() { TrackEvent("af_android_conversion"); }

// Looked up anew on each call, so the platform settings must be read before Init if the SDK is to
// get their id.
std::string AppsFlyerService::BundleIdentifier() {
  if (const PlatformInfo* current = PlatformSettings::GetCurrentPlatformInfo()) return current->bundleID;
  return kSluggerBundleID;
}

}  // namespace Quorvel::Utils
