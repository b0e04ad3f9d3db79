// The bat shop's draw as the player meets it: the game view's draw button over the real slots,
// the draw system and the gameplay controller, with the device clock moved for the free draw.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "game/game_controller.h"
#include "platform/local_notifications.h"
#include "foundation/xml_serializer.h"
#include "progression/game_save.h"
#include "progression/random_item_system.h"
#include "screens/day_two_view_button.h"
#include "screens/day_two_view_controller.h"
#include "screens/game_view_controller.h"
#include "../game/game_rig.h"
#include "../progression/shop_rig.h"

namespace {

using game_testing::GameRig;
using namespace std::chrono_literals;

struct ShopDrawTest : ::testing::Test {
  GameRig rig;
  RandomItemSystem* system = nullptr;
  std::vector<shop_testing::Slot> slots;
  int started = 0;
  engine::EventToken startedToken = RandomItemSystem::OnStartedRandomItem.Add([this] { started++; });

  void SetUp() override {
    system = shop_testing::makeSystem();
    slots = shop_testing::makeShop();
    shop_testing::countHighlights(slots);
    for (const shop_testing::Slot& s : slots) rig.view->shopItems.emplace_back(s.item);
    rig.world.Step(1);
  }
  void TearDown() override { RandomItemSystem::OnStartedRandomItem.Remove(startedToken); }

  std::vector<std::string>& bats() { return GameSave::CurrentGameData().bats; }
  bool owns(const std::string& id) { return std::count(bats().begin(), bats().end(), id) == 1; }
  /// Opens the shop from the title screen, taps the draw button and runs until the draw is over;
  /// the bat is owned from the tap on, paid for in the same save.
  void drawInShop() {
    if (rig.game->state != GameState::ShopBat) {
      ASSERT_TRUE(rig.game->requestBatShop());
      rig.view->enableBatShop(true, false);
    }
    const std::size_t owned = bats().size();
    rig.view->onUnlockShopRandomTapped();
    ASSERT_EQ(bats().size(), owned + 1);
    ASSERT_TRUE(rig.world.RunUntil([&] { return !rig.view->_disableAllShopBtn; }, 10.0));
    EXPECT_EQ(rig.bat->ID, bats().back());
  }
};

TEST_F(ShopDrawTest, TheFreeDrawOpensAfterMoreThanADayAndNeverAgain) {
  EXPECT_FALSE(rig.view->canFreeUnlock());
  rig.world.AdvanceClock(86400s);  // exactly one day is not more than one
  EXPECT_FALSE(rig.view->canFreeUnlock());
  rig.world.AdvanceClock(1s);
  ASSERT_TRUE(rig.view->canFreeUnlock());
  ASSERT_FALSE(platform::LocalNotifications::Scheduled().empty());  // the later reminders

  // Back on the title screen the invitation opens; GO opens the shop with the free face.
  ASSERT_TRUE(rig.game->requestBatShop());
  ASSERT_TRUE(rig.game->requestTitleScreen());
  ASSERT_TRUE(rig.dayTwo->canClick);
  engine::SceneObject* goObject = engine::CreateObject("GO");
  auto* go = goObject->AddComponent<DayTwoViewButton>();
  go->controller = rig.dayTwo;
  go->OnClick();
  EXPECT_FALSE(rig.dayTwo->canClick);
  ASSERT_EQ(rig.game->state, GameState::ShopBat);

  // With no coins at all, the free draw runs: a new bat, equipped, owned, nothing paid.
  ASSERT_EQ(rig.game->coins, 0);
  drawInShop();
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(GameSave::CurrentGameData().gotNewbiePrize);
  EXPECT_EQ(bats().size(), 2u);
  EXPECT_EQ(rig.bat->ID, bats().back());
  EXPECT_EQ(GameSave::CurrentGameData().selectedBat, bats().back());
  EXPECT_EQ(rig.game->coins, 0);
  EXPECT_TRUE(platform::LocalNotifications::Scheduled().empty()) << "the reminders of the free draw are cancelled";

  // Never again, however long the player waits: without coins the button only clicks.
  rig.world.AdvanceClock(72h);
  EXPECT_FALSE(rig.view->canFreeUnlock());
  rig.view->onUnlockShopRandomTapped();
  rig.world.RunFor(1.0);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(bats().size(), 2u);
  ASSERT_FALSE(rig.dayTwo->canClick);
  ASSERT_TRUE(rig.game->requestTitleScreen());
  EXPECT_FALSE(rig.dayTwo->canClick) << "no invitation once the free draw is used";

  // From now on a draw costs the bat price.
  rig.game->setCoins(200);
  drawInShop();
  EXPECT_EQ(started, 2);
  EXPECT_EQ(rig.game->coins, 30);
  EXPECT_EQ(bats().size(), 3u);
}

TEST_F(ShopDrawTest, TheLastBatLeftIsHighlightedOnceThenEquippedAndOwned) {
  bats() = {"b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7"};
  rig.game->setCoins(170);
  ASSERT_TRUE(rig.game->requestBatShop());
  rig.view->enableBatShop(true, false);
  rig.view->onUnlockShopRandomTapped();
  EXPECT_TRUE(rig.view->_disableAllShopBtn);
  // Paid and owned in the same save, before anything plays.
  EXPECT_EQ(rig.game->coins, 0);
  EXPECT_TRUE(owns("b8"));
  EXPECT_EQ(XMLSerializer::Deserialize<GameData>(GameSave::SavePath)->bats, bats());

  // The one highlight ends and the bat is equipped; its reveal adds no second entry.
  ASSERT_TRUE(rig.world.RunUntil([&] { return rig.bat->ID == "b8"; }, 2.0));
  EXPECT_FALSE(rig.view->_disableAllShopBtn);
  EXPECT_EQ(rig.game->currentSelectedBatItem.Get(), slots[8].item);
  rig.world.RunFor(1.0);
  EXPECT_TRUE(owns("b8"));
  EXPECT_EQ(slots[8].highlights, 1);
  EXPECT_TRUE(rig.game->ownAllBats());

  // Nothing is left to draw: the tap changes nothing.
  rig.game->setCoins(500);
  rig.view->onUnlockShopRandomTapped();
  rig.world.RunFor(1.0);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(rig.game->coins, 500);
}

TEST_F(ShopDrawTest, ThreeCandidatesAndTenStepsTheFirstOfTheShuffleWinsOnItsFourthHighlight) {
  bats() = {"b0", "b1", "b3", "b4", "b6", "b8"};
  system->randomTimesMin = 10;
  system->randomTimesMax = 11;
  rig.game->setCoins(170);
  drawInShop();

  std::vector<std::string> won;
  for (const std::string id : {"b2", "b5", "b7"}) {
    if (owns(id)) won.push_back(id);
  }
  ASSERT_EQ(won.size(), 1u);
  EXPECT_EQ(rig.bat->ID, won[0]);
  int total = 0;
  for (const shop_testing::Slot& s : slots) {
    total += s.highlights;
    if (s.item->ID == "b2" || s.item->ID == "b5" || s.item->ID == "b7") {
      EXPECT_EQ(s.highlights, s.item->ID == won[0] ? 4 : 3) << s.item->ID;
    } else {
      EXPECT_EQ(s.highlights, 0) << s.item->ID;
    }
  }
  EXPECT_EQ(total, 10);
  EXPECT_EQ(rig.world.LogCount("finishedAnimatingRandom"), 1u);
}

}  // namespace
