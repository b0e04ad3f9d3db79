#include "services/startup_settings.h"

#include "engine/log.h"
#include "engine/settings.h"
#include "services/firebase_manager.h"
#include "services/game_initial_manager.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

namespace Quorvel::Utils {
namespace {

void Refuse(const char* key, const char* expected) {
  engine::Log::Error(std::string("Start-up: the setting ") + key + " is not " + expected + "; using its default");
}

void ReadBool(const char* key, bool& out) {
  const std::optional<std::string> value = engine::Settings::Get(key);
  if (!value) return;
  if (*value == "true") {
    out = true;
  } else if (*value == "false") {
    out = false;
  } else {
    Refuse(key, "true or false");
  }
}

bool TopicCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::strchr("-_.~%", c) != nullptr;
}

}  // namespace

StartupSettings StartupSettings::Read() {
  StartupSettings s;
  const std::optional<std::string> devKey = engine::Settings::Get(kDevKey);
  if (!devKey || devKey->empty()) {
    engine::Log::Error(std::string("Start-up: the setting ") + kDevKey + " is not set");
  } else {
    s.appsflyerDevKey = *devKey;
  }
  s.appsflyerIosAppId = engine::Settings::Get(kIosAppId).value_or("");
  if (const std::optional<std::string> topic = engine::Settings::Get(kTopic)) {
    bool ok = !topic->empty() && topic->size() <= 900;
    for (char c : *topic) ok = ok && TopicCharacter(c);
    if (ok) {
      s.topic = *topic;
    } else {
      Refuse(kTopic, "a topic name (1 to 900 of letters, digits and -_.~%)");
    }
  }
  if (const std::optional<std::string> hours = engine::Settings::Get(kFetchExpireHours)) {
    double value = 0.0;
    const char* end = hours->data() + hours->size();
    const auto [stop, error] = std::from_chars(hours->data(), end, value);
    if (error == std::errc() && stop == end && std::isfinite(value) && value >= 0.0 && value <= kMaxFetchExpireHours) {
      s.remoteConfigFetchTimeExpire = static_cast<float>(value);
    } else {
      Refuse(kFetchExpireHours, "a number of hours from 0 to 87600");
    }
  }
  ReadBool(kAnalytics, s.enableFirebaseAnalytic);
  ReadBool(kCloudMessage, s.enableFirebaseCloudMessage);
  ReadBool(kRemoteConfig, s.enableFirebaseRemoteConfig);
  ReadBool(kShowGM, s.isShowGM);
  return s;
}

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
