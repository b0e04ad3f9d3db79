/*
 * Checks bat ownership as read from the save, then how deselecting acts on shop slots. The fixture
 * owns b0 and b3 and uses b3, so slots[3] starts as the current one and slots[4] stands for a bat
 * that is not owned.
 */
#include "progression/shop_item.h"

#include "../game/game_rig.h"
#include "game/game_controller.h"
#include "progression/game_save.h"
#include "screens/game_view_controller.h"
#include "shop_rig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game_testing::GameRig;
using shop_testing::Slot;

int direction(const Slot& s, const char* collection) { return s.tweens.at(collection)->Direction(); }

TEST(GameControllerShop, OwnershipAndUseComeFromTheSaveAndTheBat) {
  GameRig rig;
  GameData& data = GameSave::CurrentGameData();
  EXPECT_TRUE(rig.game->isBatOwned("b0"));
  EXPECT_FALSE(rig.game->isBatOwned("b1"));
  EXPECT_TRUE(rig.game->isUsingBat("b0"));
  EXPECT_FALSE(rig.game->isUsingBat("b1"));
  EXPECT_TRUE(rig.game->buyBatRandom());

  struct Case {
    std::vector<std::string> bats;
    bool all;
  };
  const Case cases[] = {
      {{"b0"}, false},
      {{"b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7"}, false},
      {{"b8", "b7", "b6", "b5", "b4", "b3", "b2", "b1", "b0"}, true},
      {{"b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8", "b9"}, false},
  };
  // The third list is reversed, so order must not matter; the fourth also has nine entries but b9
  // in place of b0, so a bare count would be fooled.
  for (const Case& c : cases) {
    data.bats = c.bats;
    EXPECT_EQ(rig.game->ownAllBats(), c.all) << c.bats.size();
  }
}

struct ShopItemTest : ::testing::Test {
  GameRig rig;
  std::vector<Slot> slots;

  void SetUp() override {
    GameSave::CurrentGameData().bats = {"b0", "b3"};
    rig.game->setBat("b3");
    slots = shop_testing::makeShop();
    // The save and the current bat are in place before the slots are initialised, as the test
    // expects b3 to be current from the start.
    for (Slot& s : slots) s.item->init(*rig.game);
    rig.world.Step(1);
  }
};

TEST_F(ShopItemTest, DeselectBeforeADrawClearsTheHighlightAndKeepsTheSlotCurrent) {
  slots[3].item->deselectItem(*rig.game);
  EXPECT_EQ(direction(slots[3], "enableSelected"), -1);
  EXPECT_EQ(rig.game->currentSelectedBatItem.Get(), slots[3].item);
  // Only an owned slot deselects.
  slots[4].item->deselectItem(*rig.game);
  EXPECT_EQ(rig.game->currentSelectedBatItem.Get(), slots[3].item);
}

}  // namespace
