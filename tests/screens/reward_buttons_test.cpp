// The reward buttons on the gameplay over the simulated ad networks: loads fill after 0.2 s and a
// video plays 2 s.

#include "../game/game_rig.h"
#include "../progression/shop_rig.h"
#include "ads/ad_mediation_controller.h"
#include "engine/scene_object.h"
#include "game/game_controller.h"
#include "screens/day_two_view_button.h"
#include "screens/day_two_view_controller.h"
#include "screens/game_view_controller.h"
#include "screens/get_coin_controller.h"
#include "screens/greedy_video_button.h"
#include "screens/tap_to_start_button.h"
#include "ui/widget.h"
#include "ui_animation/tween_value.h"
#include "ui_animation/ui_tweener_animation.h"

#include <gtest/gtest.h>

namespace {

using game_testing::GameRig;
using shop_testing::addCollection;

// Follows the button's alpha through a whole round: 0.4 while loading, 1 once loaded, 0.4 while
// the video shows, and 1 again when the next one has loaded.
TEST(GreedyVideoButton, DimsWhileNoVideoIsReadyAndLightsUpWhenOneLoads) {
  GameRig rig;  // the first video is still loading
  ASSERT_FALSE(rig.amc->isIncentivizedAdAvailable(""));
  engine::SceneObject* object = engine::CreateObject("shopVideoBtn");
  auto* button = object->AddComponent<GreedyVideoButton>();
  button->uiWidget = object->AddComponent<ui::Widget>();
  ASSERT_TRUE(rig.game->requestBatShop());
  // Called with no video ready, so it must pick the dimmed alpha.
  button->reset();
  EXPECT_FLOAT_EQ(button->uiWidget->Alpha(), 0.4f);

  // The load ends: alpha 1 without reopening the shop.
  ASSERT_TRUE(rig.world.RunUntil([&] { return button->uiWidget->Alpha() == 1.0f; }, 2.0));
  EXPECT_TRUE(rig.world.Logged("- AMC - onIncentivizedAdLoaded: "));
  EXPECT_TRUE(rig.amc->isIncentivizedAdAvailable(""));

  // Showing it dims the button; the next video loaded after the close lights it again.
  rig.view->onShopVideoTapped();
  rig.world.Step(2);
  EXPECT_FLOAT_EQ(button->uiWidget->Alpha(), 0.4f);
  // The 5 s limit leaves room for the 2 s video before the coins are paid.
  ASSERT_TRUE(rig.world.RunUntil([&] { return rig.game->coins == 35; }, 5.0));
  ASSERT_TRUE(rig.world.RunUntil([&] { return button->uiWidget->Alpha() == 1.0f; }, 2.0));

  // A disabled button stops listening.
  button->SetEnabled(false);
  // Dims the button by hand, so that the event raised next would visibly bring it back to 1 if the
  // button still listened.
  button->enable(false);
  AdMediationController::OnIncentivizedAdLoaded.Raise();
  EXPECT_FLOAT_EQ(button->uiWidget->Alpha(), 0.4f);
}

// The check runs as the component is added, with no frame in between. The whole second object is
// destroyed, and the rig's own pop-up stays the instance.
TEST(GetCoinController, ASecondPopUpDestroysItself) {
  GameRig rig;
  engine::SceneObject* second = engine::CreateObject("second");
  second->AddComponent<GetCoinController>();
  EXPECT_TRUE(rig.world.Logged("More than 1 GetCoinController. Destroy"));
  EXPECT_FALSE(second->IsAlive());
  EXPECT_EQ(GetCoinController::GetInstance(), rig.coinPopUp);
}

// Gives the rig's invitation an "open" animation and a GO button. The tween is kept in open, so a
// test can read from its direction whether the dialog was told to close.
struct InvitationTest : ::testing::Test {
  GameRig rig;
  TweenValue* open = nullptr;
  DayTwoViewButton* go = nullptr;

  void SetUp() override {
    auto* animation = rig.dayTwo->Object().AddComponent<UITweenerAnimation>();
    open = addCollection(*animation, "open", 0.3f);
    rig.dayTwo->uiTweener_root = animation;
    go = engine::CreateObject("GO")->AddComponent<DayTwoViewButton>();
    go->controller = rig.dayTwo;
  }
};

// The invitation is opened first and the run starts underneath it. The click then plays "open"
// backwards and blocks further clicks, but must not switch to the bat shop; the run has to go on
// to the ball in flight.
TEST_F(InvitationTest, GoDuringARunOnlyClosesTheInvitation) {
  rig.dayTwo->openDialog(true);
  ASSERT_TRUE(rig.game->requestStartGame());
  go->OnClick();
  EXPECT_FALSE(rig.dayTwo->canClick);
  EXPECT_EQ(open->Direction(), -1);
  EXPECT_NE(rig.game->state, GameState::ShopBat);
  ASSERT_TRUE(rig.runUntilState(GameState::BallInFlight));
}

// The first click changes the state at once, without a frame. The same click with the ball in
// flight must leave the state alone.
TEST(TapToStartButton, StartsARunFromTheTitleScreenOnly) {
  GameRig rig;
  auto* button = engine::CreateObject("tapToStart")->AddComponent<TapToStartButton>();
  ASSERT_EQ(rig.game->state, GameState::TitleScreen);
  button->OnClick();
  EXPECT_EQ(rig.game->state, GameState::Transition);
  ASSERT_TRUE(rig.runUntilState(GameState::BallInFlight));
  button->OnClick();
  EXPECT_EQ(rig.game->state, GameState::BallInFlight);
}

}  // namespace
