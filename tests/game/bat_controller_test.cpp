/*
 * Checks how a bat's profile is loaded and how the game controller equips, saves and hands over
 * bats. Loading is tested on the rig's bat directly, while the other tests go through the
 * controller and read the outcome from the bat, the save data and the interface. The prize draw is
 * played by raising its two events by hand, in the order a real draw needs: first the result, then
 * the handover.
 */
#include "game/bat_controller.h"

#include "engine/scene_object.h"
#include "foundation/xml_io.h"
#include "game/game_controller.h"
#include "game_rig.h"
#include "progression/game_save.h"
#include "progression/random_item.h"
#include "progression/random_item_system.h"
#include "progression/shop_item.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace {

using game_testing::GameRig;

TEST(BatController, InitLoadsTheProfileAndAMissingOneKeepsThePrevious) {
  GameRig rig;
  ASSERT_TRUE(rig.bat->init("b8"));
  EXPECT_EQ(rig.bat->ID, "b8");
  EXPECT_EQ(rig.bat->sprite->SpriteName(), "b8");
  // A copy by value, so it still holds the old profile for comparison after the failed init.
  const BatProfile b8 = rig.bat->batProfile;
  ASSERT_EQ(b8.batHitAreas.size(), 5u);
  EXPECT_EQ(b8.batHitAreas[0].order, 1);

  EXPECT_FALSE(rig.bat->init("b99"));
  EXPECT_EQ(rig.bat->batProfile, b8);
}

TEST(GameControllerBats, SetBatSavesEquipsAndRedrawsTheRings) {
  GameRig rig;
  rig.game->setBat("b3");
  EXPECT_TRUE(rig.world.Logged("setBat b3"));
  EXPECT_EQ(GameSave::CurrentGameData().selectedBat, "b3");
  EXPECT_EQ(rig.bat->ID, "b3");
  // The innermost ring spans the new bat's innermost area.
  const float pitch = std::abs(rig.game->court.pt_ball->Position().y - rig.game->court.pt_strike->Position().y);
  const float inner = rig.bat->batProfile.batHitAreas.back().getRadius();
  // The radius is a fraction of the pitch, turned into interface units and truncated before
  // doubling, so the width is an even whole number. With a pitch of 976 and a unit scale of 1, a
  // radius of 0.1 gives trunc(97.6) = 97 and a width of 194.
  EXPECT_EQ(rig.ui.rings[4]->Width(), 2.0f * std::trunc(inner * pitch / rig.ui.uiRoot->UnitScale()));
}

TEST(GameControllerBats, TheDrawsWinnerIsEquippedThenOwned) {
  GameRig rig;
  engine::SceneObject* slot = engine::CreateObject("slot b5");
  auto* item = slot->AddComponent<ShopItem>();
  item->ID = "b5";
  auto* view = engine::CreateObject("view", &slot->GetTransform())->AddComponent<RandomItem>();
  // The events carry only the view, so this link is the way from it to the shop item and its ID.
  view->shopItem = item;
  item->item = view;

  RandomItemSystem::OnFinishedRandomItem.Raise(view);
  EXPECT_EQ(rig.bat->ID, "b5");
  EXPECT_EQ(rig.game->currentSelectedBatItem.Get(), item);
  EXPECT_EQ(rig.view->batDmg1->Text(), xml::FloatText(rig.bat->batProfile.batHitAreas[0].damage, true));
  // After the first event the bat is in use but not yet owned. Only the second event adds it to
  // the save.
  EXPECT_EQ(GameSave::CurrentGameData().bats, (std::vector<std::string>{"b0"}));

  RandomItemSystem::OnFinishedGetNewItem.Raise(view);
  EXPECT_EQ(GameSave::CurrentGameData().bats, (std::vector<std::string>{"b0", "b5"}));
}

TEST(GameControllerBats, DebugUnownBatsLeavesOnlyTheStartingBat) {
  GameRig rig;
  GameSave::CurrentGameData().bats = {"b0", "b4", "b6"};
  GameSave::CurrentGameData().selectedBat = "b6";
  rig.game->debug_unownBats();
  EXPECT_EQ(GameSave::CurrentGameData().bats, (std::vector<std::string>{"b0"}));
  EXPECT_EQ(GameSave::CurrentGameData().selectedBat, "b0");
}

TEST(GameControllerBats, TheTitleScreenOpensTheFreeDrawInvitationWhenTheDrawIsFree) {
  GameRig rig;
  EXPECT_EQ(rig.dayTwo->openRequests, 0);
  // The title screen has to be left first, since a request for it is refused while it is showing.
  // The clock then moves one second past a full day before the return.
  ASSERT_TRUE(rig.game->requestBatShop());
  rig.world.AdvanceClock(std::chrono::seconds(86'401));
  ASSERT_TRUE(rig.game->requestTitleScreen());
  EXPECT_EQ(rig.dayTwo->openRequests, 1);
  EXPECT_TRUE(rig.dayTwo->dialogOpen);
}

}  // namespace
