#include "game/game_controller.h"
#include "game/game_enums.h"
#include "game_scene_rig.h"
#include "ui/widget.h"

#include <gtest/gtest.h>

namespace {

using gametest::GameScene;

// A run that ends on its first pitch: the title starts it, the ball goes by.
void LoseRun(GameScene& scene) {
  ASSERT_TRUE(scene.PlayUntil(GameState::BallInFlight));
  // The tutorial holds the first pitch at the bat: swing at it, then let the next one pass.
  ASSERT_TRUE(scene.SwingAtNextBall());
  scene.Play(0.2);
  ASSERT_TRUE(scene.LetBallPass());
  ASSERT_TRUE(scene.PlayUntil(GameState::Gameover));
  scene.Play(1.0);  // the dialog is up
}

void LoseFirstRun(GameScene& scene) {
  ASSERT_EQ(GameScene::State(), GameState::TitleScreen);
  scene.TapOn("tap area");
  LoseRun(scene);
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

// Taps the title takes after a game over: the run starts from its tap area (or from the space
// bar, which the window turns into a press where the pointer rests), the shop from its button.
TEST(GameOver, AfterTheDialogClosesTheTitleTakesEveryTap) {
  struct Case {
    const char* what;
    GameState after;
  };
  for (const Case c : {Case{"space bar", GameState::Transition}, Case{"shop button", GameState::ShopBat}}) {
    SCOPED_TRACE(c.what);
    GameScene scene;
    ASSERT_TRUE(scene.Loaded());
    LoseFirstRun(scene);
    scene.TapOn("restart", 1.0);
    ASSERT_EQ(GameScene::State(), GameState::TitleScreen);
    if (c.after == GameState::ShopBat) {
      scene.TapOn("shop button");
    } else {
      scene.SpaceBar();
      scene.Play(0.1);
    }
    EXPECT_EQ(GameScene::State(), c.after);
  }
}

// The closed dialog's "+35 COINS" stays where it was, invisible: a tap there is the title's.
TEST(GameOver, TheClosedDialogsVideoButtonPlaysNoVideoOnTheTitle) {
  GameScene::Options options;
  options.adProfile = GameScene::AdsThatAlwaysFill();
  GameScene scene(options);
  ASSERT_TRUE(scene.Loaded());
  LoseFirstRun(scene);
  engine::SceneObject* video = scene.Object("video for coins");
  ASSERT_NE(video, nullptr);
  ASSERT_TRUE(video->ActiveInHierarchy()) << "a rewarded video should be ready, so the button shows";
  const glm::vec2 where = scene.PointOf("video for coins");
  scene.TapOn("restart", 1.0);
  ASSERT_EQ(GameScene::State(), GameState::TitleScreen);
  const std::size_t shown = scene.World().LogCount("- AMC - Start showing the IncentivizedAd");
  const int coins = GameScene::Game().coins;
  scene.World().Tap(where);
  scene.Play(1.0);
  EXPECT_EQ(scene.World().LogCount("- AMC - Start showing the IncentivizedAd"), shown);
  EXPECT_EQ(GameScene::Game().coins, coins);
  EXPECT_NE(GameScene::State(), GameState::TitleScreen) << "the tap should have started a run";
}

// PLAY AGAIN does what it says: the next run starts at once, from a score of 0, and the
// dialog is gone; MENU is the way to the title.
TEST(GameOver, PlayAgainStartsTheNextRunAtOnce) {
  GameScene scene;
  ASSERT_TRUE(scene.Loaded());
  LoseFirstRun(scene);
  scene.TapOn("play again", 0.1);
  EXPECT_EQ(GameScene::State(), GameState::Transition);
  EXPECT_EQ(GameScene::Game().getScore(), 0);
  ASSERT_TRUE(scene.PlayUntil(GameState::BallInFlight, 5.0));
  const ui::Widget* dim = scene.Get<ui::Widget>("dim", scene.Object("game over"));
  ASSERT_NE(dim, nullptr);
  EXPECT_LT(dim->FinalAlpha(), 0.001f);
  // The new run plays on to its own game over, and its dialog opens again.
  LoseRun(scene);
  EXPECT_GT(dim->FinalAlpha(), 0.5f);
}

}  // namespace
