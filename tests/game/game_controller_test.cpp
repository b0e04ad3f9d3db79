/*
 * Plays the game through its controller: start-up, requests, runs with misses, continues and
 * bosses, reward videos, and a replay under a fixed seed. Options such as the saved stage, dev
 * mode or seed are set before the rig is built, because the controller takes them up as it starts.
 * Tests then act through requests, taps and the rig's hit and miss helpers, let time pass, and
 * compare the controller's state with the HUD, the save data and the log. Many waits come in pairs
 * that bracket a delay, one ending just before it and one just after.
 */
#include "game/game_controller.h"

#include "engine/log.h"
#include "foundation/xml_io.h"
#include "game_rig.h"
#include "platform/local_notifications.h"
#include "platform/save_store.h"
#include "progression/game_save.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game_testing::atStage;
using game_testing::GameRig;
using game_testing::GameRigOptions;

TEST(GameControllerStartUp, OpensTheTitleScreenAtTheSavedStageWithTheSavedBatAndCoins) {
  GameRigOptions options = atStage(3);
  options.save = [](GameData& data) {
    data.stage = 3;
    data.coins = 42;
    data.selectedBat = "b2";
  };
  GameRig rig(options);
  EXPECT_EQ(GameController::GetInstance(), rig.game);
  EXPECT_EQ(rig.game->state, GameState::TitleScreen);
  EXPECT_TRUE(rig.world.Logged("Change State To: TitleScreen"));
  EXPECT_EQ(rig.game->stage(), 3);
  // Stages count from 0 in the code and from 1 on screen.
  EXPECT_EQ(rig.text(rig.view->l_stage), "STAGE 4");
  EXPECT_EQ(rig.game->coins, 42);
  EXPECT_EQ(rig.bat->ID, "b2");
  EXPECT_EQ(rig.bat->batProfile.batHitAreas.size(), 5u);
  EXPECT_TRUE(rig.world.Logged("setBat b2"));
  EXPECT_TRUE(rig.titleScreen());
  EXPECT_EQ(rig.game->continueLeft(), 2);
  EXPECT_FALSE(rig.game->stages().empty());
  EXPECT_TRUE(engine::Application::FullScreen());
  EXPECT_EQ(engine::Application::TargetFrameRate(), 60);

  // A second controller only logs the error. The first one stays the instance.
  engine::CreateObject("second")->AddComponent<GameController>();
  EXPECT_TRUE(rig.world.Logged("Should only have 1 GameController."));
  EXPECT_EQ(GameController::GetInstance(), rig.game);
}

TEST(GameControllerStartUp, SchedulesTheReturnRemindersOncePerSave) {
  // Lives outside both blocks, so the second start reads the save left by the first. Each block
  // destroys its rig before the next one is built.
  engine::testing::TempFolder data;
  GameRigOptions options;
  options.world.dataPath = data.Path();
  {
    GameRig rig(options);
    const auto scheduled = platform::LocalNotifications::Scheduled();
    ASSERT_EQ(scheduled.size(), 4u);
    const char* texts[] = {"FREE powerful bat! Limited time only!", "Free weapon drawing, try your luck!",
                           "One-time FREE bat, grab it now!", "Draw a free weapon now before it is gone!"};
    // The first reminder comes after a day and the others at six-hour steps. The exact comparison
    // below works because the simulated clock has not moved since they were scheduled.
    const int hours[] = {24, 30, 36, 42};
    for (std::size_t i = 0; i < 4; i++) {
      EXPECT_EQ(scheduled[i].text, texts[i]);
      EXPECT_EQ(scheduled[i].title, "");
      EXPECT_EQ(scheduled[i].data, std::nullopt);
      EXPECT_EQ(scheduled[i].fireTime - engine::Clock::Now(), std::chrono::hours(hours[i]));
    }
    EXPECT_TRUE(GameSave::CurrentGameData().dirty);
    EXPECT_TRUE(rig.world.Logged("setInitialNotifications"));
  }
  {
    GameRig rig(options);
    // The message is logged on this start too, so it does not prove that reminders were scheduled.
    // The count of four does.
    EXPECT_TRUE(rig.world.Logged("setInitialNotifications"));
    EXPECT_TRUE(GameSave::CurrentGameData().dirty);
    EXPECT_EQ(platform::LocalNotifications::Scheduled().size(), 4u) << "the first start's reminders, not new ones";
  }
}

TEST(GameControllerRequests, AreGrantedOnlyInTheirStatesAndChangeNothingWhenRefused) {
  GameRig rig;
  // On the title screen these three requests have nothing to act on. The refused continue must not
  // use up one of the two.
  EXPECT_FALSE(rig.game->requestTitleScreen());
  EXPECT_FALSE(rig.game->requestContinue());
  EXPECT_FALSE(rig.game->enterGameOver());
  EXPECT_EQ(rig.game->continueLeft(), 2);
  EXPECT_TRUE(rig.game->requestBatShop());
  EXPECT_EQ(rig.game->state, GameState::ShopBat);
  EXPECT_FALSE(rig.game->requestStartGame());
  EXPECT_FALSE(rig.game->requestBatShop());
  EXPECT_TRUE(rig.game->requestTitleScreen());
  EXPECT_EQ(rig.game->state, GameState::TitleScreen);

  // A swing with no ball in flight is logged and leaves the state as it was.
  rig.game->bat();
  EXPECT_TRUE(rig.world.Logged("Ball is not in flight"));
  EXPECT_EQ(rig.game->state, GameState::TitleScreen);
}

TEST(GameControllerRun, FirstPitchOfStageZeroWaitsBeforeTheSweetSpotUntilTheTap) {
  GameRig rig;
  ASSERT_TRUE(rig.game->requestStartGame());
  EXPECT_EQ(rig.game->state, GameState::Transition);
  rig.world.RunFor(0.65);
  EXPECT_EQ(rig.game->state, GameState::Transition) << "a run's first pitch comes 0.7 s after the start";
  rig.world.RunFor(0.1);
  EXPECT_EQ(rig.game->state, GameState::BallInFlight);
  ASSERT_TRUE(rig.runUntilComing(1.0));
  EXPECT_TRUE(rig.gameStarted());
  EXPECT_EQ(rig.game->wave(), 0);
  // The tutorial stops the ball at y = 0.99, just short of the sweet spot, so that a new player's
  // first tap cannot miss. The 5 s wait below shows that the hold does not run out by itself.
  ASSERT_TRUE(rig.world.RunUntil([&] { return rig.ball()->pause; }, 10.0));
  EXPECT_FLOAT_EQ(rig.ball()->y, 0.99f);
  EXPECT_FLOAT_EQ(rig.ball()->x, 0.0f);
  EXPECT_TRUE(rig.view->tutorial->ActiveSelf());

  rig.world.RunFor(5.0);
  EXPECT_EQ(rig.game->state, GameState::BallInFlight);
  EXPECT_FLOAT_EQ(rig.ball()->y, 0.99f);

  // Keeps hold of this ball, because the checks after the hit are about it and not about whichever
  // ball the rig reports next.
  BallController* held = rig.ball();
  rig.world.Tap();
  // The tap takes effect when the next frame runs.
  rig.world.Step(1);
  EXPECT_FALSE(rig.view->tutorial->ActiveSelf());
  EXPECT_FALSE(held->pause);
  EXPECT_TRUE(rig.world.Logged("!!! Hit Area: PERFECT (0.99)"));
  EXPECT_EQ(held->flightStatus, FlightType::Output);
  // trunc(0.99 x 300) plus 10 for the first homerun of the streak.
  EXPECT_EQ(rig.game->getScore(), 297 + 10);
  EXPECT_EQ(rig.game->wave(), 1);
}

TEST(GameControllerRun, TwoContinuesThenGameOverAndTheCountIsBackForTheNextRun) {
  // Stage 1 avoids the tutorial hold of stage 0.
  GameRig rig(atStage(1));
  rig.game->requestStartGame();
  rig.hitNext();
  rig.hitNext();
  const int scoreBefore = rig.game->getScore();
  // Each round misses wave 2, accepts the offer and gets the same wave again. The third miss finds
  // no continue left and ends the run at once.
  for (int continues = 0; continues < 2; continues++) {
    rig.missNext();
    ASSERT_EQ(rig.game->state, GameState::AskForContinue);
    rig.world.RunFor(0.6);
    ASSERT_TRUE(rig.askForContinue());
    EXPECT_FALSE(rig.game->requestContinue()) << "the video decides";
    // The continue is used up when it is requested, before the video has closed: 2 becomes 1, then
    // 0.
    EXPECT_EQ(rig.game->continueLeft(), 1 - continues);
    ASSERT_TRUE(rig.runUntilComing(10.0)) << "the video closes and the missed pitch is replayed";
    EXPECT_FALSE(rig.askForContinue());
    EXPECT_EQ(rig.game->wave(), 2);
  }
  rig.missNext();
  EXPECT_EQ(rig.game->state, GameState::Gameover);
  // The count is refilled on entering the game over, not at the next start.
  EXPECT_EQ(rig.game->continueLeft(), 2);
  rig.world.RunFor(0.6);
  EXPECT_TRUE(rig.gameOverScreen());
  EXPECT_EQ(rig.game->getScore(), 0);
  EXPECT_EQ(rig.text(rig.view->l_score), std::to_string(scoreBefore))
      << "the HUD keeps the old score until the title screen";

  ASSERT_TRUE(rig.game->requestTitleScreen());
  EXPECT_EQ(rig.text(rig.view->l_score), "0");
  rig.runToMiss(2);
  EXPECT_EQ(rig.game->state, GameState::AskForContinue);
}

TEST(GameControllerRun, LeavingTheGameOverBeforeItsScreenOpensStartsCleanly) {
  GameRig rig(atStage(1));
  // A miss after a single hit ends the run without an offer, unlike the miss after two hits in the
  // other tests. That leads straight to the game over this test needs.
  rig.runToMiss(1);
  ASSERT_EQ(rig.game->state, GameState::Gameover);
  ASSERT_GT(rig.game->getScore(), 0);
  ASSERT_TRUE(rig.game->requestStartGame()) << "a restart within the 0.5 s before the screen";
  EXPECT_EQ(rig.game->getScore(), 0);
  EXPECT_EQ(rig.text(rig.view->l_score), "0");
  // Runs past the moment when the old game-over screen was due, to show that the restart cancelled
  // it.
  rig.world.RunFor(1.0);
  EXPECT_FALSE(rig.gameOverScreen()) << "no game-over screen over the new run";
  rig.hitNext();
  EXPECT_GT(rig.game->getScore(), 0);
}

TEST(GameControllerRun, AContinueWithoutAVideoIsCountedAndTheOfferStaysOpenUntilDeclined) {
  GameRig rig(atStage(1));
  rig.runToMiss(2);
  ASSERT_EQ(rig.game->state, GameState::AskForContinue);
  rig.world.RunFor(0.6);
  engine::DestroyNow(&rig.amc->Object());  // no mediation: no video can be shown
  EXPECT_FALSE(rig.game->requestContinue());
  EXPECT_TRUE(rig.world.Logged("Should not show continue btn if no ad is ready"));
  // The continue is spent even though no video could be shown.
  EXPECT_EQ(rig.game->continueLeft(), 1);
  rig.world.RunFor(2.0);
  EXPECT_EQ(rig.game->state, GameState::AskForContinue);
  // This is the player declining. Until then the offer stays open, as the 2 s wait shows.
  EXPECT_TRUE(rig.game->enterGameOver());
  EXPECT_EQ(rig.game->state, GameState::Gameover);
}

TEST(GameControllerRun, ContinueInABossWaveKeepsTheBossPoints) {
  GameRig rig(atStage(1));
  rig.game->requestStartGame();
  // Twelve hits clear waves 0 to 11, which makes wave 12 the boss wave.
  for (int i = 0; i < 12; i++) rig.hitNext();
  ASSERT_TRUE(rig.game->isBossWave());
  // The boss's first ball waits 2 s, the bat's demo, and 1.5 s more, in game time.
  rig.runForGameTime(3.4);
  EXPECT_EQ(rig.game->state, GameState::ThrowPhase);
  rig.runForGameTime(0.2);
  EXPECT_EQ(rig.game->state, GameState::BallInFlight);
  ASSERT_TRUE(rig.runUntilComing());
  EXPECT_TRUE(rig.bossShown());
  const Stage* stage = rig.game->getStage(1);
  EXPECT_EQ(rig.ball()->sprite->SpriteName(), stage->boss.ID);
  EXPECT_EQ(rig.text(rig.view->l_boss), stage->boss.name);
  const float full = stage->bossWaveSet.pointsToComplete;
  EXPECT_FLOAT_EQ(rig.game->bossPoints(), full);

  // Swinging at 0.6 means 0.4 before the sweet spot. The areas are stored from the outside in, so
  // this hit does the damage of the front one.
  rig.swingAt(1.0f - 0.4f);  // the outermost area
  const float outer = rig.bat->batProfile.batHitAreas.front().damage;
  EXPECT_TRUE(rig.world.Logged("Boss PT: " + xml::FloatText(outer, true)));
  EXPECT_FLOAT_EQ(rig.game->bossPoints(), full - outer);
  // The bar shows the share of points still left, so it starts full and shrinks with each hit.
  EXPECT_FLOAT_EQ(rig.bossProgress(), (full - outer) / full);
  rig.missNext();
  ASSERT_EQ(rig.game->state, GameState::AskForContinue);
  rig.world.RunFor(0.6);
  rig.game->requestContinue();
  ASSERT_TRUE(rig.runUntilComing(10.0));
  EXPECT_EQ(rig.game->wave(), 12);
  // The replayed boss wave goes on from the reduced points. Refilling them would cost the player
  // the hit already landed.
  EXPECT_FLOAT_EQ(rig.game->bossPoints(), full - outer);
  EXPECT_TRUE(rig.bossShown());
}

TEST(GameControllerRun, BeatingTheBossSavesTheNextStageAndReturnsToTheTitleWithTheScoreKept) {
  GameRig rig;
  rig.game->requestStartGame();
  for (int i = 0; i < 12; i++) rig.hitNext();
  EXPECT_FLOAT_EQ(rig.stageProgress(), 1.0f);
  int bossPitches = 0;
  std::uint64_t writes = 0;
  // The limit of 40 pitches ends the loop if the boss never falls, and the state check after it
  // then fails.
  while (rig.game->isBossWave() && bossPitches < 40) {
    ASSERT_TRUE(rig.runUntilComing());
    const std::size_t flying = rig.flyingCoins();
    const int coins = rig.game->coins;
    // Worked out before the swing: a PERFECT hit takes 100 points, so with 100 or fewer left this
    // one beats the boss.
    const bool killing = rig.game->bossPoints() <= 100.0f;
    // Taken again before each swing, so after the break it holds the count from just before the
    // beating hit.
    writes = platform::SaveStore::Writes();
    rig.swingAt(1.0f - 0.01f);  // PERFECT: 100 points, 5 coins
    bossPitches++;
    if (killing) {
      EXPECT_GE(rig.flyingCoins(), flying + 2) << "the hit's and the kill's fountains";
      // Five coins for the PERFECT hit and five for the boss.
      EXPECT_EQ(rig.game->coins, coins + 5 + 5);
      break;
    }
  }
  EXPECT_EQ(rig.game->state, GameState::FinishStage);
  EXPECT_EQ(platform::SaveStore::Writes() - writes, 1u)
      << "the beating hit is one change: its best score, coins, the boss's coins and the next stage";
  EXPECT_TRUE(view_testing::shown(rig.view->ani_menu.Get(), "finishStage"));
  EXPECT_EQ(rig.game->stage(), 1);
  EXPECT_EQ(GameSave::CurrentGameData().stage, 1);
  EXPECT_EQ(GameSave::CurrentGameData().lastStageLogged, 1);
  EXPECT_FALSE(rig.bossShown());
  EXPECT_EQ(rig.text(rig.view->l_stage), "STAGE 2");
  const int score = rig.game->getScore();
  EXPECT_GT(score, 0);
  EXPECT_EQ(GameSave::CurrentGameData().bestScore, score);

  // The finish screen must still be up at 1.4 s and gone by 1.7 s of game time.
  rig.runForGameTime(1.4);
  EXPECT_EQ(rig.game->state, GameState::FinishStage);
  ASSERT_TRUE(rig.runUntilStateInGameTime(GameState::TitleScreen, 0.3));
  EXPECT_EQ(rig.game->getScore(), score);
  EXPECT_FALSE(rig.gameStarted());

  rig.startRun();
  EXPECT_EQ(rig.text(rig.view->l_stage), "STAGE 2");
  // The score carries over into the next stage's run, whereas a start after a game over sets it to
  // 0.
  EXPECT_EQ(rig.text(rig.view->l_score), std::to_string(score));
  EXPECT_EQ(rig.game->wave(), 0);
  EXPECT_FALSE(rig.ball()->pause) << "no tutorial hold past stage 0";
  // Missed on wave 0, with no hit in this run. The offer comes all the same because of the stage
  // cleared before.
  rig.missNext();
  EXPECT_EQ(rig.game->state, GameState::AskForContinue) << "the run has cleared a stage";
}

TEST(GameControllerRun, AStageBeyondTheGeneratedOnesRepeatsTheLastWithTheRealBoss) {
  GameRig rig(atStage(1000));
  const std::size_t count = rig.game->stages().size();
  const Stage* stage = rig.game->getStage(1000);
  ASSERT_NE(stage, nullptr);
  // The pointer is to the last stored stage itself, not to a copy, yet its boss must be the one
  // the generator gives for index 1000.
  EXPECT_EQ(stage, &rig.game->stages()[count - 1]);
  StagesGenerator* generator = rig.game->stageGenerator.Get();
  EXPECT_EQ(stage->boss, generator->getBossCharacter(1000));
  rig.startRun();
  EXPECT_EQ(rig.text(rig.view->l_stage), "STAGE 1001");
}

TEST(GameControllerVideos, CoinsForAVideoComeWhenItClosesInTheShopOrGameOver) {
  GameRig rig;
  ASSERT_TRUE(rig.game->requestBatShop());
  rig.world.RunFor(1.0);
  // False because the coins are not granted yet. They arrive when the video closes, within the 3 s
  // that follow.
  EXPECT_FALSE(rig.game->requestWatchVideoForCoins());
  EXPECT_EQ(rig.game->coins, 0);
  rig.world.RunFor(3.0);
  EXPECT_EQ(rig.game->coins, 35);
  EXPECT_EQ(GameSave::CurrentGameData().coins, 35);
  EXPECT_EQ(rig.coinPopUp->lastCoins, 35);
  EXPECT_FLOAT_EQ(rig.coinPopUp->lastAutoCloseAfter, 3.0f);
  EXPECT_EQ(rig.flyingCoins(), 0u) << "no fountain outside a swing";

  // A video closing on the title screen grants nothing.
  ASSERT_TRUE(rig.game->requestTitleScreen());
  rig.world.RunFor(1.0);
  rig.game->requestWatchVideoForCoins();
  rig.world.RunFor(3.0);
  EXPECT_EQ(rig.game->coins, 35);
}

TEST(GameControllerVideos, DevModeGrantsContinuesAndCoinsAtOnce) {
  GameRigOptions options = atStage(1);
  options.world.devMode = true;
  GameRig rig(options);
  // In dev mode the request returns true and pays at once, with no video, even on the title screen
  // where a closing video grants nothing.
  EXPECT_TRUE(rig.game->requestWatchVideoForCoins());
  EXPECT_TRUE(rig.world.Logged("Editor mode, earn coins directly"));
  EXPECT_EQ(rig.game->coins, 35);

  rig.runToMiss(2);
  ASSERT_EQ(rig.game->state, GameState::AskForContinue);
  EXPECT_TRUE(rig.game->requestContinue());
  EXPECT_TRUE(rig.world.Logged("Editor mode. Continue directly"));
  ASSERT_TRUE(rig.runUntilComing(5.0));
  EXPECT_EQ(rig.game->wave(), 2);
}

TEST(GameControllerVideos, DebugStageAndBossApplyOnlyInDevModeAndTheStageIsNotSaved) {
  for (bool dev : {false, true}) {
    SCOPED_TRACE(dev ? "dev" : "device");
    GameRigOptions options;
    options.world.devMode = dev;
    // Both debug fields are set in each pass, so dev mode is the only difference between them.
    options.configure = [](GameController& game) {
      game.debug_stage = 4;
      game.debug_boss = true;
    };
    GameRig rig(options);
    EXPECT_EQ(rig.game->stage(), dev ? 4 : 0);
    // The debug stage changes only the running game. The save must keep 0, or a debug session
    // would alter the player's progress.
    EXPECT_EQ(GameSave::CurrentGameData().stage, 0);
    rig.game->requestStartGame();
    ASSERT_TRUE(rig.runUntilComing());
    EXPECT_EQ(rig.game->isBossWave(), dev);
  }
}

TEST(GameControllerRun, IsDeterministicUnderASeed) {
  // Builds a fresh rig for each call and destroys it on return, so two plays share nothing but the
  // seed they are given.
  auto play = [](std::uint64_t seed) {
    GameRigOptions options = atStage(12);
    options.world.seed = seed;
    GameRig rig(options);
    rig.game->requestStartGame();
    std::vector<float> trace;
    // A bot that taps when the ball comes within 0.05 of the sweet spot.
    for (int frame = 0; frame < 60 * 60; frame++) {
      BallController* b = rig.ball();
      // The offset is added because a back-and-forth sway moves the ball along the pitch, away
      // from its plain y.
      if (rig.game->state == GameState::BallInFlight && b && b->y + b->y_offset > 0.95f) {
        trace.push_back(b->y + b->y_offset);
        trace.push_back(b->x);
        rig.world.Tap();
      }
      // Restarts at once, so the trace goes on through several runs when the bot loses.
      if (rig.game->state == GameState::Gameover) rig.game->requestStartGame();
      rig.world.Step(1);
    }
    trace.push_back(static_cast<float>(rig.game->getScore()));
    return trace;
  };
  const std::vector<float> first = play(7);
  // Guards the comparison below, since two empty traces would be equal as well. Each tap adds two
  // values, so more than 20 takes about ten taps.
  EXPECT_GT(first.size(), 20u);
  // Compares the floats exactly, so even a tiny drift between two plays with the same seed fails
  // the test.
  EXPECT_EQ(first, play(7));
  EXPECT_NE(first, play(8));
}

}  // namespace
