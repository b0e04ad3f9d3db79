/*
 * Runs a table of bat draws through the gameplay controller and compares what each leaves behind:
 * the answer, the coins in the rig and in the record, the newbie prize flag and the scheduled
 * reminders. Each case gets a fresh rig and shop and one world step, then its login time, owned
 * bats and coins, and last a single request.
 */
#include "../game/game_rig.h"
#include "engine/ref.h"
#include "foundation/date_time.h"
#include "game/game_controller.h"
#include "platform/local_notifications.h"
#include "progression/game_save.h"
#include "progression/shop_item.h"
#include "shop_rig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using game_testing::GameRig;

// The shop's rules as the gameplay controller keeps them: a draw is free once, else paid, and
// only runs with a bat left to win; a refused draw changes nothing.
TEST(GameControllerShop, ADrawIsGrantedOnlyWhenFreeOrAffordableWithABatLeft) {
  struct Case {
    const char* name;
    int coins;
    bool free;
    bool allOwned;
    bool granted;
    int coinsAfter;
  };
  // The price is 170: 200 leaves 30, 170 leaves 0, and 169 is one short and stays.
  const Case cases[] = {
      {"paid", 200, false, false, true, 30},
      {"exactly the price", 170, false, false, true, 0},
      {"too poor", 169, false, false, false, 169},
      {"free", 0, true, false, true, 0},
      {"free costs nothing even with coins", 500, true, false, true, 500},
      {"no bat left to win", 500, true, true, false, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameRig rig;
    shop_testing::makeSystem();
    std::vector<shop_testing::Slot> slots = shop_testing::makeShop();
    std::vector<engine::Ref<ShopItem>> refs;
    for (shop_testing::Slot& s : slots) refs.emplace_back(s.item);
    rig.world.Step(1);

    GameData& data = GameSave::CurrentGameData();
    const std::int64_t day = 86'400 * DateTime::kTicksPerSecond;
    // A free case has its first login two days back; the others log in now, which is too early for
    // the free draw.
    data.firstLoginTime =
        *DateTime::FromTicks(DateTime::Now().Ticks() - (c.free ? 2 * day : 0), std::chrono::minutes(0));
    data.gotNewbiePrize = false;
    if (c.allOwned) data.bats = {"b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8"};
    rig.game->setCoins(c.coins);
    // Counted just before the request, so that a paid or refused draw can be shown to leave the
    // number as it was.
    const std::size_t reminders = platform::LocalNotifications::Scheduled().size();

    EXPECT_EQ(rig.game->requestBatDraw(refs), c.granted);
    EXPECT_EQ(rig.game->coins, c.coinsAfter);
    EXPECT_EQ(data.coins, c.coinsAfter);
    EXPECT_EQ(data.gotNewbiePrize, c.free && c.granted) << "only a free draw that ran takes the free draw";
    if (c.free && c.granted) {
      EXPECT_GT(reminders, 0u) << "the start-up scheduled the reminders";
      EXPECT_TRUE(platform::LocalNotifications::Scheduled().empty()) << "the reminders of the free draw are cancelled";
    } else {
      EXPECT_EQ(platform::LocalNotifications::Scheduled().size(), reminders);
    }
  }
}

}  // namespace
