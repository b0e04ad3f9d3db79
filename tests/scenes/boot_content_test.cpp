// The season's content through the real boot scene: a fresh start downloads the bundles the
// build made from a loopback server with its progress on the curtain, and the title and field
// show them; the second start makes no request; a server that is down or a bad table leave the
// game playing its own look after one warning.

#include "engine/application.h"
#include "engine/log.h"
#include "engine/testing/env_override.h"
#include "engine/testing/temp_folder.h"
#include "engine/transform.h"
#include "game/game_controller.h"
#include "game_scene_rig.h"
#include "screens/scene_loader.h"
#include "screens/season_content.h"
#include "support/loopback_server.h"
#include "ui/label.h"
#include "ui/progress_bar.h"
#include "ui/sprite.h"
#include "ui/texture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using gametest::GameScene;

// Serves the build's season folder at "/dlc", counting requests.
class SeasonServer : public testsupport::LoopbackServer {
 public:
  explicit SeasonServer(const std::filesystem::path& folder) { ServeFolder("/dlc", folder); }
  void Gate(const std::string& path) { SetMode(path, Mode::Gated); }
  void Replace(const std::string& path, std::string body) { Put(path, std::move(body)); }
  std::string Base() const { return Url("/dlc"); }
};

// DLC_BASE_URL through its environment variable, for one test.
class BaseURL {
 public:
  explicit BaseURL(const std::string& url) { setenv(kName, url.c_str(), 1); }
  ~BaseURL() { unsetenv(kName); }

 private:
  static constexpr const char* kName = "SLUGGER_DLC_BASE_URL";
};

std::filesystem::path SeasonFolder() { return std::filesystem::path(SLUGGER_STREAMING_DIR) / "dlc"; }

GameScene::Options Boot(const std::filesystem::path& data, bool synchronous) {
  GameScene::Options options;
  options.scene = "boot";
  options.dataPath = data;
  options.contentSynchronous = synchronous;
  return options;
}

// Steps frames until `done`, with a wall-clock cap: downloads run on workers.
bool StepUntil(GameScene& scene, const std::function<bool()>& done) {
  const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > cap) return false;
    scene.World().Step();
    std::this_thread::yield();
  }
  return true;
}

bool OnTitle(GameScene& scene) {
  return StepUntil(scene,
                   [] {
                     return GameController::GetInstance() != nullptr && SceneLoader::Instance() != nullptr &&
                            !SceneLoader::Instance()->go_loading->ActiveSelf();
                   }) &&
         GameScene::State() == GameState::TitleScreen;
}

// Every warning but the online services' start-up, which logs its steps as warnings.
std::size_t SeasonWarnings(GameScene& scene) {
  std::size_t count = 0;
  for (const auto& entry : scene.World().Logs().Entries()) {
    const bool startUp = entry.text.starts_with("GameInitialManager") || entry.text.starts_with("Get Remote Config");
    if (entry.level == engine::LogLevel::Warning && !startUp) ++count;
  }
  return count;
}

TEST(BootContent, AFreshStartDownloadsTheSeasonOnTheCurtainAndTheSecondMakesNoRequest) {
  ASSERT_TRUE(std::filesystem::exists(SeasonFolder() / "table.assetbundle")) << "the build makes the season's bundles";
  SeasonServer server(SeasonFolder());
  // The second of the three holds half its body back: the curtain shows where it is.
  server.Gate("/dlc/season/field.assetbundle");
  const BaseURL base(server.Base());
  engine::testing::TempFolder data("slugger-boot-content");
  {
    GameScene scene(Boot(data.Path(), false));
    ASSERT_TRUE(scene.Loaded());
    // The curtain is kept across scenes, so it is looked up from its loader.
    ASSERT_NE(SceneLoader::Instance(), nullptr);
    engine::Transform* found = SceneLoader::Instance()->go_loading->GetTransform().Find("download");
    ASSERT_NE(found, nullptr);
    engine::SceneObject* download = &found->Object();
    ui::Label* caption = download->GetComponentInChildren<ui::Label>(true);
    ASSERT_NE(caption, nullptr);
    ASSERT_TRUE(StepUntil(scene, [&] {
      return caption->Text().starts_with("Downloading 2 of 3 \u2014 ") &&
             caption->Text() != "Downloading 2 of 3 \u2014 0%";
    })) << caption->Text();
    EXPECT_TRUE(download->ActiveInHierarchy());
    EXPECT_TRUE(SceneLoader::Instance()->go_loading->ActiveSelf());
    EXPECT_EQ(GameController::GetInstance(), nullptr);  // the game waits for its content
    const float value = download->GetComponent<ui::ProgressBar>()->Value();
    EXPECT_GT(value, 1.0f / 3.0f);
    EXPECT_LT(value, 2.0f / 3.0f);

    server.Open();
    ASSERT_TRUE(OnTitle(scene));
    EXPECT_EQ(server.Total(), 4);  // the table and three bundles
    EXPECT_TRUE(scene.World().Logged("Season: the season's content is ready (3 bundles)"));
    EXPECT_EQ(SeasonWarnings(scene), 0u);
    // What the player sees: the banner on the title, the sign on the wall, the season's grass.
    engine::SceneObject* banner = scene.Object("season banner", scene.Object("title"));
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->ActiveInHierarchy());
    ASSERT_NE(banner->GetComponent<ui::Texture>()->Image(), nullptr);
    EXPECT_EQ(banner->GetComponent<ui::Texture>()->Image()->width, 900);
    EXPECT_EQ(scene.Get<ui::Label>("text", banner)->Text(), "SUMMER SERIES");
    EXPECT_NE(scene.Object("season sign"), nullptr);
    const engine::Color grass = scene.Get<ui::Sprite>("field")->Color();
    EXPECT_NEAR(grass.g, 0x9D / 255.0f, 1e-3f);
  }
  {
    GameScene again(Boot(data.Path(), false));
    ASSERT_TRUE(OnTitle(again));
    EXPECT_EQ(server.Total(), 4);
    EXPECT_NE(again.Object("season banner"), nullptr);
  }
}

TEST(BootContent, WithoutTheContentTheGamePlaysOnAfterOneWarning) {
  struct Case {
    std::string what;
    std::string table;  // served instead of the table; empty: no server at all
  };
  for (const Case& c : {Case{"server down", ""}, Case{"not a bundle", "this is not a zip"},
                        Case{"no table", "\x50\x4b\x05\x06" + std::string(18, '\0')}}) {
    std::unique_ptr<SeasonServer> server;
    std::string url = "http://127.0.0.1:9/dlc";  // the discard port: nothing answers
    if (!c.table.empty()) {
      server = std::make_unique<SeasonServer>(SeasonFolder());
      server->Replace("/dlc/table.assetbundle", c.table);
      url = server->Base();
    }
    const BaseURL base(url);
    engine::testing::TempFolder data("slugger-boot-content");
    GameScene scene(Boot(data.Path(), true));
    ASSERT_TRUE(OnTitle(scene)) << c.what;
    EXPECT_EQ(SeasonWarnings(scene), 1u) << c.what;
    EXPECT_EQ(scene.World().Logs().CountContaining("Season: playing without the season's content: the table: "), 1u)
        << c.what;
    EXPECT_EQ(scene.Object("season banner"), nullptr) << c.what;
    EXPECT_EQ(scene.Get<ui::Sprite>("field")->Color(), (engine::Color{0.180f, 0.545f, 0.341f, 1.0f})) << c.what;
    // The title takes its tap: a run starts.
    scene.TapOn("tap area");
    EXPECT_EQ(GameScene::State(), GameState::Transition) << c.what;
  }
}

TEST(BootContent, ABundleThatFailsLeavesWhatCameBeforeItAndOneWarning) {
  SeasonServer server(SeasonFolder());
  server.Replace("/dlc/season/field.assetbundle", "not the bundle the table lists");
  const BaseURL base(server.Base());
  engine::testing::TempFolder data("slugger-boot-content");
  GameScene scene(Boot(data.Path(), true));
  ASSERT_TRUE(OnTitle(scene));
  EXPECT_EQ(SeasonWarnings(scene), 1u);
  EXPECT_EQ(scene.World().Logs().CountContaining("Season: playing without the rest of the season's content: " +
                                                 server.Base() + "/season/field.assetbundle: "),
            1u);
  // The banner came first and shows; the field keeps the game's own grass; the sign never came.
  EXPECT_NE(scene.Object("season banner"), nullptr);
  EXPECT_EQ(scene.Get<ui::Sprite>("field")->Color(), (engine::Color{0.180f, 0.545f, 0.341f, 1.0f}));
  EXPECT_EQ(scene.Object("season sign"), nullptr);
}

TEST(BootContent, ABadSettingIsOneWarningToo) {
  struct Case {
    const char* variable;
    const char* value;
    std::string warning;
  };
  for (const Case& c :
       {Case{"SLUGGER_DLC_BASE_URL", "ftp://elsewhere.example/dlc", "DLC_BASE_URL must be an http, https or file URL"},
        Case{"SLUGGER_DLC_BASE_URL", "/etc", "DLC_BASE_URL must be an http, https or file URL"},
        Case{"SLUGGER_DLC_TABLE_VERSION", "-1", "DLC_TABLE_VERSION must be a whole number from 0, not \"-1\""},
        Case{"SLUGGER_DLC_TABLE_VERSION", "1.5", "DLC_TABLE_VERSION must be a whole number from 0, not \"1.5\""},
        Case{"SLUGGER_DLC_TABLE_VERSION", "99999999999", "DLC_TABLE_VERSION must be a whole number from 0"}}) {
    const engine::testing::EnvOverride setting(c.variable, c.value);
    engine::testing::TempFolder data("slugger-boot-content");
    GameScene scene(Boot(data.Path(), true));
    ASSERT_TRUE(OnTitle(scene)) << c.value;
    EXPECT_EQ(SeasonWarnings(scene), 1u) << c.value;
    EXPECT_EQ(scene.World().Logs().CountContaining("Season: playing without the season's content: " + c.warning), 1u)
        << c.value;
    EXPECT_EQ(scene.Object("season banner"), nullptr) << c.value;
  }
}

TEST(BootContent, TheShippedFolderIsTheDefault) {
  engine::testing::TempFolder data("slugger-boot-content");
  GameScene scene(Boot(data.Path(), true));
  ASSERT_TRUE(OnTitle(scene));
  EXPECT_EQ(SeasonWarnings(scene), 0u);
  EXPECT_NE(scene.Object("season banner"), nullptr);
}

TEST(SeasonCaption, CountsTheBundleAtHandAndItsPercent) {
  struct Case {
    int total, remaining;
    float progress;
    std::string caption;
  };
  for (const Case& c :
       {Case{3, 3, 0.0f, "Downloading 1 of 3 \u2014 0%"}, Case{3, 2, 0.456f, "Downloading 2 of 3 \u2014 45%"},
        Case{3, 1, 1.0f, "Downloading 3 of 3 \u2014 100%"}, Case{3, 0, 1.0f, "Downloading 3 of 3 \u2014 100%"},
        Case{1, 1, 2.0f, "Downloading 1 of 1 \u2014 100%"}, Case{2, 2, -1.0f, "Downloading 1 of 2 \u2014 0%"}}) {
    EXPECT_EQ(SeasonContent::DownloadCaption(c.total, c.remaining, c.progress), c.caption);
  }
}

}  // namespace
