/*
 * Drives the game's view directly, without playing a match, and reads what it did from its
 * widgets, its tweens and the log. The rig supplies a world, a game and a view whose fields are
 * filled in; one test uses a bare view instead, to show that unset fields are skipped. Calls that
 * start an animation are checked at once for having started it, then again after time is run for
 * where it ends. Sounds are counted through log lines, and events are raised by hand in place of
 * ads and draws.
 */
#include "../game/game_rig.h"
#include "engine/time.h"
#include "game_view_rig.h"
#include "progression/random_item.h"
#include "progression/random_item_system.h"
#include "progression/shop_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game_testing::GameRig;
using view_testing::playing;

// Tests have no sound effects loaded, so an attempt to play one leaves this line in the log. The
// count covers the whole life of the rig, which is why callers compare it before and after.
std::size_t sounds(const GameRig& rig, const std::string& name) {
  return rig.world.LogCount("AppAudioController: no sound effect named \"" + name + "\"; nothing is played");
}

/// The game rig, whose view holds the rig of widgets.
struct ViewGame {
  explicit ViewGame(game_testing::GameRigOptions options = {}) : rig(std::move(options)) {}
  GameViewController& view() { return *rig.view; }
  GameRig rig;
};

TEST(GameViewHitRating, TheOrderPicksBannerCollectionAndCheer) {
  ViewGame g;
  GameViewController& view = g.view();
  struct Case {
    int order;
    int times;
    const char* count;
    engine::SceneObject* banner;
    const char* collection;
  };
  // Orders 2 to 5 have a banner and a collection; 1 and 6, just outside, have neither but still
  // show the tag. The count appears from two times on, so one time gives an empty text.
  const Case cases[] = {
      {1, 0, "", nullptr, nullptr},
      {2, 1, "", view.go_nice.Get(), "nice"},
      {3, 2, "X 2", view.go_great.Get(), "great"},
      {4, 3, "X 3", view.go_homerun.Get(), "homerun"},
      {5, 3, "X 3", view.go_perfect.Get(), "!!!"},
      {6, 0, "", nullptr, nullptr},
  };
  const char* const collections[] = {"nice", "great", "homerun", "!!!"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    UITweenerAnimation* bat = view.uiTweenAnimation_bat.Get();
    // Animations of the previous row would still be running and be counted for this one, so they
    // are stopped first.
    bat->StopAll();
    const std::size_t cheers = sounds(g.rig, "woohoo");
    view.playBatStatus(BatHitArea{.order = c.order, .tag = "TAG" + std::to_string(c.order)}, c.times);

    EXPECT_EQ(view.l_bat->Text(), "TAG" + std::to_string(c.order));
    EXPECT_EQ(view.l_bat_count->Text(), c.count);
    EXPECT_TRUE(bat->Object().ActiveSelf());
    EXPECT_EQ(playing(bat, "show"), 1);
    for (engine::SceneObject* banner :
         {view.go_nice.Get(), view.go_great.Get(), view.go_homerun.Get(), view.go_perfect.Get()}) {
      EXPECT_EQ(banner->ActiveSelf(), banner == c.banner) << banner->Name();
    }
    for (const char* name : collections) {
      EXPECT_EQ(playing(bat, name), c.collection && std::string(name) == c.collection ? 1 : 0) << name;
    }
    // The cheer belongs to orders 4 and 5; the difference keeps the cheer of row 4 from counting
    // again in row 5.
    EXPECT_EQ(sounds(g.rig, "woohoo") - cheers, c.order >= 4 && c.order <= 5 ? 1u : 0u);
  }
}

TEST(GameViewStrike, TheFlashTakesTheSizeAndTheCriticalFlashRestarts) {
  ViewGame g;
  GameViewController& view = g.view();
  const glm::vec3 hit{5.0f, -300.0f, 0.0f};
  // The same sprite serves both sizes, so the second pass also shows that the side is set anew by
  // each call.
  for (auto [size, side] : {std::pair{StrikeEffectSize::Small, 400.0f}, std::pair{StrikeEffectSize::Huge, 1000.0f}}) {
    view.startStrikeEffect(hit, size);
    EXPECT_EQ(view.s_strike->Width(), side);
    EXPECT_EQ(view.s_strike->Height(), side);
  }
  EXPECT_TRUE(view.ani_strike->Object().ActiveSelf());
  EXPECT_EQ(view.ani_strike->GetTransform().Position(), hit);
  EXPECT_EQ(playing(view.ani_strike.Get(), "start"), 1);

  view.startCriticalStrikeEffect(hit);
  // Lets the first flash get well under way; otherwise a low factor after the second call would
  // not prove a restart.
  g.rig.world.RunFor(0.3);
  EXPECT_GT(view.t_fullWhite->Factor(), 0.3f);
  view.startCriticalStrikeEffect(hit);
  EXPECT_TRUE(view.t_fullWhite->Object().ActiveSelf());
  EXPECT_LT(view.t_fullWhite->Factor(), 0.1f) << "a second flash starts from the beginning";
  EXPECT_EQ(playing(view.t_fullWhite.Get()), 1);
}

// Follows one shake through its phases: normal speed for the delay, a drop to 0.05, then a climb
// back to 1. The end is compared exactly, because a time scale left at 0.999 would slow the rest
// of the game for good.
TEST(GameViewSlowMotion, AShakeDropsTimeAfterADelayAndEasesItBackToExactlyOne) {
  ViewGame g;
  GameViewController& view = g.view();
  view.startStrikeShake();
  EXPECT_EQ(playing(view.camShaker.Get()), 1);
  g.rig.world.RunFor(0.1);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "no slow motion for the first 0.125 s";
  ASSERT_TRUE(g.rig.world.RunUntil([] { return engine::Time::TimeScale() < 1.0f; }, 0.2));
  EXPECT_NEAR(engine::Time::TimeScale(), 0.05f, 0.001f);

  float last = engine::Time::TimeScale();
  bool rising = true;
  // The condition runs once per check and doubles as a recorder: it compares the scale with the
  // previous one, so a single dip on the way up clears the flag for good.
  const bool recovered = g.rig.world.RunUntil(
      [&] {
        const float now = engine::Time::TimeScale();
        rising = rising && now >= last;
        last = now;
        return now == 1.0f;
      },
      20.0);
  EXPECT_TRUE(recovered);
  EXPECT_TRUE(rising);
  // A few more frames show that nothing moves the scale again once it has reached 1, and that the
  // shake is over before the next one is asked for.
  g.rig.world.Step(5);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_EQ(playing(view.camShaker.Get()), 0);
  view.startStrikeShake();
  EXPECT_EQ(playing(view.camShaker.Get()), 1) << "every strong hit shakes";
}

// Counts the coins under one parent as they appear over time. Coins stay there through the test,
// so the expected counts add up from one fountain to the next.
TEST(GameViewCoinFountain, OneCoinLandsAtTheHitAndFiveScatterAboveItOverTime) {
  ViewGame g;
  GameViewController& view = g.view();
  engine::Transform* coins = view.t_gainCoin.Get();
  const glm::vec3 hit{40.0f, -200.0f, 0.0f};
  view.startCoinGainEffect(1, hit);
  g.rig.world.Step(1);
  ASSERT_EQ(coins->ChildCount(), 1u);
  EXPECT_EQ(coins->Child(0)->Position(), hit);
  EXPECT_EQ(coins->Child(0)->LocalScale(), glm::vec3(1.0f));
  EXPECT_EQ(playing(coins->Child(0)->Object().GetComponent<UITweenerAnimation>(), "getCoin"), 1);
  g.rig.world.RunFor(0.5);
  EXPECT_EQ(coins->ChildCount(), 1u);

  const std::size_t sound = sounds(g.rig, "coin");
  view.startCoinGainEffect(5, hit);
  view.startCoinGainEffect(2, hit);  // fountains run side by side
  g.rig.world.RunFor(0.2);
  // One coin from the first call, two so far of the five, and both of the two. After another 0.6 s
  // the five are complete, making eight.
  EXPECT_EQ(coins->ChildCount(), 1u + 2u + 2u);
  g.rig.world.RunFor(0.6);
  ASSERT_EQ(coins->ChildCount(), 1u + 5u + 2u);
  // Five and two coins make seven sounds, one for each coin and not one for each fountain.
  EXPECT_EQ(sounds(g.rig, "coin") - sound, 7u);
  EXPECT_EQ(coins->Child(1)->Position(), hit) << "the first coin of a fountain is at the hit";
  // The UI root's scale is 0.5: 100 UI units are 50 world units.
  for (std::size_t i = 1; i < coins->ChildCount(); i++) {
    // The scatter goes up to 50 world units to either side and upwards, never below the hit. The
    // loop starts at 1 because the single coin was checked above.
    const glm::vec3 p = coins->Child(i)->Position();
    EXPECT_GE(p.x, hit.x - 50.0f);
    EXPECT_LE(p.x, hit.x + 50.0f);
    EXPECT_GE(p.y, hit.y);
    EXPECT_LE(p.y, hit.y + 50.0f);
  }
}

TEST(GameViewHud, ScoreCoinsStageAndTheBars) {
  ViewGame g;
  GameViewController& view = g.view();
  view.updateScore(120, false, false);
  EXPECT_EQ(view.l_score->Text(), "120");
  EXPECT_EQ(view.l_score_gameover->Text(), "120");
  EXPECT_EQ(playing(view.t_score.Get()), 0);
  // With both flags set the score on the HUD pulses, and the game-over label is left at 120
  // although the HUD goes back to 0.
  view.updateScore(0, true, true);
  EXPECT_EQ(view.l_score->Text(), "0");
  EXPECT_EQ(view.l_score_gameover->Text(), "120") << "the game-over screen keeps the run's score";
  EXPECT_EQ(playing(view.t_score.Get()), 1);

  view.updateCoins(345);
  EXPECT_EQ(view.l_coins->Text(), "345");
  EXPECT_EQ(playing(view.t_coins.Get()), 1);
  g.rig.world.RunFor(1.0);
  EXPECT_EQ(playing(view.t_coins.Get()), 0);
  // The first pulse has run out by now, so a tween that was merely enabled and not rewound would
  // stand at its end. The low factor shows that it starts over.
  view.updateCoins(350);
  EXPECT_EQ(playing(view.t_coins.Get()), 1) << "every change pulses, not only the first";
  EXPECT_LT(view.t_coins->Factor(), 0.1f);

  view.updateStageProgress(0.25f, true);
  EXPECT_FLOAT_EQ(view.pb_stage->Value(), 0.25f);
  // Without the immediate flag the bar moves by a tween that sets out from the value shown, here
  // 0.25, so it does not jump. The value is read halfway to see it between the two ends.
  view.updateStageProgress(0.75f, false);
  EXPECT_FLOAT_EQ(view.tv_stage->from, 0.25f);
  EXPECT_FLOAT_EQ(view.tv_stage->to, 0.75f);
  g.rig.world.RunFor(0.25);
  EXPECT_GT(view.pb_stage->Value(), 0.3f);
  EXPECT_LT(view.pb_stage->Value(), 0.7f);
  g.rig.world.RunFor(0.5);
  EXPECT_FLOAT_EQ(view.pb_stage->Value(), 0.75f);

  const std::size_t drums = sounds(g.rig, "boss");
  view.enableBoss("GRAND SLAMMER");
  EXPECT_TRUE(view.pb_boss->Object().ActiveSelf());
  EXPECT_FLOAT_EQ(view.pb_boss->Value(), 1.0f);
  EXPECT_EQ(view.l_boss->Text(), "GRAND SLAMMER");
  EXPECT_EQ(view.l_boss_dmg->Text(), "");
  EXPECT_EQ(playing(view.ani_pbBoss.Get(), "appear"), 1);
  EXPECT_EQ(playing(view.ta_stage.Get()), 1);
  EXPECT_EQ(sounds(g.rig, "boss") - drums, 1u);
  // The bar is tweened once first, so that the immediate set that follows has an earlier tween
  // that could pull it back to 0.5. The second run of time gives it the chance.
  view.updateBossProgress(0.5f, false);
  g.rig.world.RunFor(1.0);
  EXPECT_FLOAT_EQ(view.pb_boss->Value(), 0.5f);
  view.updateBossProgress(1.0f, true);
  EXPECT_FLOAT_EQ(view.pb_boss->Value(), 1.0f);
  g.rig.world.RunFor(1.0);
  EXPECT_FLOAT_EQ(view.pb_boss->Value(), 1.0f) << "an immediate set is not undone by the bar's tween";

  view.disableBoss("STAGE 3");
  EXPECT_FALSE(view.pb_boss->Object().ActiveSelf());
  EXPECT_EQ(view.l_stage->Text(), "STAGE 3");
  EXPECT_EQ(playing(view.t_l_stage.Get()), 1);
  EXPECT_FLOAT_EQ(view.pb_stage->Value(), 0.0f);
  // The helper gives 1 when the boss came and -1 now that it goes: the same animation, run the
  // other way.
  EXPECT_EQ(playing(view.ta_stage.Get()), -1);
}

// The rig is built with no video on offer. The dialogs themselves still open; only the buttons
// that lead to a video are left out.
TEST(GameViewScreens, WithoutAVideoTheDialogsHideTheirVideoButtons) {
  ViewGame g(game_testing::atStage(1, false));
  GameViewController& view = g.view();
  view.enableAskForContinue(true);
  EXPECT_FALSE(view.btn_askForContinue->ActiveSelf());
  EXPECT_TRUE(view.ani_askForContinue->Object().ActiveSelf());
  view.enableGameOverScreen(true);
  EXPECT_FALSE(view.gameOverVideoBtn->ActiveSelf());
}

TEST(GameViewScreens, FeverAndTutorialComeAndGo) {
  ViewGame g;
  GameViewController& view = g.view();
  UITweenerAnimation* fever = view.uiTweenerAnimation_fever.Get();
  view.enableFeverMode(true);
  EXPECT_TRUE(fever->Object().ActiveSelf());
  EXPECT_EQ(playing(fever, "fever"), 1);
  view.enableFeverMode(false);
  EXPECT_EQ(playing(fever, "fever"), -1);
  // Fever has to play its way out before its object is switched off, so the object is looked at
  // only after a second. The tutorial, below, goes at once.
  g.rig.world.RunFor(1.0);
  EXPECT_FALSE(fever->Object().ActiveSelf());

  view.enableTutorial(true);
  EXPECT_TRUE(view.tutorial->ActiveSelf());
  view.enableTutorial(false);
  EXPECT_FALSE(view.tutorial->ActiveSelf());
  view.enableFinishStage();
  EXPECT_EQ(playing(view.ani_menu.Get(), "finishStage"), 1);
}

// The lock keeps the player from leaving or buying while a video or a draw is running. It is set
// in the open shop and released by the events that report the outcome, which are raised here by
// hand.
TEST(GameViewShop, ALockedShopIgnoresItsButtonsUntilTheVideoOrDrawReports) {
  ViewGame g;
  GameViewController& view = g.view();
  view.disableAllShopBtns(true);
  EXPECT_FALSE(view._disableAllShopBtn) << "only the open shop locks";
  view.onShopTapped();
  view.disableAllShopBtns(true);
  ASSERT_TRUE(view._disableAllShopBtn);
  // The bat is owned, so without the lock a tap on it would select it. That makes the unchanged b0
  // below a sign of the lock and not of a bat still to be won.
  GameSave::CurrentGameData().bats.push_back("b2");

  const std::size_t clicks = sounds(g.rig, "clicked");
  view.onShopItemTapped("b2");
  view.onShopBackTapped();
  view.onUnlockShopRandomTapped();
  view.onShopVideoTapped();
  EXPECT_EQ(GameSave::CurrentGameData().selectedBat, "b0");
  EXPECT_EQ(g.rig.game->state, GameState::ShopBat);
  EXPECT_EQ(sounds(g.rig, "clicked") - clicks, 2u) << "item and back still click; draw and video do not";

  AdMediationController::OnIncentivizedAdFailedShowing.Raise();
  EXPECT_FALSE(view._disableAllShopBtn);
  view.disableAllShopBtns(true);
  // A video that was shown and one that failed must both release the lock, or the shop would stay
  // stuck. It is locked again in between so that each event is tested by itself.
  AdMediationController::OnIncentivizedAdShowed.Raise();
  EXPECT_FALSE(view._disableAllShopBtn);

  view.SetEnabled(false);  // a disabled view no longer listens
  // The direct call still locks a disabled view. The lock left standing after both events shows
  // that neither reached it.
  view.disableAllShopBtns(true);
  RandomItemSystem::OnFinishedRandomItem.Raise(nullptr);
  AdMediationController::OnIncentivizedAdShowed.Raise();
  EXPECT_TRUE(view._disableAllShopBtn);
}

// The tween's callbacks ask the game's state when they run. On the title screen the button is
// shown and kept; once a game has started, completing hides it and starting does not bring it
// back.
TEST(GameViewShop, TheDummyShopButtonShowsOnlyOnItsScreens) {
  ViewGame g;
  GameViewController& view = g.view();
  view.dummyShopButton->SetActive(false);
  view.onDummyShopButtonTweenStarted();
  EXPECT_TRUE(view.dummyShopButton->ActiveSelf()) << "title screen";
  view.onDummyShopButtonTweenCompleted();
  EXPECT_TRUE(view.dummyShopButton->ActiveSelf());
  ASSERT_TRUE(g.rig.game->requestStartGame());
  view.onDummyShopButtonTweenCompleted();
  EXPECT_FALSE(view.dummyShopButton->ActiveSelf());
  view.onDummyShopButtonTweenStarted();
  EXPECT_FALSE(view.dummyShopButton->ActiveSelf());
}

// The view under test is a second one, created without any of its fields set, beside the complete
// view of the rig. Its calls must do without widgets, yet pass the player's requests on to the
// game.
TEST(GameViewMissingScene, EveryOperationSkipsWhatTheSceneDidNotSet) {
  GameRig rig(game_testing::atStage(1));
  GameViewController& view = *engine::CreateObject("bare view")->AddComponent<GameViewController>();
  view.enableTitleScreen(true);
  view.startGame(true);
  view.enableTutorial(true);
  view.enableFinishStage();
  view.enableGameOverScreen(true);
  view.enableAskForContinue(true);
  view.enableAskForContinue(false);
  view.enableBatShop(true, true);
  view.enableFreeDraw(true);
  view.setDMGLabels();
  view.updateScore(5, true, false);
  view.updateCoins(5);
  view.setStageName("STAGE 9");
  view.updateStageProgress(0.5f, false);
  view.updateBossProgress(0.5f, true);
  view.enableBoss("X");
  view.enableBossDMG(3.0f, 4);
  view.disableBoss("STAGE 2");
  view.enableFeverMode(true);
  view.startStrikeEffect({}, StrikeEffectSize::Huge);
  view.startCriticalStrikeEffect({});
  view.startStrikeSparkleEffct({});
  view.playBatStatus(BatHitArea{.order = 5, .tag = "PERFECT"}, 3);
  view.setStrikeArea(rig.bat->batProfile);
  view.startCoinGainEffect(3, {});
  view.startStrikeShake();
  // Some of the calls above go on over time, such as the coin fountain and the slow motion.
  // Running a second lets their later steps meet the unset fields too.
  rig.world.RunFor(1.0);
  view.onShopTapped();
  EXPECT_EQ(rig.game->state, GameState::ShopBat) << "the requests still reach the game";
  view.onUnlockShopRandomTapped();
  view.onShopBackTapped();
  EXPECT_EQ(rig.game->state, GameState::TitleScreen);
  EXPECT_EQ(rig.world.Logs().CountContaining("GameViewController"), 0u);
}

}  // namespace

namespace {

// A slot with an item still to be won is on offer and the game has coins, but nothing in the world
// can run the draw. The request must end in an error with the 200 coins kept and the shop
// unlocked, since no draw would ever report back to release it.
TEST(GameViewShop, WithoutADrawSystemNothingIsCharged) {
  ViewGame g;
  GameViewController& view = g.view();
  for (const char* id : {"b3"}) {
    auto* item = engine::CreateObject("slot")->AddComponent<ShopItem>();
    item->ID = id;
    item->item = engine::CreateObject("view")->AddComponent<RandomItem>();
    view.shopItems.emplace_back(item);
  }
  g.rig.game->setCoins(200);
  view.onShopTapped();
  view.onUnlockShopRandomTapped();
  EXPECT_TRUE(g.rig.world.Logged("GameController: no RandomItemSystem to run the draw"));
  EXPECT_EQ(g.rig.game->coins, 200);
  EXPECT_FALSE(view._disableAllShopBtn);
}

}  // namespace
