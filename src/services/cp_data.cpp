#include "services/cp_data.h"

#include "services/platform_info.h"
#include "services/platform_settings.h"

#include <nlohmann/json.hpp>

namespace Quorvel::CrossPromotion {
namespace {

using Json = nlohmann::json;

template <typename E>
bool ReadEnum(const Json& value, E& out) {
  for (const auto& [e, name] : EnumNames(E{})) {
    if ((value.is_string() && value.get<std::string>() == name) ||
        (value.is_number_integer() && value.get<long long>() == static_cast<long long>(e))) {
      out = e;
      return true;
    }
  }
  return false;
}

// Fills `unit` from `object`; the first bad key's name, or empty.
std::string ReadUnit(const Json& object, CPUnitData& unit) {
  const std::pair<const char*, std::string CPUnitData::*> texts[] = {
      {"bundleID_iOS", &CPUnitData::bundleID_iOS}, {"bundleID_GP", &CPUnitData::bundleID_GP},
      {"category", &CPUnitData::category},         {"urlScheme", &CPUnitData::urlScheme},
      {"storeURL", &CPUnitData::storeURL},         {"imagePath", &CPUnitData::imagePath},
      {"imagePath_HD", &CPUnitData::imagePath_HD}, {"videoPath", &CPUnitData::videoPath},
      {"videoPath_SD", &CPUnitData::videoPath_SD}, {"dynamicLink", &CPUnitData::dynamicLink},
  };
  for (const auto& [key, field] : texts) {
    const auto it = object.find(key);
    if (it == object.end()) continue;
    if (!it->is_string()) return key;
    unit.*field = it->get<std::string>();
  }
  if (const auto it = object.find("cpType"); it != object.end() && !ReadEnum(*it, unit.cpType)) return "cpType";
  if (const auto it = object.find("badgeType"); it != object.end() && !ReadEnum(*it, unit.badgeType)) {
    return "badgeType";
  }
  if (const auto it = object.find("isFeatured"); it != object.end()) {
    if (!it->is_boolean()) return "isFeatured";
    unit.isFeatured = it->get<bool>();
  }
  return {};
}

}  // namespace

std::string_view BadgeName(CPBadgeType badge) {
  for (const auto& [value, name] : EnumNames(CPBadgeType{})) {
    if (value == badge) return name;
  }
  return "None";
}

std::optional<std::string> CPUnitData::getBundleID() const {
  const PlatformInfo* platform = PlatformSettings::GetCurrentPlatformInfo();
  if (platform == nullptr) return std::nullopt;
  switch (platform->platformType) {
    case PlatformType::GooglePlay:
      return bundleID_GP;
    case PlatformType::IPhone:
    case PlatformType::IPad:
    case PlatformType::IUniversal:
      return bundleID_iOS;
    case PlatformType::AmazonKindle:
    case PlatformType::Universal:
      break;
  }
  return std::nullopt;
}

std::optional<std::vector<CPUnitData>> ReadCPUnits(std::string_view json, std::string& error) {
  const Json document = Json::parse(json, nullptr, false);
  if (document.is_discarded()) {
    error = "not JSON";
    return std::nullopt;
  }
  if (!document.is_array()) {
    error = "not a JSON array of units";
    return std::nullopt;
  }
  std::vector<CPUnitData> units;
  for (std::size_t i = 0; i < document.size(); ++i) {
    if (!document[i].is_object()) {
      error = "unit " + std::to_string(i) + " is not an object";
      return std::nullopt;
    }
    CPUnitData unit;
    if (std::string bad = ReadUnit(document[i], unit); !bad.empty()) {
      error = "unit " + std::to_string(i) + " has a bad \"" + bad + "\"";
      return std::nullopt;
    }
    units.push_back(std::move(unit));
  }
  return units;
}

}  // namespace Quorvel::CrossPromotion
