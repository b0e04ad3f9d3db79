#pragma once

#include "engine/event.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "foundation/singleton_mono.h"

#include <string>

namespace Quorvel::Utils {

/// Starts the online services when the first scene starts: the main-thread dispatcher, the
/// services SDK through FirebaseManager, the developer console's visibility and attribution.
/// Gives remote configuration its defaults once the services run, and logs the remote values
/// after each fetch.
class GameInitialManager : public SingletonMono<GameInitialManager> {
 public:
  /// The remote-configuration keys and their defaults.
  static constexpr const char* kTestValueKey = "qvl_test_value";
  static constexpr const char* kMaxGamesKey = "default_max_games_between_interstitial_ads";
  static constexpr const char* kDelayKey = "delay_in_seconds_between_interstitial_ads";
  static constexpr const char* kNotSetUpKey = "variable_not_setup_in_remote_config";

  /// The attribution service's developer key: a secret, never logged.
  std::string appsflyer_dev_key;
  /// The app's iOS store id; not used on Android.
  std::string appsflyer_ios_itune_app_id;
  /// Whether the developer console shows.
  bool isShowGM = false;
  /// The developer console's root; none when the scene has no console.
  engine::Ref<engine::SceneObject> gmCommand;

  void CheckFirebaseDependencyFinish(bool result);
  /// Hands the four defaults to remote configuration.
  void SetDefaultValueForRemoteConfig();
  /// Logs how the fetch ended and the four values as remote configuration now reads them.
  void OnRemoteConfigFetchComplete(bool result);
  void ShowLog(const std::string& log);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;

 private:
  engine::EventToken fetchToken_;
  engine::EventToken finishToken_;
};

}  // namespace Quorvel::Utils
