#pragma once

#include "services/ad_mediation_profile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One key-value pair of the configuration's custom data. No code reads them.
struct AppCustomDataUnit {
  std::string key;
  std::string value;
};

struct AppCustomData {
  std::vector<AppCustomDataUnit> data;
};

/// The application configuration document ("appConfig/defaultConfig"), whose mediation profile
/// the ad mediation reads.
struct AppConfig {
  int versionCode = 0;
  /// No code reads it.
  ADType autoAdType = ADType::None;
  AdMediationProfile adMediationProfile;
  AppCustomData customData;
  /// The game shows banners on its title and game-over screens; false: it never asks for one.
  bool bannerAds = true;

  /// Reads the JSON form: keys are the field names, enumerations take their value's number or
  /// name, missing keys keep the defaults, and a bad field is logged (naming `origin` and the
  /// field) and keeps its default. None, with an error, for text that is not a JSON object.
  static std::optional<AppConfig> FromJson(std::string_view text, std::string_view origin);
  /// Reads the resource at `path` ("appConfig/defaultConfig"); none, with an error, when it is
  /// missing or not a JSON object.
  static std::optional<AppConfig> Load(std::string_view path);
};
