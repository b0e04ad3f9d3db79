// The start-up components' scene values as the settings give them: the shipped file, the
// defaults of missing settings, and malformed values refused by name with the default kept.

#include "services/startup_settings.h"

#include "engine/log.h"
#include "engine/settings.h"
#include "engine/testing/env_override.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using engine::testing::EnvOverride;
using engine::testing::World;
using Quorvel::Utils::StartupSettings;

// Each test calls StartupSettings::Read() while a fresh World is alive and compares the returned
// fields with the shipped file, an environment override or the struct's own defaults. An
// EnvOverride is declared before its World, so it is in force while the World is built and, as
// locals end in reverse order, until that World is gone. Where the World's log is checked as well,
// good values must leave no error and a refused or missing one exactly one.
TEST(StartupSettings, TheShippedFileGivesEveryValue) {
  World world;
  const StartupSettings s = StartupSettings::Read();
  // The key is compared with what the settings store returns and not with a literal, so the
  // shipped key can change without touching this test. The ASSERT keeps the lines below from
  // dereferencing an empty optional.
  const std::optional<std::string> key = engine::Settings::Get(StartupSettings::kDevKey);
  ASSERT_TRUE(key.has_value());
  EXPECT_FALSE(key->empty());
  EXPECT_EQ(s.appsflyerDevKey, *key);
  EXPECT_EQ(s.topic, "TestTopic");
  EXPECT_EQ(s.remoteConfigFetchTimeExpire, 0.0f);
  EXPECT_TRUE(s.enableFirebaseAnalytic);
  EXPECT_TRUE(s.enableFirebaseCloudMessage);
  EXPECT_TRUE(s.enableFirebaseRemoteConfig);
  EXPECT_FALSE(s.isShowGM);
  EXPECT_EQ(world.Logs().CountLevel(engine::LogLevel::Error), 0u);
}

TEST(StartupSettings, WellFormedValuesAreTaken) {
  // One topic mixes letters, digits and each of - _ . ~ %, and must come back unchanged.
  EnvOverride topic("SLUGGER_FIREBASE_TOPIC", "news-en_1.x~%");
  EnvOverride hours("SLUGGER_REMOTE_CONFIG_FETCH_EXPIRE_HOURS", "12.5");
  // The three switches are set to the opposite of what the shipped file gives, so an override that
  // was ignored would fail the test.
  EnvOverride analytics("SLUGGER_FIREBASE_ANALYTICS", "false");
  EnvOverride messaging("SLUGGER_FIREBASE_CLOUD_MESSAGE", "false");
  EnvOverride remote("SLUGGER_FIREBASE_REMOTE_CONFIG", "false");
  EnvOverride gm("SLUGGER_SHOW_DEV_CONSOLE", "true");
  EnvOverride ios("SLUGGER_APPSFLYER_IOS_ITUNE_APP_ID", "123");
  World world;
  const StartupSettings s = StartupSettings::Read();
  EXPECT_EQ(s.topic, "news-en_1.x~%");
  EXPECT_EQ(s.remoteConfigFetchTimeExpire, 12.5f);
  EXPECT_FALSE(s.enableFirebaseAnalytic);
  EXPECT_FALSE(s.enableFirebaseCloudMessage);
  EXPECT_FALSE(s.enableFirebaseRemoteConfig);
  EXPECT_TRUE(s.isShowGM);
  EXPECT_EQ(s.appsflyerIosAppId, "123");
  EXPECT_EQ(world.Logs().CountLevel(engine::LogLevel::Error), 0u);
}

// The shipped "dev" shows the console in dev mode only; "true" and "false" hold in both modes.
TEST(StartupSettings, TheDeveloperConsoleShowsInDevModeUnlessTheSettingSaysOtherwise) {
  struct Case {
    const char* value;  // none: the shipped setting
    bool devMode;
    bool shown;
  };
  // Without an override the console follows the mode: hidden, then shown. "false" wins over dev
  // mode, "true" wins outside it, and an explicit "dev" outside dev mode hides the console just as
  // the shipped setting does.
  for (const Case& c : {Case{nullptr, false, false}, Case{nullptr, true, true}, Case{"false", true, false},
                        Case{"true", false, true}, Case{"dev", false, false}}) {
    SCOPED_TRACE(std::string(c.value ? c.value : "(shipped)") + (c.devMode ? " in dev mode" : ""));
    // Left empty for the null rows, so that they read the shipped value.
    std::optional<EnvOverride> env;
    if (c.value != nullptr) env.emplace("SLUGGER_SHOW_DEV_CONSOLE", c.value);
    World::Options options;
    options.devMode = c.devMode;
    World world(options);
    EXPECT_EQ(StartupSettings::Read().isShowGM, c.shown);
  }
}

// Each malformed value costs one error naming its setting, never the value, and the default stays.
TEST(StartupSettings, AMalformedValueIsRefusedByNameAndTheDefaultStays) {
  struct Case {
    const char* key;
    std::string value;
  };
  // The hours cover a negative number, trailing text, an empty text, a value beyond the range and
  // the two special floats; "nan" needs its own row because every ordered comparison with it is
  // false, so a plain range check can miss it. The switches refuse "False", "yes", "0" and "1".
  const std::vector<Case> cases = {
      {"FIREBASE_TOPIC", ""},
      {"FIREBASE_TOPIC", "two words"},
      {"FIREBASE_TOPIC", std::string(901, 'a').c_str()},
      {"REMOTE_CONFIG_FETCH_EXPIRE_HOURS", "-1"},
      {"REMOTE_CONFIG_FETCH_EXPIRE_HOURS", "12h"},
      {"REMOTE_CONFIG_FETCH_EXPIRE_HOURS", "nan"},
      {"REMOTE_CONFIG_FETCH_EXPIRE_HOURS", "inf"},
      {"REMOTE_CONFIG_FETCH_EXPIRE_HOURS", "87601"},
      {"REMOTE_CONFIG_FETCH_EXPIRE_HOURS", ""},
      {"FIREBASE_ANALYTICS", "yes"},
      {"FIREBASE_CLOUD_MESSAGE", "False"},
      {"FIREBASE_REMOTE_CONFIG", "0"},
      {"SHOW_DEV_CONSOLE", "1"},
  };
  const StartupSettings defaults;
  for (const Case& c : cases) {
    const std::string& value = c.value;
    SCOPED_TRACE(std::string(c.key) + "=" + value.substr(0, 20));
    EnvOverride env(engine::Settings::EnvName(c.key).c_str(), value.c_str());
    World world;
    const StartupSettings s = StartupSettings::Read();
    // All these fields are compared, not only the one under test, so a bad value must not disturb
    // its neighbours. This also needs the shipped file to agree with the struct's defaults:
    // changing one of them alone fails the rows of the other settings.
    EXPECT_EQ(s.topic, defaults.topic);
    EXPECT_EQ(s.remoteConfigFetchTimeExpire, defaults.remoteConfigFetchTimeExpire);
    EXPECT_EQ(s.enableFirebaseAnalytic, defaults.enableFirebaseAnalytic);
    EXPECT_EQ(s.enableFirebaseCloudMessage, defaults.enableFirebaseCloudMessage);
    EXPECT_EQ(s.enableFirebaseRemoteConfig, defaults.enableFirebaseRemoteConfig);
    EXPECT_EQ(s.isShowGM, defaults.isShowGM);
    EXPECT_EQ(world.Logs().CountLevel(engine::LogLevel::Error), 1u);
    EXPECT_EQ(world.Logs().CountContaining(std::string("the setting ") + c.key + " is not"), 1u);
    // An empty text is contained in any line, so only a non-empty value can be looked for. The
    // search covers the whole log, so even a short value such as "1" must not turn up in another
    // line.
    if (!value.empty()) {
      EXPECT_EQ(world.Logs().CountContaining(value), 0u);
    }
  }
}

TEST(StartupSettings, AMissingDeveloperKeyIsAnErrorThatNamesTheSetting) {
  // The empty override hides the shipped key. Read() still returns, with the key left empty, and
  // reports the gap in the log.
  EnvOverride key("SLUGGER_APPSFLYER_DEV_KEY", "");
  World world;
  const StartupSettings s = StartupSettings::Read();
  EXPECT_TRUE(s.appsflyerDevKey.empty());
  EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error, "Start-up: the setting APPSFLYER_DEV_KEY is not set"), 1u);
}

}  // namespace
