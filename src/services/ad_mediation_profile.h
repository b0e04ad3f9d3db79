#pragma once

#include "services/platform_info.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

/// The ad networks the framework knows; only Ironsource, Inneractive and AppLovin have adapters.
enum class AdNetworkType {
  None = 0,
  Heyzap = 1,
  Chartboost = 2,
  Vungle = 3,
  Mobfox = 4,
  Ironsource = 5,
  Fyber = 6,
  Inneractive = 7,
  AppLovin = 8,
  Default = 9
};

/// How the mediation picks the next network from a list.
enum class AdnetworkSwitchType { WeightedRandom = 0, RoundRobin = 1 };

/// The ad kinds.
enum class ADType { Interstitial = 0, Video = 1, IncentivizedAd = 2, Banner = 3, None = 4 };

constexpr std::array<std::pair<AdNetworkType, std::string_view>, 10> EnumNames(AdNetworkType) {
  return {{
      {AdNetworkType::None, "None"},
      {AdNetworkType::Heyzap, "Heyzap"},
      {AdNetworkType::Chartboost, "Chartboost"},
      {AdNetworkType::Vungle, "Vungle"},
      {AdNetworkType::Mobfox, "Mobfox"},
      {AdNetworkType::Ironsource, "Ironsource"},
      {AdNetworkType::Fyber, "Fyber"},
      {AdNetworkType::Inneractive, "Inneractive"},
      {AdNetworkType::AppLovin, "AppLovin"},
      {AdNetworkType::Default, "Default"},
  }};
}

constexpr std::array<std::pair<ADType, std::string_view>, 5> EnumNames(ADType) {
  return {{
      {ADType::Interstitial, "Interstitial"},
      {ADType::Video, "Video"},
      {ADType::IncentivizedAd, "IncentivizedAd"},
      {ADType::Banner, "Banner"},
      {ADType::None, "None"},
  }};
}

/// The enumeration name ("AppLovin"); "?" for a value outside the enumeration.
const char* AdNetworkTypeName(AdNetworkType type);
const char* ADTypeName(ADType type);

/// One network entry of the shipped configuration.
struct AdNetworkProfile {
  /// The entry counts only on a matching device (the mediation's rule).
  PlatformType platform = PlatformType::Universal;
  AdNetworkType network = AdNetworkType::None;
  /// Share of the weighted pick; the mediation clamps it to 0..999.
  int weight = 1;
};

/// Which networks the mediation uses and how often it shows ads. Intervals are whole seconds;
/// 0 or less means "not configured": the mediation keeps its own value.
struct AdMediationProfile {
  std::vector<AdNetworkProfile> adNetworkProfiles;
  std::vector<AdNetworkProfile> bannerNetworkProfiles;
  int autoShowInterstitialInterval = -1;
  int autoShowVideoInterval = -1;
  int autoShowIncentivizedAdInterval = -1;
  int autoRetryBannerInterval = -1;
  int refreshBannerInterval = -1;

  /// Reads the JSON form, whose keys are the field names and whose enumerations hold their
  /// value's number (or name). Missing keys keep the defaults; a value of the wrong type or out
  /// of its enumeration is logged as an error and keeps the default. None, with an error, for
  /// text that is not a JSON object.
  static std::optional<AdMediationProfile> FromJson(std::string_view text, std::string_view origin);
};
