#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Quorvel::Utils {

class FirebaseManager;
class GameInitialManager;

/// The scene values of the start-up components, read from the settings
/// (resources/config/settings.json, each overridable by SLUGGER_<KEY>). A missing setting takes
/// the default below; a malformed one is logged by its name (never its value) and takes it too.
struct StartupSettings {
  static constexpr const char* kDevKey = "APPSFLYER_DEV_KEY";
  static constexpr const char* kIosAppId = "APPSFLYER_IOS_ITUNE_APP_ID";
  static constexpr const char* kTopic = "FIREBASE_TOPIC";
  static constexpr const char* kFetchExpireHours = "REMOTE_CONFIG_FETCH_EXPIRE_HOURS";
  static constexpr const char* kAnalytics = "FIREBASE_ANALYTICS";
  static constexpr const char* kCloudMessage = "FIREBASE_CLOUD_MESSAGE";
  static constexpr const char* kRemoteConfig = "FIREBASE_REMOTE_CONFIG";
  static constexpr const char* kShowDevConsole = "SHOW_DEV_CONSOLE";
  /// The largest cache expiration taken, in hours (ten years).
  static constexpr float kMaxFetchExpireHours = 87600.0f;

  /// APPSFLYER_DEV_KEY: the attribution developer key, a secret. Default empty, with an error
  /// naming the setting, as attribution cannot report without it.
  std::string appsflyerDevKey;
  /// APPSFLYER_IOS_ITUNE_APP_ID: the iOS store id. Default empty (Android builds do not use it).
  std::string appsflyerIosAppId;
  /// FIREBASE_TOPIC: the messaging topic, 1 to 900 of letters, digits and "-_.~%". Default "TestTopic".
  std::string topic = "TestTopic";
  /// REMOTE_CONFIG_FETCH_EXPIRE_HOURS: how old kept remote values may be, 0 to 87600 hours.
  /// Default 0: every start fetches from the server.
  float remoteConfigFetchTimeExpire = 0.0f;
  /// FIREBASE_ANALYTICS, FIREBASE_CLOUD_MESSAGE, FIREBASE_REMOTE_CONFIG: "true" or "false", the
  /// module switches. Default true.
  bool enableFirebaseAnalytic = true;
  bool enableFirebaseCloudMessage = true;
  bool enableFirebaseRemoteConfig = true;
  /// SHOW_DEV_CONSOLE: "true", "false", or "dev" (shown in dev mode only, the default): whether
  /// the developer console can be opened.
  bool isShowGM = false;

  /// The settings as they are now.
  static StartupSettings Read();
  /// The readers of one setting's text; none when it is malformed.
  static std::optional<bool> ParseSwitch(std::string_view text);
  /// SHOW_DEV_CONSOLE's text: whether the console shows, in dev mode or not.
  static std::optional<bool> ParseConsoleSwitch(std::string_view text, bool devMode);
  static std::optional<float> ParseFetchExpireHours(std::string_view text);
  static bool IsTopicName(std::string_view text);
  /// Sets the scene values of both components (before they are created).
  void ApplyTo(GameInitialManager& initial, FirebaseManager& firebase) const;
};

}  // namespace Quorvel::Utils
