#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "game/game_controller.h"
#include "game/game_enums.h"
#include "game_scene_rig.h"
#include "screens/initialization.h"
#include "screens/scene_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gametest::GameScene;

TEST(BootScene, LoadsTheGameBehindTheCurtainAndLiftsItOnTheTitle) {
  Initialization::Inited() = false;
  std::vector<std::string> finished;
  auto token = SceneLoader::OnFinishedLoadScene().Add([&](const std::string& name) { finished.push_back(name); });
  GameScene::Options options;
  options.scene = "boot";
  GameScene scene(options);
  ASSERT_TRUE(scene.Loaded());
  EXPECT_TRUE(Initialization::Inited());
  EXPECT_EQ(engine::Screen::StatusBar(), engine::StatusBarMode::Hidden);
  ASSERT_NE(SceneLoader::Instance(), nullptr);
  engine::SceneObject* curtain = SceneLoader::Instance()->go_loading.Get();
  ASSERT_NE(curtain, nullptr);
  // Down from the first frame: the season's content (from the shipped folder, at once headless)
  // and then the game load behind it.
  EXPECT_TRUE(curtain->ActiveSelf());

  ASSERT_TRUE(scene.World().RunUntil([] { return GameController::GetInstance() != nullptr; }, 2.0));
  EXPECT_EQ(engine::SceneManager::ActiveScene().Name(), "game");
  EXPECT_TRUE(curtain->ActiveSelf());  // still covering the first frames of the game
  scene.Play(1.0);
  EXPECT_FALSE(curtain->ActiveSelf());
  EXPECT_EQ(finished, std::vector<std::string>{"game"});
  EXPECT_EQ(GameScene::State(), GameState::TitleScreen);
  // With the curtain lifted the title takes the tap.
  scene.TapOn("tap area");
  EXPECT_EQ(GameScene::State(), GameState::Transition);
  SceneLoader::OnFinishedLoadScene().Remove(token);
}

}  // namespace
