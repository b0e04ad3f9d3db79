// The bat shop's screen and its draw as a player uses them: the real game scene from a prepared
// save, taps at screen points; what shows is read off the scene's widgets and the mixer.

#include "engine/audio/audio_capture.h"
#include "engine/audio/audio_mixer.h"
#include "engine/event.h"
#include "foundation/xml_io.h"
#include "game/bat_controller.h"
#include "game/game_controller.h"
#include "game/game_enums.h"
#include "game_scene_rig.h"
#include "platform/local_notifications.h"
#include "progression/game_save.h"
#include "progression/random_item_system.h"
#include "progression/shop_item.h"
#include "saved_game.h"
#include "scenes/game_screens.h"
#include "screens/game_view_controller.h"
#include "ui/label.h"
#include "ui/sprite.h"
#include "ui/tweener.h"
#include "ui/widget.h"
#include "ui_animation/ui_tweener_animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using gametest::GameScene;
using gametest::SavedGame;
using namespace std::chrono_literals;

constexpr int kPrice = scenes::kBatPrice;
const std::vector<std::string> kAllBats{"b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8"};

engine::SceneObject* Shop(GameScene& scene) { return scene.Object("bat shop"); }
engine::SceneObject* Slot(GameScene& scene, const std::string& id) { return scene.Object("slot " + id, Shop(scene)); }
GameViewController& View() { return *engine::RefCast<GameViewController>(GameScene::Game().gameViewController); }
std::string BatInUse() { return GameScene::Game().batController->ID; }
std::vector<std::string> OwnedNow() { return GameSave::CurrentGameData().bats; }
bool Owns(const std::string& id) {
  const std::vector<std::string> bats = OwnedNow();
  return std::count(bats.begin(), bats.end(), id) == 1;
}

// The clicks heard since the scene loaded, from the mixer's voices.
struct Clicks {
  Clicks() { engine::AudioMixer::Get().StartCapture(); }
  ~Clicks() { engine::AudioMixer::Get().StopCapture(); }
  Clicks(const Clicks&) = delete;
  Clicks& operator=(const Clicks&) = delete;
  std::size_t Count() const {
    return engine::AudioMixer::Get().Capture().Events(engine::AudioVoiceEvent::Kind::Start, "clicked").size();
  }
};

void TapShopButton(GameScene& scene) {
  scene.TapOn("shop button", 0.6);
  ASSERT_EQ(GameScene::State(), GameState::ShopBat);
}
void TapDraw(GameScene& scene) {
  scene.World().Tap(scene.PointOf("draw", Shop(scene)));
  scene.World().Step(1);
}
void TapSlot(GameScene& scene, const std::string& id, double settle = 0.4) {
  scene.TapOn("slot " + id, settle, Shop(scene));
}
bool UntilRevealed(GameScene& scene) {
  return scene.World().RunUntil([] { return !View()._disableAllShopBtn; }, 10.0);
}

// The draw button's own alpha (its container), and whether the free face shows.
float DrawAlpha(GameScene& scene) {
  engine::SceneObject* draw = scene.Object("draw", Shop(scene));
  const ui::Widget* w = draw ? draw->GetComponent<ui::Widget>() : nullptr;
  EXPECT_NE(w, nullptr);
  return w ? w->Alpha() : -1.0f;
}
bool FaceShown(GameScene& scene, const char* face) {
  engine::SceneObject* o = scene.Object(face, scene.Object("draw", Shop(scene)));
  return o != nullptr && o->ActiveInHierarchy();
}

// A slot's cover (gone when the bat is owned) and its frame (shown on the bat in use).
float SlotPart(GameScene& scene, const std::string& id, const char* part) {
  const ui::Sprite* s = scene.Get<ui::Sprite>(part, Slot(scene, id));
  EXPECT_NE(s, nullptr) << id << " " << part;
  return s ? s->Alpha() : -1.0f;
}
bool Covered(GameScene& scene, const std::string& id) { return SlotPart(scene, id, "locked") > 0.5f; }
bool Framed(GameScene& scene, const std::string& id) { return SlotPart(scene, id, "selected") > 0.5f; }

// Counts each slot's draw highlights (the plays of its "randomAnimation" that end).
std::shared_ptr<std::map<std::string, int>> CountHighlights(GameScene& scene) {
  auto counts = std::make_shared<std::map<std::string, int>>();
  for (const std::string& id : kAllBats) {
    (*counts)[id] = 0;
    UITweenerAnimation* animation = Slot(scene, id)->GetComponent<UITweenerAnimation>();
    ui::Tweener* flash = animation->Get("randomAnimation")->twns[0].Get();
    flash->OnFinished().Add([counts, id] { (*counts)[id]++; });
  }
  return counts;
}

// The selected bat's damage to a boss for an OK, a HOMERUN and a PERFECT: hit areas 0, 3, 4.
void ExpectDamageRowOf(GameScene& scene) {
  const std::vector<BatHitArea>& areas = GameScene::Game().batController->batProfile.batHitAreas;
  ASSERT_EQ(areas.size(), 5u);
  engine::SceneObject* damage = scene.Object("damage", Shop(scene));
  const std::pair<const char*, std::size_t> shown[] = {{"damage 1", 0}, {"damage 2", 3}, {"damage 3", 4}};
  for (auto [name, index] : shown) {
    const std::string text = scene.Get<ui::Label>(name, damage)->Text();
    float read = 0.0f;
    ASSERT_TRUE(xml::ParseFloat(text, read)) << name << ": " << text;
    EXPECT_EQ(read, areas[index].damage) << name;
    EXPECT_EQ(text.find(".0"), std::string::npos) << "shortest form: " << text;
  }
}

}  // namespace

namespace {

int Direction(UITweenerAnimation* animation, const char* collection) {
  return animation->Get(collection)->twns[0]->Direction();
}

// Counts the draws started while alive.
struct Draws {
  int started = 0;
  engine::EventToken token = RandomItemSystem::OnStartedRandomItem.Add([this] { started++; });
  ~Draws() { RandomItemSystem::OnStartedRandomItem.Remove(token); }
};

TEST(ShopScreen, OpensOnThePaidFaceWithTheBatsDamageEquipsOnlyOwnedBatsAndBackClosesIt) {
  SavedGame save([](GameData& data) { data.bats = {"b0", "b6"}; });
  GameScene scene(save.Options());
  const Clicks clicks;
  scene.Play(1.0);
  TapShopButton(scene);
  EXPECT_EQ(clicks.Count(), 1u);
  EXPECT_TRUE(Shop(scene)->ActiveSelf());
  EXPECT_EQ(Direction(View().ani_menu.Get(), "batShop_open"), 1);
  EXPECT_FLOAT_EQ(DrawAlpha(scene), 0.4f) << "no coins and no free draw";
  EXPECT_TRUE(FaceShown(scene, "pay"));
  EXPECT_FALSE(FaceShown(scene, "free"));
  ExpectDamageRowOf(scene);

  // A bat not owned is not equipped; an owned one is, and the row shows its damage. Every slot
  // tap clicks.
  TapSlot(scene, "b5");
  EXPECT_EQ(BatInUse(), "b0");
  EXPECT_EQ(SavedGame::Stored()->selectedBat, "b0");
  TapSlot(scene, "b6");
  EXPECT_EQ(BatInUse(), "b6");
  EXPECT_EQ(SavedGame::Stored()->selectedBat, "b6");
  ExpectDamageRowOf(scene);
  EXPECT_EQ(clicks.Count(), 3u);

  // BACK slides the shop away and puts it away once it has gone.
  scene.World().Tap(scene.PointOf("back", Shop(scene)));
  scene.World().Step(1);
  EXPECT_EQ(GameScene::State(), GameState::TitleScreen);
  EXPECT_EQ(Direction(View().ani_menu.Get(), "batShop_open"), -1);
  EXPECT_TRUE(Shop(scene)->ActiveSelf()) << "for its closing slide";
  scene.Play(0.6);
  EXPECT_FALSE(Shop(scene)->ActiveSelf());
  EXPECT_EQ(clicks.Count(), 4u);
}

TEST(ShopScreen, TheSlotsShowTheirBatsWhichAreOwnedAndWhichIsInUse) {
  SavedGame save([](GameData& data) {
    data.bats = {"b0", "b3"};
    data.selectedBat = "b3";
  });
  GameScene scene(save.Options());
  scene.Play(1.0);
  TapShopButton(scene);
  for (const std::string& id : kAllBats) {
    SCOPED_TRACE(id);
    const bool owned = id == "b0" || id == "b3";
    EXPECT_EQ(scene.Get<ui::Sprite>("bat", Slot(scene, id))->SpriteName(), id);
    EXPECT_EQ(Covered(scene, id), !owned);
    EXPECT_EQ(Framed(scene, id), id == "b3");
  }
  EXPECT_EQ(GameScene::Game().currentSelectedBatItem.Get(), Slot(scene, "b3")->GetComponent<ShopItem>());

  // A tap on an owned bat equips it and moves the frame; one on a bat not owned changes nothing.
  TapSlot(scene, "b0");
  EXPECT_TRUE(scene.World().Logged("setBat b0"));
  EXPECT_EQ(BatInUse(), "b0");
  EXPECT_EQ(SavedGame::Stored()->selectedBat, "b0");
  EXPECT_TRUE(Framed(scene, "b0"));
  EXPECT_FALSE(Framed(scene, "b3"));
  EXPECT_EQ(GameScene::Game().currentSelectedBatItem.Get(), Slot(scene, "b0")->GetComponent<ShopItem>());
  TapSlot(scene, "b5");
  EXPECT_EQ(BatInUse(), "b0");
  EXPECT_FALSE(Framed(scene, "b5"));
  EXPECT_TRUE(Framed(scene, "b0"));
  EXPECT_EQ(GameScene::Game().currentSelectedBatItem.Get(), Slot(scene, "b0")->GetComponent<ShopItem>());
}

// While a draw runs the shop takes no tap that changes anything: slots and BACK still click, the
// draw and video buttons do not even do that.
TEST(ShopScreen, WhileTheDrawRunsItsButtonsChangeNothing) {
  SavedGame save([](GameData& data) {
    data.coins = 2 * kPrice;  // a second draw would be affordable
    data.bats = {"b0", "b2"};
  });
  GameScene::Options options = save.Options();
  options.adProfile = GameScene::AdsThatAlwaysFill();
  GameScene scene(options);
  const Clicks clicks;
  const Draws draws;
  scene.Play(2.0);  // a video is ready
  TapShopButton(scene);
  ASSERT_TRUE(Framed(scene, "b0"));
  TapDraw(scene);
  ASSERT_TRUE(View()._disableAllShopBtn);
  EXPECT_EQ(draws.started, 1);
  EXPECT_EQ(clicks.Count(), 2u);
  scene.Play(0.2);
  EXPECT_FALSE(Framed(scene, "b0")) << "the bat in use lets go of its frame for the draw";
  const ShopItem* current = GameScene::Game().currentSelectedBatItem.Get();

  const std::size_t videos = scene.World().LogCount("- AMC - Start showing the IncentivizedAd");
  TapSlot(scene, "b2", 0.05);
  scene.TapOn("back", 0.05, Shop(scene));
  TapDraw(scene);
  scene.TapOn("video", 0.05, Shop(scene));
  ASSERT_TRUE(View()._disableAllShopBtn) << "the draw should still run";
  EXPECT_EQ(GameScene::State(), GameState::ShopBat);
  EXPECT_EQ(BatInUse(), "b0");
  EXPECT_EQ(SavedGame::Stored()->selectedBat, "b0");
  EXPECT_FALSE(Framed(scene, "b2"));
  EXPECT_EQ(GameScene::Game().currentSelectedBatItem.Get(), current);
  EXPECT_EQ(draws.started, 1);
  EXPECT_EQ(GameScene::Game().coins, kPrice);
  EXPECT_EQ(scene.World().LogCount("- AMC - Start showing the IncentivizedAd"), videos);
  EXPECT_EQ(clicks.Count(), 4u);
  ASSERT_TRUE(UntilRevealed(scene));
}

// A tap on the draw button that cannot draw (every bat owned, or too few coins and no free draw)
// only clicks: nothing is charged, no draw starts and the shop stays open to taps.
TEST(ShopScreen, ADrawThatCannotRunOnlyClicks) {
  for (const bool allOwned : {false, true}) {
    SCOPED_TRACE(allOwned ? "every bat owned" : "too few coins");
    const int coins = allOwned ? 1000 : kPrice - 1;
    SavedGame save([&](GameData& data) {
      data.coins = coins;
      if (allOwned) data.bats = kAllBats;
    });
    GameScene scene(save.Options());
    const Clicks clicks;
    const Draws draws;
    scene.Play(1.0);
    TapShopButton(scene);
    TapDraw(scene);
    scene.Play(1.0);
    EXPECT_EQ(clicks.Count(), 2u);
    EXPECT_EQ(draws.started, 0);
    EXPECT_EQ(GameScene::Game().coins, coins);
    EXPECT_FALSE(SavedGame::Stored()->gotNewbiePrize);
    EXPECT_EQ(SavedGame::Stored()->bats.size(), allOwned ? 9u : 1u);
    scene.TapOn("back", 0.6, Shop(scene));
    EXPECT_EQ(GameScene::State(), GameState::TitleScreen) << "the shop was not locked";
  }
}

// The free draw: the invitation opens on the title only once more than a day has gone since the
// first start, GO opens the shop on the free face, the draw is free, cancels the reminders and
// lights only the bats not owned; it never comes back, and later draws cost the price.
TEST(FreeDraw, OpensAfterMoreThanADayIsFreeOnceAndThenDrawsCost) {
  SavedGame save([](GameData& data) {
    data.coins = kPrice;
    data.bestScore = 4321;
  });
  GameScene scene(save.Options());
  const Draws draws;
  scene.Play(1.0);
  engine::SceneObject* invitation = scene.Object("free draw invitation");
  const auto invited = [&] {
    engine::SceneObject* go = scene.Object("go", invitation);
    return go != nullptr && go->ActiveInHierarchy();
  };
  const auto backToTheTitle = [&] {
    TapShopButton(scene);
    scene.TapOn("back", 1.0, Shop(scene));
    ASSERT_EQ(GameScene::State(), GameState::TitleScreen);
  };
  EXPECT_EQ(scene.Get<ui::Label>("best", scene.Object("title"))->Text(), "BEST: 4321");
  ASSERT_FALSE(platform::LocalNotifications::Scheduled().empty()) << "the return reminders";
  scene.World().AdvanceClock(86400s);
  backToTheTitle();
  EXPECT_FALSE(invited()) << "exactly one day is not more than one day";
  scene.World().AdvanceClock(1s);
  backToTheTitle();
  ASSERT_TRUE(invited());

  // GO closes the invitation and opens the shop with the draw free.
  scene.TapOn("go", 0.8, invitation);
  ASSERT_EQ(GameScene::State(), GameState::ShopBat);
  EXPECT_FALSE(invited());
  EXPECT_EQ(invitation->GetComponent<UITweenerAnimation>()->Get("open")->twns[0]->Direction(), -1);
  EXPECT_FLOAT_EQ(DrawAlpha(scene), 1.0f);
  EXPECT_TRUE(FaceShown(scene, "free"));
  EXPECT_FALSE(FaceShown(scene, "pay"));

  const std::shared_ptr<std::map<std::string, int>> highlights = CountHighlights(scene);
  TapDraw(scene);
  EXPECT_EQ(draws.started, 1);
  EXPECT_TRUE(View()._disableAllShopBtn);
  EXPECT_TRUE(SavedGame::Stored()->gotNewbiePrize);
  EXPECT_EQ(GameScene::Game().coins, kPrice) << "the free draw costs nothing";
  EXPECT_TRUE(platform::LocalNotifications::Scheduled().empty()) << "the free draw cancels the reminders";
  EXPECT_TRUE(FaceShown(scene, "pay"));
  EXPECT_FALSE(FaceShown(scene, "free"));
  EXPECT_FLOAT_EQ(DrawAlpha(scene), 1.0f) << "the coins buy the next draw";
  ASSERT_TRUE(UntilRevealed(scene));
  const std::vector<std::string> owned = SavedGame::Stored()->bats;
  ASSERT_EQ(owned.size(), 2u);
  EXPECT_EQ(BatInUse(), owned.back());
  EXPECT_EQ(SavedGame::Stored()->selectedBat, owned.back());
  EXPECT_EQ((*highlights)["b0"], 0) << "an owned bat is no candidate";
  for (const std::string& id : kAllBats) {
    if (id != "b0") {
      EXPECT_GT((*highlights)[id], 0) << id;
    }
  }

  // Never again, however long the player waits.
  scene.Play(1.0);
  scene.TapOn("back", 1.0, Shop(scene));
  scene.World().AdvanceClock(72h);
  backToTheTitle();
  EXPECT_FALSE(invited()) << "no invitation once the free draw is used";
  TapShopButton(scene);
  EXPECT_FALSE(FaceShown(scene, "free"));
  TapDraw(scene);
  EXPECT_EQ(draws.started, 2);
  EXPECT_EQ(GameScene::Game().coins, 0) << "from now on a draw costs the price";
  ASSERT_TRUE(UntilRevealed(scene));
  EXPECT_EQ(SavedGame::Stored()->bats.size(), 3u);
  EXPECT_FLOAT_EQ(DrawAlpha(scene), 0.4f);
  TapDraw(scene);
  scene.Play(1.0);
  EXPECT_EQ(draws.started, 2) << "no coins, no free draw: the tap draws nothing";
  EXPECT_EQ(SavedGame::Stored()->bats.size(), 3u);
}

TEST(ShopDraw, TheLastBatLeftIsHighlightedOnceThenEquippedAndNothingIsLeftToDraw) {
  SavedGame save([](GameData& data) {
    data.bats = {"b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7"};
    data.coins = kPrice + 330;
  });
  GameScene scene(save.Options());
  const Draws draws;
  scene.Play(1.0);
  TapShopButton(scene);
  const std::shared_ptr<std::map<std::string, int>> highlights = CountHighlights(scene);
  TapDraw(scene);
  EXPECT_TRUE(View()._disableAllShopBtn);
  // Paid and owned in the same save, before anything plays.
  EXPECT_EQ(GameScene::Game().coins, 330);
  EXPECT_TRUE(Owns("b8"));
  EXPECT_EQ(SavedGame::Stored()->bats, OwnedNow());

  // The one highlight ends and the bat is equipped; its reveal adds no second entry.
  ASSERT_TRUE(scene.World().RunUntil([] { return BatInUse() == "b8"; }, 2.0));
  EXPECT_FALSE(View()._disableAllShopBtn);
  EXPECT_EQ(GameScene::Game().currentSelectedBatItem.Get(), Slot(scene, "b8")->GetComponent<ShopItem>());
  scene.Play(1.0);
  EXPECT_TRUE(Owns("b8"));
  EXPECT_EQ((*highlights)["b8"], 1);
  EXPECT_TRUE(GameScene::Game().ownAllBats());

  TapDraw(scene);
  scene.Play(1.0);
  EXPECT_EQ(draws.started, 1);
  EXPECT_EQ(GameScene::Game().coins, 330);
}

// With three bats left and the draw set to ten steps, the shuffle's first candidate is lit on
// steps 1, 4, 7 and 10 and wins; the other two are lit three times.
TEST(ShopDraw, ThreeCandidatesAndTenStepsTheWinnerIsLitFourTimes) {
  SavedGame save([](GameData& data) {
    data.bats = {"b0", "b1", "b3", "b4", "b6", "b8"};
    data.coins = kPrice;
  });
  GameScene scene(save.Options());
  RandomItemSystem::GetInstance()->randomTimesMin = 10;
  RandomItemSystem::GetInstance()->randomTimesMax = 11;
  scene.Play(1.0);
  TapShopButton(scene);
  const std::shared_ptr<std::map<std::string, int>> highlights = CountHighlights(scene);
  TapDraw(scene);
  ASSERT_TRUE(UntilRevealed(scene));
  scene.Play(1.0);

  std::vector<std::string> won;
  for (const std::string id : {"b2", "b5", "b7"}) {
    if (Owns(id)) won.push_back(id);
  }
  ASSERT_EQ(won.size(), 1u);
  EXPECT_EQ(BatInUse(), won[0]);
  int total = 0;
  for (const std::string& id : kAllBats) {
    total += (*highlights)[id];
    if (id == "b2" || id == "b5" || id == "b7") {
      EXPECT_EQ((*highlights)[id], id == won[0] ? 4 : 3) << id;
    } else {
      EXPECT_EQ((*highlights)[id], 0) << id;
    }
  }
  EXPECT_EQ(total, 10);
  EXPECT_EQ(scene.World().LogCount("finishedAnimatingRandom"), 1u);
}

}  // namespace
