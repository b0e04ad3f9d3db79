#include "engine/application.h"
#include "engine/input.h"
#include "engine/time.h"
#include "game/ball_controller.h"
#include "game/game_controller.h"
#include "game/game_enums.h"
#include "game_scene_rig.h"

#include <gtest/gtest.h>

namespace {

using gametest::GameScene;

bool DialogUp(GameScene& scene) {
  engine::SceneObject* dialog = scene.World().Find("quit");
  return dialog != nullptr && dialog->ActiveInHierarchy();
}

// From the title into a run, past the tutorial's pitch, with the next ball coming.
void StartRun(GameScene& scene) {
  ASSERT_TRUE(scene.Loaded());
  scene.TapOn("tap area");
  ASSERT_TRUE(scene.PlayUntil(GameState::BallInFlight));
  ASSERT_TRUE(scene.SwingAtNextBall());
  scene.Play(1.0);  // the struck ball flies off and the next is launched
  ASSERT_TRUE(scene.World().RunUntil(
      [] {
        GameController* game = GameController::GetInstance();
        return game->state == GameState::BallInFlight && game->currentBall() != nullptr &&
               game->currentBall()->y > 0.1f;
      },
      10.0));
}

TEST(QuitDialog, EscapeInARunAsksAndFreezesTheGameUntilNoOrEscapeAgain) {
  GameScene scene;
  StartRun(scene);
  EXPECT_TRUE(engine::Application::EscapeHandledByGame());  // the window leaves Escape to the game
  const float scale = engine::Time::TimeScale();            // the hit's slow motion may still be easing
  scene.World().PressKey(engine::Key::Escape);
  scene.Play(0.1);
  ASSERT_TRUE(DialogUp(scene));
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  const float y = GameScene::Game().currentBall()->y;
  scene.Play(5.0);  // long enough for the ball to pass the bat, were the game running
  EXPECT_EQ(GameScene::Game().currentBall()->y, y);
  EXPECT_EQ(GameScene::State(), GameState::BallInFlight);

  // "no": the dialog goes, the tap is no swing, and the ball comes on.
  scene.TapOn("no", 0.0, scene.World().Find("quit"));
  scene.World().Step();
  EXPECT_FALSE(DialogUp(scene));
  EXPECT_EQ(GameScene::State(), GameState::BallInFlight);
  EXPECT_EQ(engine::Time::TimeScale(), scale);
  scene.Play(0.1);
  EXPECT_GT(GameScene::Game().currentBall()->y, y);

  // Escape again closes it as well; the run goes on and the program keeps running.
  scene.World().PressKey(engine::Key::Escape);
  scene.Play(0.1);
  ASSERT_TRUE(DialogUp(scene));
  scene.World().PressKey(engine::Key::Escape);
  scene.Play(0.1);
  EXPECT_FALSE(DialogUp(scene));
  EXPECT_GT(engine::Time::TimeScale(), 0.0f);
  EXPECT_FALSE(engine::Application::QuitRequested());
  EXPECT_TRUE(scene.SwingAtNextBall());
}

TEST(QuitDialog, YesAsksTheEngineToQuit) {
  GameScene scene;
  StartRun(scene);
  scene.World().PressKey(engine::Key::Escape);
  scene.Play(0.1);
  ASSERT_TRUE(DialogUp(scene));
  EXPECT_FALSE(engine::Application::QuitRequested());
  scene.World().Tap(scene.PointOf("yes", scene.World().Find("quit")));
  scene.World().Step();
  EXPECT_TRUE(engine::Application::QuitRequested());
  EXPECT_TRUE(scene.World().Logged("Quit: confirmed during a run"));
}

TEST(QuitDialog, OnTheTitleEscapeQuitsAtOnce) {
  GameScene scene;
  ASSERT_TRUE(scene.Loaded());
  scene.Play(0.5);
  scene.World().PressKey(engine::Key::Escape);
  scene.World().Step();
  EXPECT_FALSE(DialogUp(scene));
  EXPECT_TRUE(engine::Application::QuitRequested());
}

}  // namespace
