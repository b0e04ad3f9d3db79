// The online services as the program starts them: the boot scene holds the start-up components,
// which outlive it; the start-up lines come in their order; analytics.jsonl in the data folder
// gets the start's events; the start count rises by one with every start of the same install.

#include "engine/engine.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "engine/testing/temp_folder.h"
#include "game/game_controller.h"
#include "game_scene_rig.h"
#include "platform/online_services.h"
#include "screens/initialization.h"
#include "services/apps_flyer_service.h"
#include "services/firebase_manager.h"
#include "services/game_initial_manager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using gametest::GameScene;
using Quorvel::Utils::FirebaseManager;
using Quorvel::Utils::GameInitialManager;
namespace svc = platform::services;

// Every line of analytics.jsonl, parsed.
std::vector<nlohmann::json> AnalyticsLines(const std::filesystem::path& dataDir) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(dataDir / "analytics.jsonl");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) lines.push_back(nlohmann::json::parse(line, nullptr, false));
  }
  return lines;
}

// One start of the program on `dataDir`, from the boot scene to the game's title with the
// first fetch done; answers the run's log lines.
struct BootRun {
  explicit BootRun(const std::filesystem::path& dataDir) {
    svc::OnlineServices::Reset();  // the SDK of this start, on this data folder
    Initialization::Inited() = false;
    GameScene::Options options;
    options.scene = "boot";
    options.dataPath = dataDir;
    scene.emplace(options);
  }
  ~BootRun() {
    svc::OnlineServices::Get().Drain();
    scene.reset();
    svc::OnlineServices::Reset();
  }
  bool PlayToTheTitle() {
    return scene->World().RunUntil(
        [this] {
          return GameController::GetInstance() != nullptr &&
                 scene->World().Logs().CountContaining("Get Remote Config ==>") > 0;
        },
        10.0);
  }
  std::optional<GameScene> scene;
};

TEST(OnlineServicesBoot, TheBootSceneStartsTheServicesInOrderAndTheyOutliveIt) {
  engine::testing::TempFolder data;
  BootRun run(data.Path());
  ASSERT_TRUE(run.scene->Loaded());
  ASSERT_TRUE(run.PlayToTheTitle());
  run.scene->Play(1.0);
  EXPECT_EQ(engine::SceneManager::ActiveScene().Name(), "game");
  // Both start-up components are the boot scene's, kept across the load of the game.
  EXPECT_TRUE(FirebaseManager::IsInstanceValid());
  // Found, not made anew: the lookup of a lost one would create "[@GameInitialManager]".
  EXPECT_EQ(GameInitialManager::Instance()->Object().Name(), "GameInitialManager");
  EXPECT_EQ(engine::Engine::Get().FindAll<FirebaseManager>(true).size(), 1u);
  EXPECT_EQ(engine::Engine::Get().FindAll<GameInitialManager>(true).size(), 1u);
  ASSERT_TRUE(Quorvel::Utils::AppsFlyerService::IsInstanceValid());
  EXPECT_TRUE(Quorvel::Utils::AppsFlyerService::Instance()->IsInitAppFlyerSuccess);

  const std::vector<std::string> inOrder = {
      "Quorvel InitializeFirebase",
      "Enabling FIREBASE ANALYTIC.",
      "Firebase Messaging Initialized",
      "RemoteConfig Fetching data...",
      "RemoteConfig configured and ready!",
      "GameInitialManager->SetDefaultValueForRemoteConfig",
      "Firebase RemoteConfig Fetch completed successfully!, Developer to do with Firebase Remote Config Here",
      "GameInitialManager->OnRemoteConfigFetchComplete:True",
  };
  const auto entries = run.scene->World().Logs().Entries();
  std::size_t at = 0;
  for (const std::string& text : inOrder) {
    std::size_t found = at;
    while (found < entries.size() && entries[found].text != text) found++;
    ASSERT_LT(found, entries.size()) << "missing or out of order: " << text;
    EXPECT_EQ(run.scene->World().LogCount(text), 1u) << text;
    at = found + 1;
  }
  // Headless the check finishes inside its request, so attribution starts after the worker's
  // lines; always before the main thread's.
  const auto index = [&](std::string_view text) {
    for (std::size_t i = 0; i < entries.size(); i++) {
      if (entries[i].text == text) return static_cast<long>(i);
    }
    return -1L;
  };
  const long attribution = index("AppsFlyerService->Init: starting the attribution service");
  EXPECT_GE(attribution, 0);
  EXPECT_LT(attribution, index("GameInitialManager->SetDefaultValueForRemoteConfig"));
  EXPECT_EQ(run.scene->World().Logs().CountContaining("Get Remote Config ==>"), 1u);
  EXPECT_EQ(engine::Prefs::GetInt(FirebaseManager::qvlSession), 1);

  svc::OnlineServices::Get().Drain();
  std::vector<std::string> names;
  for (const nlohmann::json& line : AnalyticsLines(data.Path())) {
    ASSERT_TRUE(line.is_object());
    names.push_back(line.value("name", ""));
  }
  for (const char* name : {"fb_analytics_initialize", "qvl_open_session", "af_open_session"}) {
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
  }
}

TEST(OnlineServicesBoot, TheStartCountIsOneOnAFreshInstallAndFiveOnTheFifthStart) {
  engine::testing::TempFolder data;
  for (int start = 1; start <= 5; start++) {
    SCOPED_TRACE("start " + std::to_string(start));
    BootRun run(data.Path());
    ASSERT_TRUE(run.PlayToTheTitle());
    EXPECT_EQ(engine::Prefs::GetInt(FirebaseManager::qvlSession), start);
  }
  // Each start set the user property to its own count, as decimal text.
  std::vector<std::string> counts;
  for (const nlohmann::json& line : AnalyticsLines(data.Path())) {
    if (line.value("kind", "") == "user_property" && line.value("name", "") == "qvl_open_session") {
      counts.push_back(line["parameters"].value("value", ""));
    }
  }
  EXPECT_EQ(counts, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

}  // namespace
