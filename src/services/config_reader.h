#pragma once

#include "engine/enum_names.h"
#include "engine/json_data.h"
#include "services/ad_mediation_profile.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <utility>

/// Reads configuration records from parsed JSON, field by field: a missing field keeps its
/// default; a field of the wrong type or value is logged as an error naming its path and the
/// origin, and keeps its default too. Used by the record readers of this folder only.
class ConfigReader {
 public:
  using Json = nlohmann::json;

  explicit ConfigReader(std::string origin) : origin_(std::move(origin)) {}

  /// `object[key]` as an int within `range`.
  void Int(const Json& object, std::string_view key, const std::string& path, engine::JsonRange<int> range, int& out);
  /// `object[key]` as true or false.
  void Bool(const Json& object, std::string_view key, const std::string& path, bool& out);
  /// `object[key]` as text.
  void Text(const Json& object, std::string_view key, const std::string& path, std::string& out);
  /// `object[key]` as a value of E's name table, given by its number or its name.
  template <engine::NamedEnum E>
  void Enum(const Json& object, std::string_view key, const std::string& path, E& out) {
    const auto it = object.find(key);
    if (it == object.end()) return;
    for (const auto& [value, name] : EnumNames(E{})) {
      if ((it->is_string() && it->template get<std::string>() == name) ||
          (it->is_number_integer() && it->template get<long long>() == static_cast<long long>(value))) {
        out = value;
        return;
      }
    }
    Error(path + " has an unknown value " + it->dump());
  }
  /// `object[key]` when it is of `type`; none when missing, and none with an error otherwise.
  const Json* Member(const Json& object, std::string_view key, const std::string& path, Json::value_t type);

  void Error(const std::string& what);
  const std::string& Origin() const { return origin_; }

 private:
  std::string origin_;
};

/// The error line of a configuration that did not parse as a JSON object: "<origin>: not a JSON
/// object", with where and why when it is not JSON at all.
std::string NotAnObject(std::string_view origin, const engine::JsonDocument& document);

/// Fills `out` from `json` (an object), as AdMediationProfile::FromJson does.
void ReadAdMediationProfile(const nlohmann::json& json, ConfigReader& reader, const std::string& path,
                            AdMediationProfile& out);
