/*
 * Loads the application configuration: Load fetches the resource text, and FromJson parses it and
 * fills an AppConfig that starts out with its defaults. One ConfigReader carries the origin
 * through all fields, the nested mediation profile included, so their errors name the same source.
 * Only a missing resource or a text that is not a JSON object yields none.
 */
#include "services/app_config.h"

#include "engine/log.h"
#include "engine/resources.h"
#include "services/config_reader.h"

#include <string>

std::optional<AppConfig> AppConfig::FromJson(std::string_view text, std::string_view origin) {
  const engine::JsonDocument document = engine::ParseJson(text, engine::JsonTop::Object);
  if (!document) {
    engine::Log::Error(NotAnObject(origin, document));
    return std::nullopt;
  }
  const nlohmann::json& json = document.json;
  ConfigReader reader{std::string(origin)};
  AppConfig config;
  // Android's own bound on a version code.
  constexpr engine::JsonRange<int> kVersionCodes{0, 2100000000};
  // The second argument is the key to look up, the third the full path shown in errors; at the top
  // level the two are equal.
  reader.Int(json, "versionCode", "versionCode", kVersionCodes, config.versionCode);
  reader.Enum(json, "autoAdType", "autoAdType", config.autoAdType);
  reader.Bool(json, "bannerAds", "bannerAds", config.bannerAds);
  // Without this object the profile keeps its defaults: no networks and every interval at -1.
  if (const auto* profile =
          reader.Member(json, "adMediationProfile", "adMediationProfile", nlohmann::json::value_t::object)) {
    ReadAdMediationProfile(*profile, reader, "adMediationProfile", config.adMediationProfile);
  }
  if (const auto* custom = reader.Member(json, "customData", "customData", nlohmann::json::value_t::object)) {
    if (const auto* list = reader.Member(*custom, "data", "customData.data", nlohmann::json::value_t::array)) {
      for (std::size_t i = 0; i < list->size(); i++) {
        const nlohmann::json& entry = (*list)[i];
        const std::string at = "customData.data[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
          reader.Error(at + " must be an object; the entry is skipped");
          continue;
        }
        // The unit is kept even when its key or value is missing or not text; that part then stays
        // empty.
        AppCustomDataUnit unit;
        reader.Text(entry, "key", at + ".key", unit.key);
        reader.Text(entry, "value", at + ".value", unit.value);
        config.customData.data.push_back(std::move(unit));
      }
    }
  }
  return config;
}

std::optional<AppConfig> AppConfig::Load(std::string_view path) {
  std::optional<std::string> text = engine::Resources::LoadText(path);
  if (!text) {
    engine::Log::Error(std::string(path) + ": the configuration is missing");
    return std::nullopt;
  }
  // The path doubles as the origin, so errors found in the text name the resource.
  return FromJson(*text, path);
}
