#include <gtest/gtest.h>

#include "game/game_controller.h"
#include "game/game_enums.h"
#include "game_scene_rig.h"

namespace {

using gametest::GameScene;

// A run that ends on its first pitch: the title starts it, the ball goes by.
void LoseFirstRun(GameScene& scene) {
  ASSERT_EQ(GameScene::State(), GameState::TitleScreen);
  scene.TapOn("tap area");
  ASSERT_TRUE(scene.PlayUntil(GameState::BallInFlight));
  // The tutorial holds the first pitch at the bat: swing at it, then let the next one pass.
  ASSERT_TRUE(scene.SwingAtNextBall());
  scene.Play(0.2);
  ASSERT_TRUE(scene.LetBallPass());
  ASSERT_TRUE(scene.PlayUntil(GameState::Gameover));
  scene.Play(1.0);  // the dialog is up
}

TEST(GameOver, AfterTheDialogClosesTheTitleTakesItsTapsAgain) {
  GameScene scene;
  ASSERT_TRUE(scene.Loaded());
  LoseFirstRun(scene);
  scene.TapOn("restart", 1.0);
  ASSERT_EQ(GameScene::State(), GameState::TitleScreen);
  scene.TapOn("tap area");
  EXPECT_EQ(GameScene::State(), GameState::Transition);
}

}  // namespace
