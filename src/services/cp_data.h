#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quorvel::CrossPromotion {

/// The kind of a promotion unit.
enum class CPType {
  Icon_Bar = 0,
  Icon_Panel = 1,
  Banner_Panel_FullScreen = 2,
  Banner_Panel_Horizontal = 3,
  Bubble = 4
};
/// The layout of a category panel.
enum class CPPanelType { FullScreenBanner = 0, Icons_HorizontalBanner = 1 };
/// The badge on a unit.
enum class CPBadgeType { None = 0, New = 1, Hot = 2 };

constexpr std::array<std::pair<CPType, std::string_view>, 5> EnumNames(CPType) {
  return {{{CPType::Icon_Bar, "Icon_Bar"},
           {CPType::Icon_Panel, "Icon_Panel"},
           {CPType::Banner_Panel_FullScreen, "Banner_Panel_FullScreen"},
           {CPType::Banner_Panel_Horizontal, "Banner_Panel_Horizontal"},
           {CPType::Bubble, "Bubble"}}};
}
constexpr std::array<std::pair<CPPanelType, std::string_view>, 2> EnumNames(CPPanelType) {
  return {{{CPPanelType::FullScreenBanner, "FullScreenBanner"},
           {CPPanelType::Icons_HorizontalBanner, "Icons_HorizontalBanner"}}};
}
constexpr std::array<std::pair<CPBadgeType, std::string_view>, 3> EnumNames(CPBadgeType) {
  return {{{CPBadgeType::None, "None"}, {CPBadgeType::New, "New"}, {CPBadgeType::Hot, "Hot"}}};
}

/// The name of a badge as links carry it: "None", "New" or "Hot".
std::string_view BadgeName(CPBadgeType badge);

/// One promoted app of the maker.
struct CPUnitData {
  std::string bundleID_iOS;
  std::string bundleID_GP;
  CPType cpType = CPType::Icon_Bar;
  CPBadgeType badgeType = CPBadgeType::None;
  bool isFeatured = false;
  std::string category;
  /// Used on iOS only.
  std::string urlScheme;
  std::string storeURL;
  /// URLs of the standard and the high-definition image.
  std::string imagePath;
  std::string imagePath_HD;
  std::string videoPath;
  std::string videoPath_SD;
  /// Base of the app's dynamic link; empty when the app has none.
  std::string dynamicLink;

  CPUnitData() = default;
  /// A copy of every field of `other`.
  CPUnitData(const CPUnitData& other) = default;
  CPUnitData& operator=(const CPUnitData& other) = default;
  CPUnitData(CPUnitData&&) = default;
  CPUnitData& operator=(CPUnitData&&) = default;
  friend bool operator==(const CPUnitData&, const CPUnitData&) = default;

  /// The app's id for the running platform: Google Play's on GooglePlay, the iOS one on the
  /// iOS platforms, none on any other (or without a current platform).
  std::optional<std::string> getBundleID() const;
};

/// One category of the promotion panel.
struct CPCategoryProfile {
  std::string name;
  int order = 0;
  std::string iconID;
  CPPanelType type = CPPanelType::FullScreenBanner;
};

/// The promotion content as a whole.
struct CPData {
  std::vector<CPUnitData> cpUnitData;
  std::vector<CPCategoryProfile> cpCategoryProfiles;
  std::vector<CPUnitData> bottomIcons;
  std::vector<CPUnitData> panelLandscapeBanners;
  std::vector<CPUnitData> panelProtraitBanners;
};

/// Reads a JSON array of units whose keys are the field names (enumerations by number or
/// name; a missing key keeps the default; other keys are ignored). None, with `error` naming the
/// unit and the key, when the text is not such an array. Logs nothing.
std::optional<std::vector<CPUnitData>> ReadCPUnits(std::string_view json, std::string& error);

}  // namespace Quorvel::CrossPromotion
