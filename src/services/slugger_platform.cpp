/*
 * Builds this game's Google Play record from fixed values and from settings, and loads it into a
 * PlatformSettings. That has to happen before the component is created, because its creation reads
 * the record list, the current id and the debug flag.
 */
#include "services/slugger_platform.h"

#include "engine/log.h"
#include "engine/settings.h"
#include "services/platform_settings.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// An empty value counts as missing, so both cases log the key and return an empty string; the
// record is still built.
std::string Setting(const char* key) {
  std::optional<std::string> value = engine::Settings::Get(key);
  if (!value || value->empty()) {
    engine::Log::Error(std::string("SluggerPlatformInfo: the setting ") + key + " is not set");
    return {};
  }
  return *value;
}

}  // namespace

PlatformInfo SluggerPlatformInfo() {
  PlatformInfo info;
  info.bundleID = kSluggerBundleID;
  info.appPublicKey = Setting("GOOGLEPLAY_PUBLIC_KEY");
  info.version = "1.0";
  info.appType = AppType::Free;
  info.platformType = PlatformType::GooglePlay;
  info.platformID = kSluggerBundleID;
  info.marketURL = std::string("https://play.google.com/store/apps/details?id=") + kSluggerBundleID;
  info.urlScheme = "slugger";
  // An empty list, not a null one: product lookups find nothing, and clones of this record share
  // the list.
  info.inAppPurchaseInfo = std::make_shared<std::vector<InAppPurchaseInfo>>();
  info.ironsourceID = Setting("IRONSOURCE_APP_KEY");
  info.vungleID = Setting("VUNGLE_APP_ID");
  info.mobfoxBannerID = Setting("MOBFOX_BANNER_ID");
  info.inneractiveID = Setting("INNERACTIVE_APP_ID");
  info.inneractiveSpotID = Setting("INNERACTIVE_SPOT_ID");
  info.facebookAppID = Setting("FACEBOOK_APP_ID");
  info.fbURLSchemeSuffix = "slugger";
  info.moreGameURL = "https://play.google.com/store/apps/developer?id=Quorvel";
  info.oneSignalAppID = Setting("ONESIGNAL_APP_ID");
  return info;
}

void ConfigureSluggerPlatformSettings(PlatformSettings& settings) {
  settings.platformInfo = {SluggerPlatformInfo()};
  // The same constant is the record's key, so the lookup in PlatformSettings::init finds it.
  settings.currentBundleID = kSluggerBundleID;
  settings.isDebug = false;
}
