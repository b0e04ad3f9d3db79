/*
 * Turns setting texts into typed start-up values and copies them into the two start-up components.
 * Read starts from the struct's defaults and overwrites a field only when its text passes the
 * matching parser, so one bad setting does not affect the others. ApplyTo then hands the values
 * over and has to run before the components are created.
 */
#include "services/startup_settings.h"

#include "engine/application.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "services/firebase_manager.h"
#include "services/game_initial_manager.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace Quorvel::Utils {
namespace {

// Only logs; the default survives because the caller leaves the field unassigned.
void Refuse(const char* key, const char* expected) {
  engine::Log::Error(std::string("Start-up: the setting ") + key + " is not " + expected + "; using its default");
}

// A missing setting is passed over silently and a malformed one is logged; `out` keeps its value
// in both cases.
void ReadBool(const char* key, bool& out) {
  const std::optional<std::string> value = engine::Settings::Get(key);
  if (!value) return;
  if (const std::optional<bool> on = StartupSettings::ParseSwitch(*value)) {
    out = *on;
  } else {
    Refuse(key, "true or false");
  }
}

bool TopicCharacter(char c) {
  // The test for '\0' is needed because strchr also matches the string's terminator, which would
  // let a NUL inside a topic through.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         (c != '\0' && std::strchr("-_.~%", c) != nullptr);
}

}  // namespace

std::optional<bool> StartupSettings::ParseSwitch(std::string_view text) {
  // Exact and case-sensitive: "True", "1" and "true " are all malformed.
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

std::optional<float> StartupSettings::ParseFetchExpireHours(std::string_view text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole text has to be a number: "12.5" gives 12.5, while "12h" stops at the h and is
  // refused, as is a leading space or plus sign.
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  // from_chars accepts "inf" and "nan", so they are turned away here. Both limits are allowed: "0"
  // and "87600" pass, "-1" and "87601" do not.
  if (!std::isfinite(value) || value < 0.0 || value > kMaxFetchExpireHours) return std::nullopt;
  return static_cast<float>(value);
}

bool StartupSettings::IsTopicName(std::string_view text) {
  // The length is checked first, so the loop runs over at most 900 characters.
  if (text.empty() || text.size() > 900) return false;
  for (char c : text) {
    if (!TopicCharacter(c)) return false;
  }
  return true;
}

std::optional<bool> StartupSettings::ParseConsoleSwitch(std::string_view text, bool devMode) {
  // "dev" is the one word whose result depends on the run; other texts follow the plain switch
  // rules.
  if (text == "dev") return devMode;
  return ParseSwitch(text);
}

StartupSettings StartupSettings::Read() {
  StartupSettings s;
  const std::optional<std::string> devKey = engine::Settings::Get(kDevKey);
  // An empty key is reported like a missing one, and the field stays empty.
  if (!devKey || devKey->empty()) {
    engine::Log::Error(std::string("Start-up: the setting ") + kDevKey + " is not set");
  } else {
    s.appsflyerDevKey = *devKey;
  }
  // Left empty without a log entry, unlike the developer key, since Android builds do not use it.
  s.appsflyerIosAppId = engine::Settings::Get(kIosAppId).value_or("");
  if (const std::optional<std::string> topic = engine::Settings::Get(kTopic)) {
    if (IsTopicName(*topic)) {
      s.topic = *topic;
    } else {
      Refuse(kTopic, "a topic name (1 to 900 of letters, digits and -_.~%)");
    }
  }
  if (const std::optional<std::string> text = engine::Settings::Get(kFetchExpireHours)) {
    if (const std::optional<float> hours = ParseFetchExpireHours(*text)) {
      s.remoteConfigFetchTimeExpire = *hours;
    } else {
      Refuse(kFetchExpireHours, "a number of hours from 0 to 87600");
    }
  }
  ReadBool(kAnalytics, s.enableFirebaseAnalytic);
  ReadBool(kCloudMessage, s.enableFirebaseCloudMessage);
  ReadBool(kRemoteConfig, s.enableFirebaseRemoteConfig);
  // The default here is the run's mode, not the member's false, so it is set before the setting is
  // read; a missing or malformed text then leaves it in place.
  s.isShowGM = engine::Application::IsDevMode();
  if (const std::optional<std::string> text = engine::Settings::Get(kShowDevConsole)) {
    if (const std::optional<bool> shown = ParseConsoleSwitch(*text, engine::Application::IsDevMode())) {
      s.isShowGM = *shown;
    } else {
      Refuse(kShowDevConsole, "true, false or dev");
    }
  }
  return s;
}

// Copies values only, so later changes to this struct do not reach the components.
void StartupSettings::ApplyTo(GameInitialManager& initial, FirebaseManager& firebase) const {
  initial.appsflyer_dev_key = appsflyerDevKey;
  initial.appsflyer_ios_itune_app_id = appsflyerIosAppId;
  initial.isShowGM = isShowGM;
  firebase.topic = topic;
  firebase.remoteConfigFetchTimeExpire = remoteConfigFetchTimeExpire;
  firebase.enableFirebaseAnalytic = enableFirebaseAnalytic;
  firebase.enableFirebaseCloudMessage = enableFirebaseCloudMessage;
  firebase.enableFirebaseRemoteConfig = enableFirebaseRemoteConfig;
}

}  // namespace Quorvel::Utils
