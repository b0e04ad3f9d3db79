/*
 * Drives single balls, with no game controller, through building, launch, flight, a hit and
 * removal in a simulated world. The fixture's factory turns a list of motion blueprints into a
 * ball with one motion component per known type, and the helpers hand that ball over either still
 * waiting or already coming. From there a test lets the world run, or writes the ball's position
 * and speed by hand and steps one frame to check a formula at an exact point. Most blueprints give
 * the same minimum and maximum, which makes the drawn value known in advance.
 */
#include "game/ball_controller.h"

#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene_object.h"
#include "engine/testing/world.h"
#include "game/ball_acc.h"
#include "game/ball_back_forth.h"
#include "game/ball_curved.h"
#include "game/ball_dynamics.h"
#include "game/ball_factory.h"
#include "game/ball_fade.h"
#include "game/ball_normal.h"
#include "game/ball_trail.h"
#include "game/ball_x_portal.h"
#include "game/ball_x_pos.h"
#include "game/bat_controller.h"
#include "game_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::testing::World;

DynamicsBlueprint motion(BallMoveType type, std::vector<DynamicsAttribute> attributes) {
  return DynamicsBlueprint{type, std::move(attributes)};
}

// A ball built by the factory on the authored court (release y 400, sweet spot y -576, field
// -500 ... 500, visible field -540 ... 540), launched and coming.
class BallTest : public ::testing::Test {
 protected:
  BallTest() {
    game_testing::registerBallTemplates();
    court = game_testing::buildCourt();
    factory = engine::CreateObject("factory")->AddComponent<BallFactory>();
    factory->p_ballController = game_testing::kBallTemplate;
  }

  // Leaves the ball unlaunched under the court's release point, so a test can inspect it while it
  // is still Static or launch it at a moment of its own choosing.
  BallController* make(std::vector<DynamicsBlueprint> motions) {
    BallController* ball = factory->getBall(BallBlueprint{std::move(motions)}, "c0", court);
    ball->GetTransform().SetParent(court.pt_ball.Get(), false);
    return ball;
  }
  // The 0.8 s run has to outlast the launch delay, since a ball is still Static 0.75 s after
  // launch(). The check is an EXPECT because an ASSERT cannot be used in a function that returns a
  // value.
  BallController* launched(std::vector<DynamicsBlueprint> motions) {
    BallController* ball = make(std::move(motions));
    ball->launch();
    world.RunFor(0.8);
    EXPECT_EQ(ball->flightStatus, FlightType::Input);
    return ball;
  }

  // Declared first, so the world exists before the constructor body creates objects in it and is
  // destroyed after the court.
  World world;
  Court court;
  BallFactory* factory = nullptr;
};

TEST_F(BallTest, TheFactoryBuildsOneMotionPerBlueprintInOrderAndLogsThem) {
  // The value 9 matches no known motion. It is logged and skipped without leaving a gap, so three
  // blueprints give two components and XPortal ends up at index 1.
  BallController* ball = make({motion(BallMoveType::ConstantSpeed, {{"speed_y_min", 1.0f}, {"speed_y_max", 1.0f}}),
                               motion(static_cast<BallMoveType>(9), {}), motion(BallMoveType::XPortal, {})});
  ASSERT_EQ(ball->ballDynamics().size(), 2u);
  EXPECT_NE(dynamic_cast<Ball_Normal*>(ball->ballDynamics()[0].Get()), nullptr);
  EXPECT_NE(dynamic_cast<Ball_XPortal*>(ball->ballDynamics()[1].Get()), nullptr);
  EXPECT_TRUE(world.Logged("Unexpected ball type."));
  EXPECT_TRUE(world.Logged("--ConstantSpeed"));
  EXPECT_TRUE(world.Logged("speed_y_min : 1"));
  EXPECT_TRUE(world.Logged("--XPortal"));
  EXPECT_EQ(ball->sprite->SpriteName(), "c0");
  EXPECT_EQ(ball->flightStatus, FlightType::Static);
  EXPECT_TRUE(ball->xPortal);
  EXPECT_FLOAT_EQ(ball->speed_y, 1.0f);
}

TEST_F(BallTest, ItWaitsTheLaunchDelayThenMovesAndNeitherGrowsNorSpinsBeforeAHit) {
  BallController* ball = make({motion(BallMoveType::ConstantSpeed, {{"speed_y_min", 0.6f}, {"speed_y_max", 0.6f}})});
  ball->launch();
  // 0.75 s and then 0.85 s after launch bracket the end of the delay.
  world.RunFor(0.75);
  EXPECT_EQ(ball->flightStatus, FlightType::Static);
  EXPECT_FLOAT_EQ(ball->y, 0.0f);
  world.RunFor(0.1);
  EXPECT_EQ(ball->flightStatus, FlightType::Input);
  world.RunFor(1.0);
  // At 0.6 per second a frame of 1/60 s moves the ball 0.01, so the tolerance allows about three
  // frames of flight before the measured second began.
  EXPECT_NEAR(ball->y, 0.6f, 0.035f);
  // y is a fraction of the pitch: 0 at the release height 400 and 1 at the sweet spot -576, a span
  // of -976. At y = 0.6 the ball is drawn at 400 - 585.6 = -185.6.
  EXPECT_NEAR(ball->GetTransform().Position().y, 400.0f + (-976.0f) * ball->y, 0.01f);
  EXPECT_EQ(ball->GetTransform().LocalScale(), glm::vec3(1.0f));
  EXPECT_FLOAT_EQ(ball->sprite->GetTransform().LocalEulerAngles().z, 0.0f);
  ball->pause = true;
  const float held = ball->y;
  world.RunFor(1.0);
  EXPECT_FLOAT_EQ(ball->y, held);
}

TEST_F(BallTest, AnAcceleratingBallReachesItsFinalSpeedAtTheSweetSpot) {
  BallController* ball = launched({motion(BallMoveType::Accelerated, {{"speed_start_y_min", 1.0f},
                                                                      {"speed_start_y_max", 1.0f},
                                                                      {"speed_final_y_min", 3.0f},
                                                                      {"speed_final_y_max", 3.0f}})});
  auto* acc = dynamic_cast<Ball_Acc*>(ball->ballDynamics()[0].Get());
  ASSERT_NE(acc, nullptr);
  // Constant acceleration over the unit distance from release to sweet spot: (3² - 1²) / (2 x 1) =
  // 4.
  EXPECT_FLOAT_EQ(acc->acc_y, 4.0f);
  ASSERT_TRUE(world.RunUntil([&] { return ball->y >= 1.0f; }, 5.0));
  // One frame adds 4/60, about 0.067, to the speed, so stopping on the first frame at or past y =
  // 1 stays within 0.1.
  EXPECT_NEAR(ball->speed_y, 3.0f, 0.1f);
}

TEST_F(BallTest, PeaksAndRatiosRoundHalfToEvenAndRatiosStayEven) {
  EXPECT_EQ(roundHalfEven(2.5f), 2);
  EXPECT_EQ(roundHalfEven(3.5f), 4);
  EXPECT_EQ(roundHalfEven(-0.5f), 0);
  // 2.5 is the telling case: rounding half up would give 3 peaks, while half to even gives 2.
  for (float drawn : {2.5f, 3.5f}) {
    BallController* ball =
        make({motion(BallMoveType::Curved,
                     {{"magnitude_min", 0.5f}, {"magnitude_max", 0.5f}, {"peaks_min", drawn}, {"peaks_max", drawn}})});
    EXPECT_EQ(dynamic_cast<Ball_Curved*>(ball->ballDynamics()[0].Get())->peaks, drawn == 2.5f ? 2 : 4);
  }
  // Each result is the nearest even number, with a floor of 2. The tie at 3.0 goes down to 2, and
  // 0.4 becomes 2 rather than 0.
  const std::pair<float, int> ratios[] = {{3.2f, 4}, {2.8f, 2}, {3.0f, 2}, {5.5f, 6}, {0.4f, 2}};
  for (auto [raw, expected] : ratios) {
    BallController* ball = make({motion(BallMoveType::XPos, {{"toYRatio", raw}})});
    EXPECT_EQ(dynamic_cast<Ball_XPos*>(ball->ballDynamics()[0].Get())->toYRatio, expected) << raw;
  }
}

TEST_F(BallTest, SwaysFollowTheirFormulasAndTheLaterMotionWinsTheSidewaysPosition) {
  BallController* ball =
      launched({motion(BallMoveType::ConstantSpeed, {{"speed_y_min", 0.5f}, {"speed_y_max", 0.5f}}),
                motion(BallMoveType::Curved,
                       {{"magnitude_min", 0.4f}, {"magnitude_max", 0.4f}, {"peaks_min", 1.0f}, {"peaks_max", 1.0f}}),
                motion(BallMoveType::BackForth,
                       {{"magnitude_min", 0.1f}, {"magnitude_max", 0.1f}, {"peaks_min", 2.0f}, {"peaks_max", 2.0f}})});
  auto* curve = dynamic_cast<Ball_Curved*>(ball->ballDynamics()[1].Get());
  world.RunFor(1.0);
  const float y = ball->y;
  // With one peak the sway is a single half wave: 0 at release, 0.4 to one side at y = 0.5 and 0
  // again at the sweet spot. The side is read from the component, not assumed.
  EXPECT_NEAR(ball->x, static_cast<float>(curve->sign) * std::sin(y * kPi) * 0.4f, 1e-5f);
  // The back-and-forth sway was set before this frame's move, from the position before it.
  EXPECT_NEAR(ball->y_offset, std::sin((y - 0.5f / 60.0f) * 2.0f * kPi) * 0.1f, 1e-5f);

  BallController* drift =
      launched({motion(BallMoveType::Curved,
                       {{"magnitude_min", 0.4f}, {"magnitude_max", 0.4f}, {"peaks_min", 1.0f}, {"peaks_max", 1.0f}}),
                motion(BallMoveType::XPos, {{"toYRatio", 2.0f}})});
  // Stopping the ball keeps y at exactly 0.25 through the step. Both motions set x: the curve
  // alone would give sin(0.25π) x 0.4, about 0.28, and the later XPos gives 0.25 x 2 x 1080 / 1000
  // = 0.54, which is what must remain.
  drift->y = 0.25f;
  drift->speed_y = 0.0f;
  world.Step(1);
  const int sign = dynamic_cast<Ball_XPos*>(drift->ballDynamics()[1].Get())->sign;
  EXPECT_NEAR(drift->x, static_cast<float>(sign) * 0.25f * 2.0f * 1080.0f / 1000.0f, 1e-5f);
}

TEST_F(BallTest, AFadeIsOpaqueAtReleaseAndMinusAThirdAtHalfAPeriod) {
  BallController* ball =
      launched({motion(BallMoveType::Fade, {{"magnitude_min", 1.0f}, {"magnitude_max", 1.0f}, {"peaks", 2.0f}})});
  world.Step(1);
  EXPECT_NEAR(ball->alpha(), 1.0f, 1e-3f);
  ball->y = 0.25f;  // half a period of two peaks
  world.Step(1);
  // The ball's own alpha may go below zero. The sprite and the start of the trail's gradient must
  // both come out at 0 instead.
  EXPECT_NEAR(ball->alpha(), -1.0f / 3.0f, 1e-7f);
  EXPECT_FLOAT_EQ(ball->sprite->Alpha(), 0.0f) << "drawn as invisible";
  BallTrail* trail = ball->trails[0].Get();
  EXPECT_NEAR(trail->trail->colorGradient.Evaluate(0.0f).a, 0.0f, 1e-6f);
}

TEST_F(BallTest, APortalBallWrapsAtTheVisibleEdgeRenewsItsTrailsAndIsHitWhereItIsDrawn) {
  BallController* ball = launched({motion(BallMoveType::XPortal, {})});
  world.Step(1);
  // With the ball stopped, the x written by hand is the only thing that moves it. One unit of x is
  // half the field, 500.
  ball->speed_y = 0.0f;
  ball->x = 1.0f;
  world.Step(1);  // drawn at 500, on the right
  BallTrail* old = ball->trails[0].Get();
  const glm::vec3 oldPos = old->lastPos();
  ball->x = 1.1f;  // world 550, beyond the visible edge at 540
  world.Step(1);
  // 550 lies past the edge at 540, so the ball is drawn one visible width of 1080 further left, at
  // -530.
  EXPECT_NEAR(ball->GetTransform().Position().x, 550.0f - 1080.0f, 1e-3f);
  ASSERT_EQ(ball->trails.size(), 1u);
  EXPECT_NE(ball->trails[0].Get(), old) << "renewed on the frame of the wrap";
  // The old trail is let go where it last was. Carried through the jump, it would draw a streak
  // across the whole court.
  EXPECT_EQ(old->GetTransform().Parent(), nullptr);
  EXPECT_NEAR(old->GetTransform().Position().x, oldPos.x, 1e-3f);

  engine::SceneObject* batObject = engine::CreateObject("bat");
  BatController* bat = batObject->AddComponent<BatController>();
  bat->ID = "b0";
  ball->hit(*bat, 1.0f, false);
  EXPECT_FALSE(ball->xPortal);
  // The hit takes x from the drawn position, -530 x 2 / 1000 = -1.06, and drops the 1.1 that the
  // wrapped flight was using. Without this the ball would jump back to the right once it stops
  // being a portal ball.
  EXPECT_NEAR(ball->x, (550.0f - 1080.0f) * 2.0f / 1000.0f, 1e-5f);
  EXPECT_TRUE(ball->ballDynamics().empty());
  EXPECT_EQ(batObject->GetComponent<Ball_XPortal>(), nullptr);
}

TEST_F(BallTest, AStruckBallFliesBackGrowsUpToThreeAndSpins) {
  engine::SceneObject* batObject = engine::CreateObject("bat");
  BatController* bat = batObject->AddComponent<BatController>();
  bat->ID = "b0";

  BallController* perfect =
      launched({motion(BallMoveType::ConstantSpeed, {{"speed_y_min", 0.6f}, {"speed_y_max", 0.6f}})});
  // The second argument sets the direction of the return: 1 sends the ball straight back at (0,
  // -5), and 0, used further down, sends it fully sideways at 5.
  perfect->hit(*bat, 1.0f, false);
  EXPECT_EQ(perfect->flightStatus, FlightType::Output);
  EXPECT_FLOAT_EQ(perfect->speed_y, -5.0f);
  EXPECT_EQ(std::fabs(perfect->speed_x), 0.0f);
  EXPECT_GE(perfect->speed_scale, 2.0f);
  EXPECT_LE(perfect->speed_scale, 4.0f);
  EXPECT_GE(perfect->angularSpeed, 300.0f);
  EXPECT_LE(perfect->angularSpeed, 900.0f);
  EXPECT_EQ(perfect->GetComponent<Ball_Normal>(), nullptr);
  world.RunFor(2.0);
  EXPECT_GE(perfect->GetTransform().LocalScale().x, 3.0f);
  // Growth multiplies the scale by 1 + speed_scale / 60 each frame until it reaches 3, so the last
  // step can overshoot to at most 3 x (1 + 4/60) = 3.2. Even the slowest rate, 2, gets there in
  // about 34 frames, well inside the 2 s.
  EXPECT_LT(perfect->GetTransform().LocalScale().x, 3.0f * (4.0f / 60.0f + 1.0f));
  const float grown = perfect->GetTransform().LocalScale().x;
  world.Step(1);
  EXPECT_FLOAT_EQ(perfect->GetTransform().LocalScale().x, grown) << "no growth from 3 on";
  EXPECT_NE(perfect->sprite->GetTransform().LocalEulerAngles().z, 0.0f);

  engine::Resources::RegisterTemplate("batEffects/b0", [](engine::Transform* parent) {
    engine::SceneObject* effect = engine::CreateObject("effect b0", parent);
    // An offset other than zero, so that the zero found later shows that the hit recentred the
    // effect on the ball.
    effect->GetTransform().SetLocalPosition(glm::vec3(7.0f));
    return effect;
  });
  BallController* edge =
      launched({motion(BallMoveType::ConstantSpeed, {{"speed_y_min", 0.6f}, {"speed_y_max", 0.6f}})});
  ASSERT_EQ(edge->trails.size(), 1u);
  // Taken as a copy of the reference before the hit, because the hit empties the ball's list of
  // trails.
  engine::Ref<BallTrail> trail = edge->trails[0];
  edge->hit(*bat, 0.0f, true);
  EXPECT_FLOAT_EQ(std::fabs(edge->speed_x), 5.0f);
  EXPECT_EQ(edge->speed_y, -0.0f);
  EXPECT_TRUE(edge->trails.empty()) << "a critical hit leaves its trails behind";
  EXPECT_EQ(trail->GetTransform().Parent(), nullptr);
  engine::Transform* effect = edge->GetTransform().Find("effect b0");
  ASSERT_NE(effect, nullptr) << "the bat's hit effect rides on a critical ball";
  EXPECT_EQ(effect->LocalPosition(), glm::vec3(0.0f));
  EXPECT_EQ(perfect->GetTransform().Find("effect b0"), nullptr);
}

TEST_F(BallTest, AnEndedBallIsRemovedTwoSecondsLater) {
  // Held through a Ref, which turns false once the object is gone. A raw pointer would be left
  // dangling by the removal.
  engine::Ref<BallController> ball = make({});
  ball->end();
  world.RunFor(1.9);
  EXPECT_TRUE(ball);
  world.RunFor(0.2);
  EXPECT_FALSE(ball);
}

TEST_F(BallTest, AttributeFaultsAreLoggedAsDataErrors) {
  // One blueprint carries both faults. Both messages are expected, so the repeated key must not
  // end the reading before the missing one is noticed.
  make({motion(BallMoveType::ConstantSpeed, {{"speed_y_min", 1.0f}, {"speed_y_min", 2.0f}})});
  EXPECT_TRUE(world.Logged("Ball dynamics: repeated attribute key \"speed_y_min\""));
  EXPECT_TRUE(world.Logged("Ball dynamics Ball_Normal: missing attribute key \"speed_y_max\""));
}

}  // namespace
