/*
 * Boots the game's online services and follows how they come up. OnStart creates the main-thread
 * dispatcher, starts FirebaseManager, then sets the console and attribution without waiting for
 * either result. The outcomes arrive later through FirebaseManager's two static events: the
 * dependency result leads to the remote defaults being set, the fetch result to the values being
 * logged.
 */
#include "services/game_initial_manager.h"

#include "engine/number_text.h"
#include "foundation/development.h"
#include "foundation/do_on_main_thread.h"
#include "platform/online_services.h"
#include "services/apps_flyer_service.h"
#include "services/firebase_manager.h"

#include <cstdint>
#include <map>
#include <string>

namespace Quorvel::Utils {

// Its listeners hear the fetch after the boot scene that holds it is gone.
void GameInitialManager::OnCreate() { engine::KeepAcrossScenes(&Object()); }

// The handlers capture a bare `this` while the events are static and outlive the object, so the
// tokens must be kept for OnDisable to take them off.
void GameInitialManager::OnEnable() {
  fetchToken_ = FirebaseManager::onRemoteConfigFetchComplete.Add([this](bool r) { OnRemoteConfigFetchComplete(r); });
  finishToken_ =
      FirebaseManager::onCheckFirebaseDependencyFinish.Add([this](bool r) { CheckFirebaseDependencyFinish(r); });
}

void GameInitialManager::OnDisable() {
  FirebaseManager::onRemoteConfigFetchComplete.Remove(fetchToken_);
  FirebaseManager::onCheckFirebaseDependencyFinish.Remove(finishToken_);
  fetchToken_ = finishToken_ = {};
}

void GameInitialManager::OnStart() {
  // The dispatcher exists and is registered before any worker thread needs it.
  DoOnMainThread::Instance();
  // Without a FirebaseManager instance this step is skipped and the rest of the boot goes on.
  if (FirebaseManager* firebase = FirebaseManager::instance()) firebase->Init();
  if (engine::SceneObject* console = gmCommand.Get()) console->SetActive(isShowGM);
  AppsFlyerService::Instance()->Init(appsflyer_dev_key, appsflyer_ios_itune_app_id);
}

// On false no defaults are set.
void GameInitialManager::CheckFirebaseDependencyFinish(bool result) {
  if (result) SetDefaultValueForRemoteConfig();
}

void GameInitialManager::SetDefaultValueForRemoteConfig() {
  Development::Log("GameInitialManager->SetDefaultValueForRemoteConfig", LogLevel::Warning);
  // Each value's type pairs with the typed read in OnRemoteConfigFetchComplete: text with
  // StringValue, the 64-bit 1 with LongValue, 2.0 with DoubleValue. Change both places together.
  const std::map<std::string, platform::services::ConfigScalar> defaults{
      {kTestValueKey, std::string("default value")},
      {kMaxGamesKey, std::int64_t{1}},
      {kDelayKey, 2.0},
      {kNotSetUpKey, std::string("not setup variable")},
  };
  platform::services::OnlineServices::Get().GetRemoteConfig().SetDefaults(defaults);
}

void GameInitialManager::OnRemoteConfigFetchComplete(bool result) {
  Development::Log(std::string("GameInitialManager->OnRemoteConfigFetchComplete:") + (result ? "True" : "False"),
                   LogLevel::Warning);
  // The values are read after a failed fetch too; `result` only changes the log line above.
  const platform::services::RemoteConfig& config = platform::services::OnlineServices::Get().GetRemoteConfig();
  const std::string testValue = config.GetValue(kTestValueKey).StringValue();
  // Kept at 64 bits, unlike FirebaseManager::GetIntValueRemoteConfig, which narrows to 32.
  const std::int64_t maxGames = config.GetValue(kMaxGamesKey).LongValue();
  const double delay = config.GetValue(kDelayKey).DoubleValue();
  const std::string notSetUp = config.GetValue(kNotSetUpKey).StringValue();
  Development::Log("Get Remote Config ==>" + testValue + "," + std::to_string(maxGames) + "," +
                       engine::ShortestText(delay, engine::ShortestLayout::General) + "," + notSetUp,
                   LogLevel::Warning);
}

void GameInitialManager::ShowLog(const std::string& log) {
  Development::Log("GameInitialManager->" + log, LogLevel::Warning);
}

}  // namespace Quorvel::Utils
