#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "../game/game_rig.h"
#include "engine/time.h"
#include "foundation/xml_io.h"
#include "game_view_rig.h"
#include "platform/local_notifications.h"
#include "progression/random_item.h"
#include "progression/random_item_system.h"
#include "progression/shop_item.h"

namespace {

using game_testing::GameRig;
using view_testing::playing;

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
    EXPECT_EQ(sounds(g.rig, "woohoo") - cheers, c.order >= 4 && c.order <= 5 ? 1u : 0u);
  }
}

TEST(GameViewStrike, TheFlashTakesTheSizeAndTheCriticalFlashRestarts) {
  ViewGame g;
  GameViewController& view = g.view();
  const glm::vec3 hit{5.0f, -300.0f, 0.0f};
  for (auto [size, side] : {std::pair{StrikeEffectSize::Small, 400.0f}, std::pair{StrikeEffectSize::Huge, 1000.0f}}) {
    view.startStrikeEffect(hit, size);
    EXPECT_EQ(view.s_strike->Width(), side);
    EXPECT_EQ(view.s_strike->Height(), side);
  }
  EXPECT_TRUE(view.ani_strike->Object().ActiveSelf());
  EXPECT_EQ(view.ani_strike->GetTransform().Position(), hit);
  EXPECT_EQ(playing(view.ani_strike.Get(), "start"), 1);

  view.startCriticalStrikeEffect(hit);
  g.rig.world.RunFor(0.3);
  EXPECT_GT(view.t_fullWhite->Factor(), 0.3f);
  view.startCriticalStrikeEffect(hit);
  EXPECT_TRUE(view.t_fullWhite->Object().ActiveSelf());
  EXPECT_LT(view.t_fullWhite->Factor(), 0.1f) << "a second flash starts from the beginning";
  EXPECT_EQ(playing(view.t_fullWhite.Get()), 1);
}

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
  g.rig.world.Step(5);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_EQ(playing(view.camShaker.Get()), 0);
  view.startStrikeShake();
  EXPECT_EQ(playing(view.camShaker.Get()), 1) << "every strong hit shakes";
}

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
  EXPECT_EQ(coins->ChildCount(), 1u + 2u + 2u);
  g.rig.world.RunFor(0.6);
  ASSERT_EQ(coins->ChildCount(), 1u + 5u + 2u);
  EXPECT_EQ(sounds(g.rig, "coin") - sound, 7u);
  EXPECT_EQ(coins->Child(1)->Position(), hit) << "the first coin of a fountain is at the hit";
  // The UI root's scale is 0.5: 100 UI units are 50 world units.
  for (std::size_t i = 1; i < coins->ChildCount(); i++) {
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
  view.updateScore(0, true, true);
  EXPECT_EQ(view.l_score->Text(), "0");
  EXPECT_EQ(view.l_score_gameover->Text(), "120") << "the game-over screen keeps the run's score";
  EXPECT_EQ(playing(view.t_score.Get()), 1);

  view.updateCoins(345);
  EXPECT_EQ(view.l_coins->Text(), "345");
  EXPECT_EQ(playing(view.t_coins.Get()), 1);
  g.rig.world.RunFor(1.0);
  EXPECT_EQ(playing(view.t_coins.Get()), 0);
  view.updateCoins(350);
  EXPECT_EQ(playing(view.t_coins.Get()), 1) << "every change pulses, not only the first";
  EXPECT_LT(view.t_coins->Factor(), 0.1f);

  view.updateStageProgress(0.25f, true);
  EXPECT_FLOAT_EQ(view.pb_stage->Value(), 0.25f);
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
  EXPECT_EQ(playing(view.ta_stage.Get()), -1);
}

TEST(GameViewScreens, TheRunFlowOpensAndClosesTheScreens) {
  ViewGame g(game_testing::atStage(1));
  GameViewController& view = g.view();
  GameRig& rig = g.rig;
  ASSERT_TRUE(rig.game->requestTitleScreen() || rig.game->state == GameState::TitleScreen);
  view.enableTitleScreen(true);
  EXPECT_TRUE(view.tapToStart->ActiveSelf());
  EXPECT_TRUE(view.s_tapToStartScreen->Object().ActiveSelf());
  EXPECT_EQ(playing(view.ani_menu.Get(), "menu_open"), 1);

  const std::size_t clicks = sounds(rig, "clicked");
  view.onTapToStart();
  EXPECT_NE(rig.game->state, GameState::TitleScreen);
  EXPECT_FALSE(view.tapToStart->ActiveSelf());
  EXPECT_EQ(playing(view.ani_menu.Get(), "menu_open"), -1);
  EXPECT_EQ(playing(view.ani_menu.Get(), "game_start"), 1);
  EXPECT_EQ(view.l_stage->Text(), "STAGE 2");
  view.onTapToStart();  // refused while playing: no click
  view.onShopTapped();
  view.onRestartTapped();
  EXPECT_EQ(sounds(rig, "clicked") - clicks, 1u);

  // A ball past the bat on the third pitch: the continue dialog, with its video button when a
  // video is ready.
  rig.hitNext();
  rig.hitNext();
  rig.missNext();
  ASSERT_TRUE(rig.runUntilState(GameState::AskForContinue));
  rig.world.RunFor(0.6);
  UITweenerAnimation* ask = view.ani_askForContinue.Get();
  EXPECT_TRUE(ask->Object().ActiveSelf());
  EXPECT_TRUE(view.btn_askForContinue->ActiveSelf());
  EXPECT_EQ(playing(ask, "open"), 1);
  rig.world.RunFor(0.2);
  const float opened = ask->Get("open")->twns[0]->Factor();

  view.onNoContinueTapped();
  EXPECT_EQ(rig.game->state, GameState::Gameover);
  EXPECT_EQ(playing(ask, "open"), -1);
  EXPECT_NEAR(ask->Get("open")->twns[0]->Factor(), opened, 0.05f) << "closing plays back without a reset";
  rig.world.RunFor(0.6);
  EXPECT_TRUE(view.gameOverScreen->ActiveSelf());
  EXPECT_EQ(playing(view.ani_menu.Get(), "gameover_open"), 1);
  EXPECT_TRUE(view.gameOverVideoBtn->ActiveSelf());
  rig.world.RunFor(0.5);
  EXPECT_FALSE(ask->Object().ActiveSelf()) << "and deactivates the dialog afterwards";

  view.onGameOverVideoBtnTapped();
  EXPECT_FALSE(view.gameOverVideoBtn->ActiveSelf());
  view.onRestartTapped();
  EXPECT_EQ(rig.game->state, GameState::TitleScreen);
  EXPECT_TRUE(view.gameOverScreen->ActiveSelf()) << "the screen stays for its closing animation";
  EXPECT_EQ(playing(view.ani_menu.Get(), "gameover_open"), -1);
  EXPECT_EQ(sounds(rig, "clicked") - clicks, 4u);
}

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
  g.rig.world.RunFor(1.0);
  EXPECT_FALSE(fever->Object().ActiveSelf());

  view.enableTutorial(true);
  EXPECT_TRUE(view.tutorial->ActiveSelf());
  view.enableTutorial(false);
  EXPECT_FALSE(view.tutorial->ActiveSelf());
  view.enableFinishStage();
  EXPECT_EQ(playing(view.ani_menu.Get(), "finishStage"), 1);
}

TEST(GameViewShop, TheFreeDrawOpensAfterMoreThanADayAndTheTitleHighlightsTheShop) {
  ViewGame g;
  GameViewController& view = g.view();
  GameData& data = GameSave::CurrentGameData();
  EXPECT_FALSE(view.canFreeUnlock());
  g.rig.world.AdvanceClock(std::chrono::seconds(86'400));
  EXPECT_FALSE(view.canFreeUnlock()) << "exactly one day is not more than one day";
  g.rig.world.AdvanceClock(std::chrono::seconds(1));
  EXPECT_TRUE(view.canFreeUnlock());

  struct Case {
    const char* name;
    bool prizeTaken;
    int coins;
    bool allOwned;
    bool highlighted;
  };
  const Case cases[] = {
      {"free", false, 0, false, true},
      {"taken, poor", true, 0, false, false},
      {"taken, rich", true, 170, false, true},
      {"free and rich, all owned", false, 500, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data.gotNewbiePrize = c.prizeTaken;
    data.bats = c.allOwned ? std::vector<std::string>{"b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8"}
                           : std::vector<std::string>{"b0"};
    data.bestScore = 4321;
    g.rig.game->setCoins(c.coins);
    view.enableTitleScreen(true);
    EXPECT_EQ(view.t_dummy_shop_btn->Enabled(), c.highlighted);
    EXPECT_EQ(view.l_bestScore_titleScreen->Text(), "BEST: 4321");
  }
}

TEST(GameViewShop, OpeningShowsTheDrawFaceAndTheSelectedBatsDamage) {
  ViewGame g;
  GameViewController& view = g.view();
  g.rig.game->setCoins(0);
  const std::size_t clicks = sounds(g.rig, "clicked");
  view.onShopTapped();
  ASSERT_EQ(g.rig.game->state, GameState::ShopBat);
  EXPECT_EQ(sounds(g.rig, "clicked") - clicks, 1u);
  EXPECT_TRUE(view.batShopScreen->ActiveSelf());
  EXPECT_EQ(playing(view.ani_menu.Get(), "batShop_open"), 1);
  EXPECT_FLOAT_EQ(view.uw_bat_unlockRandom->Alpha(), 0.4f);
  EXPECT_TRUE(view.go_bat_pay->ActiveSelf());
  EXPECT_FALSE(view.go_bat_free->ActiveSelf());
  view.enableBatRandomUnlockBtn(true, true);
  EXPECT_FLOAT_EQ(view.uw_bat_unlockRandom->Alpha(), 1.0f);
  EXPECT_TRUE(view.go_bat_free->ActiveSelf());
  EXPECT_FALSE(view.go_bat_pay->ActiveSelf());

  // The damage of hit areas 0, 3 and 4 in their shortest exact form.
  const std::vector<BatHitArea>& areas = g.rig.bat->batProfile.batHitAreas;
  ASSERT_EQ(areas.size(), 5u);
  const std::pair<ui::Label*, std::size_t> shown[] = {
      {view.batDmg1.Get(), 0}, {view.batDmg2.Get(), 3}, {view.batDmg3.Get(), 4}};
  for (auto [label, index] : shown) {
    float read = 0.0f;
    ASSERT_TRUE(xml::ParseFloat(label->Text(), read)) << label->Text();
    EXPECT_EQ(read, areas[index].damage);
    EXPECT_EQ(label->Text().find(".0"), std::string::npos) << label->Text();
  }

  // Only an owned bat is equipped; every slot tap clicks.
  view.onShopItemTapped("b6");
  EXPECT_EQ(GameSave::CurrentGameData().selectedBat, "b0");
  GameSave::CurrentGameData().bats.push_back("b6");
  view.onShopItemTapped("b6");
  EXPECT_EQ(GameSave::CurrentGameData().selectedBat, "b6");
  EXPECT_EQ(g.rig.bat->ID, "b6");
  EXPECT_EQ(view.batDmg1->Text(), xml::FloatText(g.rig.bat->batProfile.batHitAreas[0].damage, true));
  EXPECT_EQ(sounds(g.rig, "clicked") - clicks, 3u);

  view.onShopBackTapped();
  EXPECT_EQ(g.rig.game->state, GameState::TitleScreen);
  EXPECT_EQ(playing(view.ani_menu.Get(), "batShop_open"), -1);
  EXPECT_TRUE(view.batShopScreen->ActiveSelf());
  view.onShopUITweenCompleted();
  EXPECT_FALSE(view.batShopScreen->ActiveSelf());
}

TEST(GameViewShop, ALockedShopIgnoresItsButtonsUntilTheVideoOrDrawReports) {
  ViewGame g;
  GameViewController& view = g.view();
  view.disableAllShopBtns(true);
  EXPECT_FALSE(view._disableAllShopBtn) << "only the open shop locks";
  view.onShopTapped();
  view.disableAllShopBtns(true);
  ASSERT_TRUE(view._disableAllShopBtn);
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
  AdMediationController::OnIncentivizedAdShowed.Raise();
  EXPECT_FALSE(view._disableAllShopBtn);

  view.SetEnabled(false);  // a disabled view no longer listens
  view.disableAllShopBtns(true);
  RandomItemSystem::OnFinishedRandomItem.Raise(nullptr);
  AdMediationController::OnIncentivizedAdShowed.Raise();
  EXPECT_TRUE(view._disableAllShopBtn);
}

TEST(GameViewShop, WithEveryBatOwnedOrTooFewCoinsTheDrawOnlyClicks) {
  ViewGame g;
  GameViewController& view = g.view();
  view.onShopTapped();
  GameData& data = GameSave::CurrentGameData();
  for (bool allOwned : {false, true}) {
    data.bats = allOwned ? std::vector<std::string>{"b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8"}
                         : std::vector<std::string>{"b0"};
    g.rig.game->setCoins(allOwned ? 1000 : 169);
    const std::size_t clicks = sounds(g.rig, "clicked");
    view.onUnlockShopRandomTapped();
    EXPECT_EQ(sounds(g.rig, "clicked") - clicks, 1u);
    EXPECT_EQ(g.rig.game->coins, allOwned ? 1000 : 169);
    EXPECT_FALSE(view._disableAllShopBtn);
    EXPECT_FALSE(data.gotNewbiePrize);
  }
}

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

/// Three shop slots, "b0" (owned from the start) to "b2", and the draw system.
struct ShopSlots {
  explicit ShopSlots(GameViewController& view) {
    engine::CreateObject("RandomItemSystem")->AddComponent<RandomItemSystem>();
    for (const char* id : {"b0", "b1", "b2"}) {
      engine::SceneObject* slot = engine::CreateObject(std::string("slot ") + id);
      auto* item = slot->AddComponent<ShopItem>();
      item->ID = id;
      engine::SceneObject* viewObject = engine::CreateObject("view", &slot->GetTransform());
      auto* random = viewObject->AddComponent<RandomItem>();
      random->uiTweenerAnimation_root =
          view_testing::animation(*viewObject, {"enableOwned", "enableSelected", "randomAnimation", "getNew"});
      random->shopItem = item;
      item->item = random;
      slots.push_back(random);
      view.shopItems.emplace_back(item);
    }
    token = RandomItemSystem::OnStartedRandomItem.Add([this] { draws++; });
  }
  ~ShopSlots() { RandomItemSystem::OnStartedRandomItem.Remove(token); }
  std::vector<RandomItem*> slots;
  int draws = 0;
  engine::EventToken token;
};

TEST(GameViewShop, TheDrawLocksTheShopAndUsesTheFreeDrawOnceThenCoins) {
  ViewGame g;
  GameViewController& view = g.view();
  ShopSlots shop(view);
  GameData& data = GameSave::CurrentGameData();
  g.rig.world.AdvanceClock(std::chrono::seconds(86'401));
  ASSERT_FALSE(platform::LocalNotifications::Scheduled().empty()) << "the return reminders were scheduled";
  g.rig.game->setCoins(0);
  view.onClickedGo();
  ASSERT_EQ(g.rig.game->state, GameState::ShopBat);
  EXPECT_TRUE(view.go_bat_free->ActiveSelf());
  EXPECT_FLOAT_EQ(view.uw_bat_unlockRandom->Alpha(), 1.0f);

  const std::size_t clicks = sounds(g.rig, "clicked");
  view.onUnlockShopRandomTapped();
  EXPECT_EQ(shop.draws, 1);
  EXPECT_TRUE(view._disableAllShopBtn);
  EXPECT_TRUE(data.gotNewbiePrize);
  EXPECT_TRUE(platform::LocalNotifications::Scheduled().empty()) << "the free draw cancels the reminders";
  EXPECT_EQ(g.rig.game->coins, 0);
  EXPECT_FALSE(view.canFreeUnlock());
  EXPECT_FLOAT_EQ(view.uw_bat_unlockRandom->Alpha(), 0.4f);
  EXPECT_TRUE(view.go_bat_pay->ActiveSelf());
  EXPECT_EQ(sounds(g.rig, "clicked") - clicks, 1u);
  view.onUnlockShopRandomTapped();  // locked: no second draw, no click
  EXPECT_EQ(shop.draws, 1);
  EXPECT_EQ(sounds(g.rig, "clicked") - clicks, 1u);

  // Only slots whose bats are not owned are highlighted.
  g.rig.world.RunFor(6.0);
  const auto highlighted = [&](std::size_t i) {
    return shop.slots[i]->uiTweenerAnimation_root->Get("randomAnimation")->twns[0]->Factor() > 0.0f;
  };
  EXPECT_FALSE(highlighted(0));
  EXPECT_TRUE(highlighted(1));
  EXPECT_TRUE(highlighted(2));

  AdMediationController::OnIncentivizedAdFailedShowing.Raise();
  ASSERT_FALSE(view._disableAllShopBtn);
  view.onUnlockShopRandomTapped();
  EXPECT_EQ(shop.draws, 1) << "no free draw left and no coins";
  g.rig.game->setCoins(400);
  view.onUnlockShopRandomTapped();
  EXPECT_EQ(shop.draws, 2);
  EXPECT_EQ(g.rig.game->coins, 230);
  EXPECT_FLOAT_EQ(view.uw_bat_unlockRandom->Alpha(), 1.0f) << "230 coins still buy a draw";
}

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
  EXPECT_TRUE(g.rig.world.Logged("GameViewController: no RandomItemSystem to run the draw"));
  EXPECT_EQ(g.rig.game->coins, 200);
  EXPECT_FALSE(view._disableAllShopBtn);
}

}  // namespace
