// The bat shop as a player meets it: the real game scene, started from a save written by the
// game's own save classes (tests/scenes/saved_game.h), played through taps at screen points.

#include "engine/testing/killed_writer.h"
#include "engine/testing/world.h"
#include "game/bat_controller.h"
#include "game/game_controller.h"
#include "game/game_enums.h"
#include "game_scene_rig.h"
#include "progression/random_item_system.h"
#include "progression/shop_item.h"
#include "saved_game.h"
#include "scenes/game_screens.h"
#include "screens/game_view_controller.h"
#include "ui/label.h"
#include "ui/sprite.h"
#include "ui_animation/ui_tweener_animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using gametest::GameScene;
using gametest::SavedGame;
using namespace std::chrono_literals;

constexpr int kPrice = scenes::kBatPrice;
constexpr int kSavedCoins = kPrice + 330;                   // one draw, and coins left over
// Goes to the scene's options as the clock offset from the first start. Tests without a free draw
// pass 0h instead, which leaves the next draw to be paid in coins.
constexpr auto kAfterTheFreeDraw = std::chrono::hours(25);  // more than a day after the first start

// Passed as the root of later lookups, so that names such as "back", "video" and "draw" are
// searched for inside the shop.
engine::SceneObject* Shop(GameScene& scene) { return scene.World().Find("bat shop"); }
// The cast result is dereferenced unchecked, so the game scene has to be loaded before the first
// call.
GameViewController& View() { return *engine::RefCast<GameViewController>(GameScene::Game().gameViewController); }
std::string BatInUse() { return GameScene::Game().batController->ID; }

// The draw button's face as drawn: its final alpha, container dimming included.
float DrawButtonAlpha(GameScene& scene) {
  engine::SceneObject* draw = scene.World().Find("draw", Shop(scene));
  const ui::Sprite* face = draw ? draw->GetComponentInChildren<ui::Sprite>(true) : nullptr;
  EXPECT_NE(face, nullptr) << "no draw button";
  // With no face the expectation above has already failed the test. The -1 just lets the caller go
  // on without a null dereference, and it would otherwise read as dimmed.
  return face ? face->FinalAlpha() : -1.0f;
}
bool DrawButtonDimmed(GameScene& scene) { return DrawButtonAlpha(scene) < 0.5f; }
// A missing "free" object and an inactive one both read as not shown.
bool FreeFaceShown(GameScene& scene) {
  engine::SceneObject* free = scene.World().Find("free", scene.World().Find("draw", Shop(scene)));
  return free != nullptr && free->ActiveInHierarchy();
}

// Like the other helpers that use ASSERT, this has to return void, and a failed ASSERT leaves the
// helper alone: the calling test records the failure and runs on.
void TapShopButton(GameScene& scene) {
  scene.TapOn("shop button", 0.6);
  ASSERT_EQ(GameScene::State(), GameState::ShopBat);
}
// The free draw's invitation opens on the title; its GO leads to the shop.
void TapInvitationGo(GameScene& scene) {
  scene.TapOn("go", 0.6, scene.World().Find("free draw invitation"));
  ASSERT_EQ(GameScene::State(), GameState::ShopBat);
}
// Steps a single frame, so the caller sees the state right after the tap, with the coins spent and
// the reveal still to come. It checks nothing itself, which lets tests also use it on a dimmed
// button.
void TapDraw(GameScene& scene) {
  scene.World().Tap(scene.PointOf("draw", Shop(scene)));
  scene.World().Step(1);
}
// Runs until the draw's reveal unlocks the shop.
bool UntilRevealed(GameScene& scene) {
  // Call it after a tap that started a draw. The flag is false while the shop is idle, so without
  // a running draw this would succeed at once and prove nothing.
  return scene.World().RunUntil([] { return !View()._disableAllShopBtn; }, 10.0);
}

// ---- A paid bat is owned -------------------------------------------------------------------

struct PaidDraw {
  const char* name;
  bool free;
};

class PaidBat : public ::testing::TestWithParam<PaidDraw> {};

// Two scenes share one save: the first draws and leaves the shop, the second starts from what the
// first stored. The save is declared outside the inner block, so it outlives the first scene, and
// that scene is gone before the second one starts.
TEST_P(PaidBat, IsOwnedWhenBackIsTappedAsSoonAsTheShopAllows) {
  const bool free = GetParam().free;
  // The free case starts with no coins, so nothing but the free draw can pay for the bat.
  SavedGame save([&](GameData& data) { data.coins = free ? 0 : kSavedCoins; });
  std::string won;
  {
    GameScene scene(save.Options(free ? kAfterTheFreeDraw : 0h));
    ASSERT_TRUE(scene.Loaded());
    scene.Play(1.0);
    if (free) {
      TapInvitationGo(scene);
    } else {
      TapShopButton(scene);
    }
    TapDraw(scene);
    // Without a running draw the first BACK would be taken straight away, and the loop below would
    // not test leaving at the reveal.
    ASSERT_TRUE(View()._disableAllShopBtn) << "the draw runs";

    // BACK on every frame: the first one the shop takes leaves it at the reveal.
    const glm::vec2 back = scene.PointOf("back", Shop(scene));
    ASSERT_TRUE(scene.World().RunUntil(
        [&] {
          scene.World().Tap(back);
          return GameScene::State() == GameState::TitleScreen;
        },
        10.0));
    std::optional<GameData> stored = SavedGame::Stored();
    ASSERT_TRUE(stored);
    // The save starts with "b0" alone and a drawn bat is appended, so the new one is at index 1.
    ASSERT_EQ(stored->bats.size(), 2u);
    won = stored->bats[1];
    EXPECT_EQ(BatInUse(), won) << "the drawn bat is equipped";
    EXPECT_EQ(stored->selectedBat, won);
    // The paid case starts at kPrice + 330 and must end at 330; a second charge or a refund would
    // show here.
    EXPECT_EQ(stored->coins, free ? 0 : kSavedCoins - kPrice);
    EXPECT_EQ(stored->gotNewbiePrize, free);
    // Gives anything still running after the early exit time to act before the scene closes, so
    // the restart below would expose a late change to the coins or bats.
    scene.Play(3.0);
  }
  // A restart reads the bat as owned, in use, and paid for once.
  GameScene restarted(save.Options(free ? kAfterTheFreeDraw : 0h));
  EXPECT_TRUE(GameScene::Game().isBatOwned(won));
  EXPECT_EQ(BatInUse(), won);
  EXPECT_EQ(GameScene::Game().coins, free ? 0 : kSavedCoins - kPrice);
  // Comparing the whole list also catches a bat stored twice or in another order.
  EXPECT_EQ(SavedGame::Stored()->bats, (std::vector<std::string>{"b0", won}));
}

// The lambda turns the case name into the test's suffix. GoogleTest accepts letters and digits
// there, so names must not contain spaces or dashes.
INSTANTIATE_TEST_SUITE_P(CoinsAndFree, PaidBat, ::testing::Values(PaidDraw{"Coins", false}, PaidDraw{"Free", true}),
                         [](const auto& test) { return std::string(test.param.name); });

// The child opens the shop, taps the draw and reports once the tap's frame is over (the draw is
// paid); then it plays the draw on at about a millisecond a frame, reporting 2 at the reveal,
// until it is killed.
[[noreturn]] void DrawUntilKilled(const SavedGame& save, int reportFd) {
  GameScene scene(save.Options());
  scene.Play(1.0);
  scene.TapOn("shop button", 0.6);
  TapDraw(scene);
  // Doubles as the value reported: 1 once the draw is paid, 2 once it is revealed. The parent
  // reads the last one to learn how far the child came.
  int step = 1;
  // _exit ends the process at once, without destructors or exit handlers, so a failed report
  // cannot trigger an orderly shutdown that saves something the kill should have prevented.
  if (write(reportFd, &step, sizeof step) != static_cast<ssize_t>(sizeof step)) _exit(3);
  for (;;) {
    scene.World().Step(1);
    // Ties game progress to wall-clock time, so that the parent's delay picks a point in the draw.
    // A kill 60 ms after the report comes after at most about 60 further frames.
    usleep(1000);
    if (step == 1 && !View()._disableAllShopBtn) {
      step = 2;
      if (write(reportFd, &step, sizeof step) != static_cast<ssize_t>(sizeof step)) _exit(3);
    }
  }
}

TEST(PaidBatKilled, AKillDuringTheDrawKeepsThePaidBatForTheRestart) {
  int killedMidDraw = 0;
  // The delays spread the kill from straight after the payment to well into or past the reveal.
  // What must hold afterwards is the same for all of them.
  for (const int delayMs : {0, 1, 5, 20, 60, 1500}) {
    SCOPED_TRACE("killed " + std::to_string(delayMs) + " ms after the payment");
    // Made anew for each delay. A save carried over from the round before would already hold a
    // drawn bat, and the size check of 2 below would fail.
    SavedGame save([](GameData& data) { data.coins = kSavedCoins; });
    const engine::testing::KilledWriter child = engine::testing::KillWhileWriting(
        [&save](int fd) { DrawUntilKilled(save, fd); }, 0, 20000, std::chrono::milliseconds(delayMs));
    ASSERT_TRUE(child.killed) << "the child ended on its own";
    ASSERT_TRUE(child.reported) << "the draw was never paid";
    // A last report of 1 means the reveal had not been reported when the kill came.
    if (child.last == 1) killedMidDraw++;

    GameScene restarted(save.Options());
    ASSERT_TRUE(restarted.Loaded());
    std::optional<GameData> stored = SavedGame::Stored();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->coins, kSavedCoins - kPrice);
    ASSERT_EQ(stored->bats.size(), 2u) << "the paid bat is owned";
    EXPECT_NE(stored->bats[1], "b0");
    EXPECT_TRUE(GameScene::Game().isBatOwned(stored->bats[1]));
  }
  // Keeps the test from passing without testing its subject: if the reveal came before all six
  // kills, the checks above would say nothing about a draw cut short.
  EXPECT_GE(killedMidDraw, 1) << "no kill fell inside a draw";
}

// ---- A saved bat that is no bat --------------------------------------------------------------

struct SavedBats {
  const char* selected;
  std::vector<std::string> owned;
  const char* expectSelected;
  std::vector<std::string> expectOwned;
  // Whether loading this save must log a warning. The test compares it both ways, so an unexpected
  // warning fails as well as a missing one.
  bool warned;
};

class SavedBat : public ::testing::TestWithParam<SavedBats> {};

TEST_P(SavedBat, FallsBackToABatThatHitsAndTheFirstSwingHits) {
  const SavedBats& c = GetParam();
  SavedGame save([&](GameData& data) {
    data.selectedBat = c.selected;
    data.bats = c.owned;
  });
  GameScene scene(save.Options());
  ASSERT_TRUE(scene.Loaded());
  EXPECT_EQ(BatInUse(), c.expectSelected);
  EXPECT_FALSE(GameScene::Game().batController->batProfile.batHitAreas.empty());
  // Read before any play, so the corrected selection and list must have been written back during
  // loading, not just held in memory.
  std::optional<GameData> stored = SavedGame::Stored();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->selectedBat, c.expectSelected);
  EXPECT_EQ(stored->bats, c.expectOwned);
  EXPECT_EQ(scene.World().Logs().CountLevel(engine::LogLevel::Warning) > 0, c.warned);

  // The tutorial holds the first pitch at the bat: the swing hits it.
  scene.Play(1.0);
  scene.TapOn("tap area");
  ASSERT_TRUE(scene.SwingAtNextBall());
  scene.Play(0.3);
  EXPECT_GT(GameScene::Game().getScore(), 0) << "the swing missed";
  EXPECT_NE(GameScene::State(), GameState::Gameover);
}

// In the first row "b9" leaves the owned list and "b0" takes its place in hand. In the third one
// of the two "b2" entries goes. Ids are case-sensitive, so "B1" is dropped. A missing "b0" is put
// back without a warning, as in the row that owns just "b2", and the last row must come through
// unchanged.
INSTANTIATE_TEST_SUITE_P(BadIds, SavedBat,
                         ::testing::Values(SavedBats{"b9", {"b0", "b9", "b2"}, "b0", {"b0", "b2"}, true},
                                           SavedBats{"", {"b0", "b2"}, "b0", {"b0", "b2"}, true},
                                           SavedBats{"b10", {"b0", "", "b2", "b2"}, "b0", {"b0", "b2"}, true},
                                           SavedBats{"B1", {"b0", "B1"}, "b0", {"b0"}, true},
                                           // Equipped but not owned: a draw left at its reveal; it was paid for.
                                           SavedBats{"b5", {"b0", "b2"}, "b5", {"b0", "b2", "b5"}, true},
                                           SavedBats{"b2", {"b2"}, "b2", {"b0", "b2"}, false},
                                           SavedBats{"b3", {"b0", "b3"}, "b3", {"b0", "b3"}, false}));

TEST(SetBat, RefusesABatWhoseProfileDoesNotLoad) {
  SavedGame save([](GameData& data) {
    // The bat in use is deliberately not "b0": a refusal that quietly fell back to the default bat
    // would then show.
    data.bats = {"b0", "b4"};
    data.selectedBat = "b4";
  });
  GameScene scene(save.Options());
  // A copy, not a reference, so a profile half replaced by a refused id would differ from it.
  const BatProfile before = GameScene::Game().batController->batProfile;
  for (const char* bad : {"b9", "", "../b1"}) {
    EXPECT_FALSE(GameScene::Game().setBat(bad)) << bad;
    EXPECT_EQ(BatInUse(), "b4");
    EXPECT_EQ(GameScene::Game().batController->batProfile, before);
    EXPECT_EQ(SavedGame::Stored()->selectedBat, "b4");
  }
  // A good id still works after the refusals, and the choice is stored without leaving the scene.
  EXPECT_TRUE(GameScene::Game().setBat("b0"));
  EXPECT_EQ(SavedGame::Stored()->selectedBat, "b0");
}

// ---- The title's shop button -----------------------------------------------------------------

struct Highlight {
  const char* name;
  int coins;
  bool freeDraw;
  bool allOwned;
  bool shown;
};

class ShopButtonHighlight : public ::testing::TestWithParam<Highlight> {};

// Asks for both an active object and a visible sprite, since a glow that is active but faded out
// is not shown to the player.
bool HighlightShown(GameScene& scene) {
  engine::SceneObject* glow = scene.World().Find("shop highlight");
  const ui::Sprite* sprite = glow ? glow->GetComponentInChildren<ui::Sprite>(true) : nullptr;
  return glow != nullptr && glow->ActiveInHierarchy() && sprite != nullptr && sprite->FinalAlpha() > 0.5f;
}

TEST_P(ShopButtonHighlight, ShowsOnTheTitleExactlyWhenADrawCanRun) {
  const Highlight& c = GetParam();
  SavedGame save([&](GameData& data) {
    data.coins = c.coins;
    if (c.allOwned) data.bats = {"b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8"};
  });
  GameScene scene(save.Options(c.freeDraw ? kAfterTheFreeDraw : 0h));
  scene.Play(1.0);
  // Also holds in the free-draw case, where the invitation lies over the title without changing
  // the state.
  ASSERT_EQ(GameScene::State(), GameState::TitleScreen);
  EXPECT_EQ(HighlightShown(scene), c.shown);
}

// The first two rows sit on either side of the limit: exactly kPrice lights the button, one coin
// less does not. The last row has coins and a free draw, yet stays dark because no bat is left to
// win.
INSTANTIATE_TEST_SUITE_P(Cases, ShopButtonHighlight,
                         ::testing::Values(Highlight{"EnoughCoins", kPrice, false, false, true},
                                           Highlight{"OneCoinShort", kPrice - 1, false, false, false},
                                           Highlight{"NoCoins", 0, false, false, false},
                                           Highlight{"FreeDraw", 0, true, false, true},
                                           Highlight{"AllBatsOwned", 999, true, true, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ShopButtonHighlight, GoesOutWhenTheLastAffordableDrawIsSpentAndComesBackWithCoins) {
  // Pays for one draw and leaves 10 coins.
  SavedGame save([](GameData& data) { data.coins = kPrice + 10; });
  GameScene scene(save.Options());
  scene.Play(1.0);
  ASSERT_TRUE(HighlightShown(scene));
  TapShopButton(scene);
  TapDraw(scene);
  ASSERT_TRUE(UntilRevealed(scene));
  scene.TapOn("back", 1.0, Shop(scene));
  ASSERT_EQ(GameScene::State(), GameState::TitleScreen);
  EXPECT_FALSE(HighlightShown(scene)) << "10 coins buy no draw";
}

// ---- The draw button -------------------------------------------------------------------------

TEST(DrawButton, IsDimmedWhileTheDrawIsOutOfReachAndStaysSoWhenTapped) {
  SavedGame save([](GameData& data) { data.coins = kPrice - 1; });
  GameScene scene(save.Options());
  scene.Play(1.0);
  TapShopButton(scene);
  EXPECT_TRUE(DrawButtonDimmed(scene));
  EXPECT_FALSE(FreeFaceShown(scene));
  // The press tint of the tap must not light it up.
  TapDraw(scene);
  // Long enough for the press tint to run its course, so the check sees the colour the button
  // settles on.
  scene.Play(0.6);
  EXPECT_TRUE(DrawButtonDimmed(scene));
  EXPECT_EQ(GameScene::Game().coins, kPrice - 1);
  EXPECT_EQ(SavedGame::Stored()->bats.size(), 1u);
}

// The shop's video button is dimmed while no video is ready, and a tap on it (which asks for
// one all the same) must not light it up with the press tint.
TEST(ShopVideoButton, IsDimmedWithoutAVideoAndStaysSoWhenTapped) {
  GameScene::Options options;
  options.adProfile = GameScene::AdsThatAlwaysFill();
  // The profile would fill any request, so being offline is what leaves the shop without a video.
  options.adProfile->offline = true;
  GameScene scene(options);
  scene.Play(1.0);
  TapShopButton(scene);
  const auto faceAlpha = [&scene] {
    engine::SceneObject* video = scene.World().Find("video", Shop(scene));
    const ui::Sprite* face = video ? video->GetComponentInChildren<ui::Sprite>(true) : nullptr;
    EXPECT_NE(face, nullptr) << "no video button";
    return face ? face->FinalAlpha() : -1.0f;
  };
  EXPECT_LT(faceAlpha(), 0.5f);
  scene.TapOn("video", 0.6, Shop(scene));
  EXPECT_LT(faceAlpha(), 0.5f);
}

TEST(DrawButton, LitWhenAffordableAndDimmedOnceTheDrawHasSpentTheCoins) {
  SavedGame save([](GameData& data) { data.coins = kPrice + 20; });
  GameScene scene(save.Options());
  scene.Play(1.0);
  TapShopButton(scene);
  EXPECT_FALSE(DrawButtonDimmed(scene));
  TapDraw(scene);
  // Checked one frame after the tap: the button dims when the coins are spent, not when the bat is
  // revealed.
  EXPECT_TRUE(DrawButtonDimmed(scene)) << "20 coins left";
  ASSERT_TRUE(UntilRevealed(scene));
  scene.Play(1.0);
  // The lock of the running draw is off by now, so the dimming here has to come from the 20 coins
  // left.
  EXPECT_TRUE(DrawButtonDimmed(scene));
  TapDraw(scene);
  scene.Play(0.6);
  EXPECT_TRUE(DrawButtonDimmed(scene));
  // Back on the title and into the shop again: still dimmed.
  scene.TapOn("back", 1.0, Shop(scene));
  TapShopButton(scene);
  EXPECT_TRUE(DrawButtonDimmed(scene));
}

TEST(DrawButton, TheFreeDrawIsLitWithItsFreeFaceThenDimmedWhenUsed) {
  SavedGame save([](GameData& data) { data.coins = 0; });
  GameScene scene(save.Options(kAfterTheFreeDraw));
  scene.Play(1.0);
  TapInvitationGo(scene);
  EXPECT_FALSE(DrawButtonDimmed(scene));
  EXPECT_TRUE(FreeFaceShown(scene));
  TapDraw(scene);
  ASSERT_TRUE(UntilRevealed(scene));
  scene.Play(1.0);
  EXPECT_TRUE(DrawButtonDimmed(scene));
  EXPECT_FALSE(FreeFaceShown(scene)) << "the next draw is paid";
}

TEST(DrawButton, FollowsEveryCoinChangeInTheShop) {
  // Dev mode grants the video's coins at once.
  {
    SavedGame save([](GameData& data) { data.coins = kPrice - 20; }, true);
    GameScene scene(save.Options());
    scene.Play(1.0);
    TapShopButton(scene);
    ASSERT_TRUE(DrawButtonDimmed(scene));
    scene.TapOn("video", 0.6, Shop(scene));
    // The video grants 35 coins: kPrice - 20 + 35 = kPrice + 15, enough to cross the price while
    // the shop stays open.
    ASSERT_EQ(GameScene::Game().coins, kPrice + 15);
    EXPECT_FALSE(DrawButtonDimmed(scene)) << "the video's coins buy a draw";
  }
  {
    // With the free draw waiting, a coin change keeps the button lit and free.
    SavedGame save([](GameData& data) { data.coins = 0; }, true);
    GameScene scene(save.Options(kAfterTheFreeDraw));
    scene.Play(1.0);
    TapInvitationGo(scene);
    scene.TapOn("video", 0.6, Shop(scene));
    ASSERT_EQ(GameScene::Game().coins, 35);
    EXPECT_FALSE(DrawButtonDimmed(scene));
    EXPECT_TRUE(FreeFaceShown(scene));
  }
}

TEST(DrawButton, IsDimmedWhenEveryBatIsOwned) {
  SavedGame save([](GameData& data) {
    data.coins = 999;
    data.bats = {"b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8"};
  });
  GameScene scene(save.Options());
  scene.Play(1.0);
  TapShopButton(scene);
  EXPECT_TRUE(DrawButtonDimmed(scene));
}

// ---- What the shop says ----------------------------------------------------------------------

TEST(ShopLabels, TheDamageRowIsCaptionedAndADrawnBatIsNamed) {
  SavedGame save([](GameData& data) { data.coins = kPrice; });
  GameScene scene(save.Options());
  scene.Play(1.0);
  TapShopButton(scene);
  engine::SceneObject* damage = scene.World().Find("damage", Shop(scene));
  ASSERT_NE(damage, nullptr);
  EXPECT_EQ(scene.World().Find("caption", damage)->GetComponent<ui::Label>()->Text(), "DAMAGE");
  for (const char* area : {"OK", "HOMERUN", "PERFECT"}) {
    engine::SceneObject* caption = scene.World().Find(std::string("area ") + area, damage);
    ASSERT_NE(caption, nullptr) << area;
    EXPECT_EQ(caption->GetComponent<ui::Label>()->Text(), area);
  }
  // Refers into the live profile, so it is read here, before the draw below equips another bat.
  const std::vector<BatHitArea>& areas = GameScene::Game().batController->batProfile.batHitAreas;
  EXPECT_EQ(View().batDmg3->Text(), xml::FloatText(areas[4].damage, true));

  TapDraw(scene);
  ASSERT_TRUE(UntilRevealed(scene));
  scene.Play(0.4);
  const std::string won = BatInUse();
  const ShopItem* slot = scene.World().Find("slot " + won)->GetComponent<ShopItem>();
  // An empty name would match an empty banner label and prove nothing.
  ASSERT_FALSE(slot->batName.empty());
  engine::SceneObject* banner = scene.World().Find("new bat", Shop(scene));
  const ui::Label* name = scene.World().Find("name", banner)->GetComponent<ui::Label>();
  EXPECT_EQ(name->Text(), slot->batName);
  EXPECT_GT(name->FinalAlpha(), 0.9f) << "the name shows at the reveal";
  scene.Play(3.0);
  EXPECT_LT(name->FinalAlpha(), 0.01f) << "and goes";
}

// ---- The draw's pace -------------------------------------------------------------------------

TEST(DrawCurve, SlowsTowardsTheEndAndLetsEveryHighlightEndBeforeItsSlotComesRound) {
  GameScene scene;
  const RandomItemSystem& system = *RandomItemSystem::GetInstance();
  UITweenerAnimation* slot = scene.World().Find("slot b0")->GetComponent<UITweenerAnimation>();
  const float highlight = slot->Duration("randomAnimation");
  ASSERT_GT(highlight, 0.0f);
  constexpr float kFrame = 1.0f / 60.0f;
  // Tries each step count from randomTimesMin up to but not including randomTimesMax. at[i] is the
  // curve's value at i/n, the share of the draw's duration that has passed when step i lights its
  // slot.
  for (int n = system.randomTimesMin; n < system.randomTimesMax; n++) {
    std::vector<float> at;
    for (int i = 0; i < n; i++)
      at.push_back(system.randomAnimationCurve.Evaluate(static_cast<float>(i) / static_cast<float>(n)));
    for (int i = 2; i < n; i++) {
      // Each gap must be at least as long as the one before it. At i = 2 that compares at[2] -
      // at[1] with at[1] - at[0]; the 1e-6 absorbs float rounding.
      EXPECT_GE(at[i] - at[i - 1], at[i - 1] - at[i - 2] - 1e-6f) << n << " steps: step " << i << " is quicker";
    }
    // With c candidates a slot is lit again c steps later; two frames of slack for the frame grid.
    for (int c = 2; c <= std::min(n - 1, 8); c++) {
      for (int i = 0; i + c < n; i++) {
        // The shortest duration is the tightest case, because the gaps scale with it. With c = 3,
        // steps 0 and 3 light the same slot, so the time between them must exceed the highlight
        // plus two frames, about 0.033 s.
        EXPECT_GT(system.randomDurationMin * (at[i + c] - at[i]), highlight + 2 * kFrame)
            << n << " steps, " << c << " candidates, step " << i;
      }
    }
  }
}

class DrawAll : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(DrawAll, EveryDrawRunsCleanAndRevealsTheBatItCharged) {
  // Pays for exactly the eight bats missing beside "b0", so the coins must end at 0.
  SavedGame save([](GameData& data) { data.coins = kPrice * 8; });
  GameScene scene(save.Options(0h, GetParam()));
  scene.Play(1.0);
  TapShopButton(scene);
  for (int draw = 1; draw <= 8; draw++) {
    SCOPED_TRACE("draw " + std::to_string(draw));
    TapDraw(scene);
    // Read while the draw is still running: the bat is stored with the payment, and the reveal
    // must then equip that same one, the last in the list. After draw 1 the list holds 2 bats,
    // after draw 8 all 9.
    const std::vector<std::string> owned = SavedGame::Stored()->bats;
    ASSERT_EQ(owned.size(), static_cast<std::size_t>(draw + 1));
    ASSERT_TRUE(UntilRevealed(scene));
    EXPECT_EQ(BatInUse(), owned.back());
    scene.Play(1.0);
  }
  EXPECT_TRUE(GameScene::Game().ownAllBats());
  EXPECT_EQ(GameScene::Game().coins, 0);
  // One finish per draw; a draw that ended twice or not at all would change the count.
  EXPECT_EQ(scene.World().LogCount("finishedAnimatingRandom"), 8u);
  EXPECT_EQ(scene.World().Logs().CountContaining("highlighted again"), 0u);
  EXPECT_EQ(scene.World().Logs().CountContaining("RandomItemSystem"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, DrawAll, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace
