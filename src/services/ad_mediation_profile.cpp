/*
 * Turns the JSON form of the ad mediation settings into an AdMediationProfile. FromJson parses
 * text and hands the object to ReadAdMediationProfile, which can also be called directly with an
 * object nested in a larger document. Both work through a ConfigReader, which logs a bad field and
 * leaves the preset value in place, so one bad field does not reject the profile.
 */
#include "services/ad_mediation_profile.h"

#include "engine/enum_names.h"
#include "engine/log.h"
#include "services/config_reader.h"

#include <string>

namespace {

// A network's share of the draw; the mediation controller draws among weights of 0 to 999.
constexpr engine::JsonRange<int> kWeights{0, 999};
// Seconds; 0 or less leaves the built-in interval, and past a day an ad would never come round.
constexpr engine::JsonRange<int> kIntervals{-1, 86400};

// Appends the entries of one list to `out` without clearing it first. A missing or mistyped list
// adds nothing.
void ReadNetworkList(const nlohmann::json& object, const char* key, ConfigReader& reader, const std::string& path,
                     std::vector<AdNetworkProfile>& out) {
  const nlohmann::json* list = reader.Member(object, key, path + "." + key, nlohmann::json::value_t::array);
  if (list == nullptr) return;
  for (std::size_t i = 0; i < list->size(); i++) {
    const nlohmann::json& entry = (*list)[i];
    // The index counts skipped entries too, so a logged path such as
    // "adMediationProfile.adNetworkProfiles[2].weight" gives the entry's true place in the JSON
    // list.
    const std::string at = path + "." + key + "[" + std::to_string(i) + "]";
    if (!entry.is_object()) {
      reader.Error(at + " must be an object; the entry is skipped");
      continue;
    }
    // Made anew for each entry, so a missing or bad field falls back to Universal, None or weight
    // 1 and not to the previous entry's value.
    AdNetworkProfile profile;
    reader.Enum(entry, "platform", at + ".platform", profile.platform);
    reader.Enum(entry, "network", at + ".network", profile.network);
    reader.Int(entry, "weight", at + ".weight", kWeights, profile.weight);
    // Added even when a field was rejected: network "AppLovin" with weight 5000 goes in as
    // AppLovin with weight 1, since 5000 is above 999.
    out.push_back(profile);
  }
}

}  // namespace

// The names are string literals, so the views end in a terminating zero.
const char* AdNetworkTypeName(AdNetworkType type) { return engine::EnumName(type).value_or("?").data(); }

const char* ADTypeName(ADType type) { return engine::EnumName(type).value_or("?").data(); }

// `json` must be an object. What `out` holds on entry acts as the defaults, because a rejected or
// missing field is left untouched.
void ReadAdMediationProfile(const nlohmann::json& json, ConfigReader& reader, const std::string& path,
                            AdMediationProfile& out) {
  ReadNetworkList(json, "adNetworkProfiles", reader, path, out.adNetworkProfiles);
  ReadNetworkList(json, "bannerNetworkProfiles", reader, path, out.bannerNetworkProfiles);
  reader.Int(json, "autoShowInterstitialInterval", path + ".autoShowInterstitialInterval", kIntervals,
             out.autoShowInterstitialInterval);
  reader.Int(json, "autoShowVideoInterval", path + ".autoShowVideoInterval", kIntervals, out.autoShowVideoInterval);
  reader.Int(json, "autoShowIncentivizedAdInterval", path + ".autoShowIncentivizedAdInterval", kIntervals,
             out.autoShowIncentivizedAdInterval);
  reader.Int(json, "autoRetryBannerInterval", path + ".autoRetryBannerInterval", kIntervals,
             out.autoRetryBannerInterval);
  reader.Int(json, "refreshBannerInterval", path + ".refreshBannerInterval", kIntervals, out.refreshBannerInterval);
}

std::optional<AdMediationProfile> AdMediationProfile::FromJson(std::string_view text, std::string_view origin) {
  const engine::JsonDocument document = engine::ParseJson(text, engine::JsonTop::Object);
  if (!document) {
    engine::Log::Error(NotAnObject(origin, document));
    return std::nullopt;
  }
  const nlohmann::json& json = document.json;
  ConfigReader reader{std::string(origin)};
  AdMediationProfile profile;
  // The path is only a label for error lines; the keys are read from the top level of the text.
  ReadAdMediationProfile(json, reader, "adMediationProfile", profile);
  return profile;
}
