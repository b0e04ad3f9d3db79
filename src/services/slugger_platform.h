#pragma once

#include "services/platform_info.h"

class PlatformSettings;

/// The bundle id of this game's Google Play build.
inline constexpr const char* kSluggerBundleID = "com.quorvel.slugger";
/// The product name the stores show.
inline constexpr const char* kSluggerProductName = "Slugger";

/// This game's Google Play record. Its keys and ids come from the settings (resources/config/
/// settings.json or SLUGGER_<KEY>): IRONSOURCE_APP_KEY, INNERACTIVE_APP_ID, INNERACTIVE_SPOT_ID,
/// VUNGLE_APP_ID, MOBFOX_BANNER_ID, FACEBOOK_APP_ID, ONESIGNAL_APP_ID, GOOGLEPLAY_PUBLIC_KEY; a
/// missing one is logged by its name (never a value) and left empty.
PlatformInfo SluggerPlatformInfo();

/// Fills a PlatformSettings that is not created yet (inside a BuildScope) with this game's record
/// and picks it as the running build.
void ConfigureSluggerPlatformSettings(PlatformSettings& settings);
