/*
 * Feeds JSON texts and configuration resources to AppConfig and compares the parsed fields and the
 * log with what is expected. A text that is not a JSON object gives no configuration at all,
 * whereas a bad field costs just that field: its default stays and an error names its path. Each
 * test owns a World that collects those messages, so the log is as much a part of the contract as
 * the values. One test reads the shipped configuration itself, which ties edits of that resource
 * to the assertions here.
 */
#include "services/app_config.h"

#include "engine/testing/world.h"
#include "services/ad_mediation_profile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::testing::World;

TEST(AppConfigTest, MissingKeysKeepTheDefaults) {
  World world;
  // An empty entry still counts as an entry and is filled with defaults, so the list has two
  // elements.
  auto config = AppConfig::FromJson(R"({"adMediationProfile": {"adNetworkProfiles": [{}, {"weight": 4}]}})", "t");
  ASSERT_TRUE(config.has_value());
  EXPECT_EQ(config->versionCode, 0);
  EXPECT_EQ(config->autoAdType, ADType::None);
  const AdMediationProfile& p = config->adMediationProfile;
  ASSERT_EQ(p.adNetworkProfiles.size(), 2u);
  EXPECT_EQ(p.adNetworkProfiles[0].platform, PlatformType::Universal);
  EXPECT_EQ(p.adNetworkProfiles[0].network, AdNetworkType::None);
  EXPECT_EQ(p.adNetworkProfiles[0].weight, 1);
  EXPECT_EQ(p.adNetworkProfiles[1].weight, 4);
  EXPECT_TRUE(p.bannerNetworkProfiles.empty());
  // An interval that is not given reads as -1, which is also the lowest value the range check
  // accepts.
  for (int interval : {p.autoShowInterstitialInterval, p.autoShowVideoInterval, p.autoShowIncentivizedAdInterval,
                       p.autoRetryBannerInterval, p.refreshBannerInterval}) {
    EXPECT_EQ(interval, -1);
  }
  EXPECT_TRUE(config->customData.data.empty());
  EXPECT_EQ(world.Logs().CountLevel(engine::LogLevel::Error), 0u);
}

TEST(AppConfigTest, EnumerationsByNumberOrNameAndBadFieldsKeepTheirDefault) {
  World world;
  auto config = AppConfig::FromJson(R"({
      "versionCode": "seven", "autoAdType": "IncentivizedAd",
      "adMediationProfile": {
        "adNetworkProfiles": [{"platform": 3, "network": "AppLovin", "weight": 2},
                              {"platform": "GooglePlay", "network": 5},
                              {"platform": 42, "network": "Nope", "weight": 2.5},
                              "not an entry"],
        "autoShowVideoInterval": 90},
      "customData": {"data": [{"key": "k", "value": "v"}]}})",
                                    "cfg");
  ASSERT_TRUE(config.has_value());
  EXPECT_EQ(config->versionCode, 0);
  EXPECT_EQ(config->autoAdType, ADType::IncentivizedAd);
  const auto& list = config->adMediationProfile.adNetworkProfiles;
  // Four entries go in and three come out: the plain string is dropped, while the object with
  // three bad fields stays in the list with defaults.
  ASSERT_EQ(list.size(), 3u);
  // Enumerations may be numbers or names: 3 and "GooglePlay" mean the same platform, and 5 is
  // Ironsource.
  EXPECT_EQ(list[0].platform, PlatformType::GooglePlay);
  EXPECT_EQ(list[0].network, AdNetworkType::AppLovin);
  EXPECT_EQ(list[1].network, AdNetworkType::Ironsource);
  EXPECT_EQ(list[2].platform, PlatformType::Universal);
  EXPECT_EQ(list[2].network, AdNetworkType::None);
  // The 2.5 is neither rounded nor cut to 2; a fraction is refused and the weight falls back to 1.
  EXPECT_EQ(list[2].weight, 1);
  EXPECT_EQ(config->adMediationProfile.autoShowVideoInterval, 90);
  ASSERT_EQ(config->customData.data.size(), 1u);
  EXPECT_EQ(config->customData.data[0].value, "v");
  EXPECT_TRUE(world.Logged("cfg: versionCode must be a whole number; the default is kept"));
  // The path in the message carries the zero-based position of the entry in the JSON array.
  EXPECT_TRUE(world.Logged(
      "cfg: adMediationProfile.adNetworkProfiles[2].platform has an unknown value 42; the default is kept"));
  EXPECT_TRUE(world.Logged(
      "cfg: adMediationProfile.adNetworkProfiles[2].network has an unknown value \"Nope\"; the default is kept"));
  EXPECT_TRUE(
      world.Logged("cfg: adMediationProfile.adNetworkProfiles[2].weight must be a whole number; the default is kept"));
  EXPECT_TRUE(world.Logs().CountContaining("adNetworkProfiles[3] must be an object"));
  // Valid JSON is not enough; an array at the top level gives no configuration.
  EXPECT_FALSE(AppConfig::FromJson("[]", "cfg").has_value());
  EXPECT_TRUE(world.Logged("cfg: not a JSON object"));
  EXPECT_FALSE(AppConfig::FromJson("{\"versionCode\":\n 7,", "cut").has_value());
  // The second line is " 7,", three characters long, so column 4 is the point just past its end,
  // where the text stops too early.
  EXPECT_EQ(world.Logs().CountContaining("cut: not a JSON object: not valid JSON at line 2, column 4: syntax error"),
            1u);
  EXPECT_FALSE(AdMediationProfile::FromJson("nope", "p").has_value());
}

TEST(AppConfigTest, TheBannerSwitchIsTrueOrFalseAndAnythingElseKeepsBannersOn) {
  struct Case {
    const char* text;
    bool bannerAds;
    const char* error;  // empty: none
  };
  // A null counts as a missing key and logs no error, while 0 and "false" are reported as wrong
  // types. Neither is converted, so both leave banners on.
  const Case cases[] = {
      {R"({})", true, ""},
      {R"({"bannerAds": false})", false, ""},
      {R"({"bannerAds": true})", true, ""},
      {R"({"bannerAds": null})", true, ""},
      {R"({"bannerAds": 0})", true, "cfg: bannerAds must be true or false; the default is kept"},
      {R"({"bannerAds": "false"})", true, "cfg: bannerAds must be true or false; the default is kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new World for each row starts with an empty log, so an error from an earlier row cannot
    // spoil the zero count below.
    World world;
    auto config = AppConfig::FromJson(c.text, "cfg");
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->bannerAds, c.bannerAds);
    if (*c.error != '\0') {
      EXPECT_TRUE(world.Logged(c.error));
    } else {
      EXPECT_EQ(world.Logs().CountLevel(engine::LogLevel::Error), 0u);
    }
  }
}

TEST(AppConfigTest, TheShippedConfigurationKeepsAppLovinAndIronSourceForAndroid) {
  World world;
  auto config = AppConfig::Load("appConfig/defaultConfig");
  ASSERT_TRUE(config.has_value());
  EXPECT_EQ(world.Logs().CountLevel(engine::LogLevel::Error), 0u);
  const auto& list = config->adMediationProfile.adNetworkProfiles;
  ASSERT_EQ(list.size(), 2u);
  // The order is checked too, so swapping the two entries in the resource fails here even if their
  // contents stay the same.
  EXPECT_EQ(list[0].network, AdNetworkType::AppLovin);
  EXPECT_EQ(list[1].network, AdNetworkType::Ironsource);
  for (const auto& entry : list) {
    EXPECT_EQ(entry.platform, PlatformType::GooglePlay);
    // Stricter than the parser, which accepts a weight of 0.
    EXPECT_GT(entry.weight, 0);
  }
  EXPECT_FALSE(config->adMediationProfile.bannerNetworkProfiles.empty());
  EXPECT_FALSE(AppConfig::Load("appConfig/missing").has_value());
  EXPECT_TRUE(world.Logged("appConfig/missing: the configuration is missing"));
}

TEST(AppConfigTest, NumbersOutOfTheirRangesKeepTheirDefaultAndSayTheRange) {
  World world;
  // Each row breaks one bound: -1 is below the version's minimum of 0, 1000 is one above the
  // highest weight, and -2 is one below the interval minimum. The 9999999999 does not fit a 32-bit
  // int, yet the message must show it in full, so it has to be range-checked before any narrowing.
  const struct {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"versionCode": -1})", "cfg: versionCode must be a whole number from 0 to 2100000000, not -1"},
      {R"({"adMediationProfile": {"adNetworkProfiles": [{"weight": 1000}]}})",
       "cfg: adMediationProfile.adNetworkProfiles[0].weight must be a whole number from 0 to 999, not 1000"},
      {R"({"adMediationProfile": {"autoShowInterstitialInterval": 9999999999}})",
       "cfg: adMediationProfile.autoShowInterstitialInterval must be a whole number from -1 to 86400, not 9999999999"},
      {R"({"adMediationProfile": {"refreshBannerInterval": -2}})",
       "cfg: adMediationProfile.refreshBannerInterval must be a whole number from -1 to 86400, not -2"},
  };
  // Comparing with a default-built AppConfig keeps these checks valid when a default changes; the
  // weight is the exception, with its 1 written out.
  const AppConfig defaults;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // The World is shared by the rows, so the log is emptied to make sure the message found
    // belongs to this one.
    world.ClearLogs();
    const std::optional<AppConfig> config = AppConfig::FromJson(c.json, "cfg");
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->versionCode, defaults.versionCode);
    EXPECT_EQ(config->adMediationProfile.autoShowInterstitialInterval,
              defaults.adMediationProfile.autoShowInterstitialInterval);
    EXPECT_EQ(config->adMediationProfile.refreshBannerInterval, defaults.adMediationProfile.refreshBannerInterval);
    for (const AdNetworkProfile& network : config->adMediationProfile.adNetworkProfiles) EXPECT_EQ(network.weight, 1);
    EXPECT_TRUE(world.Logged(std::string(c.error) + "; the default is kept"));
  }
}

}  // namespace
