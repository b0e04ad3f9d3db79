/*
 * Checks tweens that move an object: a plain slide that switches its sprite and children off at
 * rest, and variants that bow the path or draw a random end point. The slide tests read the
 * enabled state while moving and after arrival. The variant tests look at the position during the
 * run as well as at its end, because a curved or random path must still finish exactly on its
 * target. Random draws are compared between runs, in one case between two fresh worlds.
 */
#include "ui_animation/tween_position.h"

#include "engine/engine.h"
#include "engine/testing/world.h"
#include "engine/transform.h"
#include "ui/sprite.h"
#include "ui_animation/tween_transform.h"
#include "ui_animation/ui_tweener_animation.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::testing::World;

struct Slider {
  World world;
  engine::SceneObject* panel = engine::CreateObject("panel");
  ui::Sprite* sprite = panel->AddComponent<ui::Sprite>();
  engine::SceneObject* child = engine::CreateObject("child", &panel->GetTransform());
  TweenPosition* tween = panel->AddComponent<TweenPosition>();

  Slider(bool atZero, bool atOne, bool children) {
    tween->from = {0.0f, -2000.0f, 0.0f};
    tween->to = {0.0f, 0.0f, 0.0f};
    tween->SetDuration(0.2f);
    tween->SetEnabled(false);
    tween->b_disableAtZero = atZero;
    tween->b_disableAtOne = atOne;
    tween->b_includeChildrenDisableAtZero = children;
    // The component was added before these flags were set, so the creation rule is applied by hand
    // once they are in place.
    tween->_OnInitActive(*tween);
  }
};

TEST(TweenPosition, ResetAtTheOffScreenStartSwitchesOffAndTheFirstMoveSwitchesBackOn) {
  Slider s(true, false, true);
  EXPECT_FALSE(s.sprite->Enabled()) << "created at its start";
  EXPECT_FALSE(s.child->ActiveSelf());
  s.tween->PlayForward();
  s.world.Step();
  EXPECT_TRUE(s.sprite->Enabled());
  EXPECT_TRUE(s.child->ActiveSelf());
  s.world.RunFor(0.3);
  EXPECT_EQ(s.panel->GetTransform().LocalPosition(), glm::vec3(0.0f));
  EXPECT_TRUE(s.sprite->Enabled()) << "at rest on screen";

  s.tween->PlayReverse();
  // Halfway through the 0.2 s the panel is still on its way, so the rule for resting at the start
  // must not act yet.
  s.world.RunFor(0.1);
  EXPECT_TRUE(s.sprite->Enabled()) << "still sliding";
  s.world.RunFor(0.15);
  EXPECT_FLOAT_EQ(s.panel->GetTransform().LocalPosition().y, -2000.0f);
  EXPECT_FALSE(s.sprite->Enabled()) << "at rest off screen";
  EXPECT_FALSE(s.child->ActiveSelf());
  s.tween->PlayForward();
  s.world.Step();
  EXPECT_TRUE(s.sprite->Enabled());
}

TEST(TweenPosition, OnlyOffAtTheEndStillStartsOffAtZeroAndIsOffAgainAtTheEnd) {
  Slider s(false, true, false);
  EXPECT_FALSE(s.sprite->Enabled()) << "the creation rule switches on only past the start";
  EXPECT_TRUE(s.child->ActiveSelf()) << "children are left alone";
  s.tween->PlayForward();
  s.world.Step();
  EXPECT_TRUE(s.sprite->Enabled());
  s.world.RunFor(0.3);
  EXPECT_FALSE(s.sprite->Enabled());
}

// The path of a variant from (0, 0) to (400, 0) over its run, sampled every frame.
std::vector<glm::vec3> Path(TweenPositionVariant& t, World& world) {
  std::vector<glm::vec3> path;
  t.ResetToBeginning();
  path.push_back(t.GetTransform().LocalPosition());
  t.PlayForward();
  // Ends when the tween disables itself after its last sample, so a looping variant must not be
  // passed in.
  while (t.Enabled()) {
    world.Step();
    path.push_back(t.GetTransform().LocalPosition());
  }
  return path;
}

TEST(TweenPositionVariant, APiCurveArcStartsAndEndsOnItsPointsAndBowsMostAtTheMiddle) {
  World world;
  auto* t = engine::CreateObject("coin")->AddComponent<TweenPositionVariant>();
  t->SetEnabled(false);
  t->from = {0.0f, 0.0f, 0.0f};
  t->to = {400.0f, 0.0f, 0.0f};
  t->SetDuration(0.5f);
  t->b_variantFactorByPiCurve = true;
  t->use_right = true;
  t->var_right = Range_Float(100.0f, 100.0f);
  // The x offset is random, yet the end points are checked exactly: the curve scales the offsets
  // to nothing at both ends.
  t->var_x = Range_Float(-20.0f, 20.0f);
  const std::vector<glm::vec3> path = Path(*t, world);
  ASSERT_GT(path.size(), 20u);
  EXPECT_EQ(path.front(), t->from);
  EXPECT_EQ(path.back(), t->to);
  std::size_t widest = 0;
  for (std::size_t i = 0; i < path.size(); i++) {
    if (std::fabs(path[i].y) > std::fabs(path[widest].y)) widest = i;
  }
  // The path runs along +x, so its right side is -y. In the middle the curve is at its peak and
  // the fixed 100 shows in full.
  EXPECT_NEAR(path[widest].y, -100.0f, 0.5f) << "sideways to the right of the path";
  EXPECT_NEAR(static_cast<float>(widest) / static_cast<float>(path.size() - 1), 0.5f, 0.05f);

  // A path without length has no side to bow to: it stays on its point.
  t->to = t->from;
  t->var_x = Range_Float(0.0f, 0.0f);
  // The sideways offset of 100 is still set. Dividing by the zero length would give NaN, which
  // equals nothing and would fail this comparison.
  for (const glm::vec3& p : Path(*t, world)) EXPECT_EQ(p, t->from);
}

TEST(TweenPositionVariant, EachResetOfItsCollectionDrawsANewEndPointReproducibleFromTheSeed) {
  std::vector<glm::vec3> ends[2];
  // Both passes begin with a fresh World, which starts the random draws over, so their end points
  // can be compared one by one.
  for (auto& run : ends) {
    World world;
    engine::SceneObject* object = engine::CreateObject("label");
    auto* t = object->AddComponent<TweenPositionVariant>();
    t->SetEnabled(false);
    t->SetDuration(0.2f);
    t->b_randomizebyCircle = true;
    // The fixed radius leaves the angle as the random part: the distance can be checked while the
    // point still varies.
    t->var_circle_radius = Range_Float(300.0f, 300.0f);
    t->var_circle_angle = Range_Float(0.0f, 360.0f);
    auto* animation = object->AddComponent<UITweenerAnimation>();
    animation->d_AddTweenByComponent(animation->d_New("pop", 1), t);
    animation->init();
    for (int i = 0; i < 3; i++) {
      animation->Play("pop", true, true);
      world.RunFor(0.3);
      EXPECT_NEAR(glm::length(object->GetTransform().LocalPosition()), 300.0f, 0.01f) << "ends on the circle";
      run.push_back(t->to);
    }
  }
  EXPECT_NE(ends[0][0], ends[0][1]);
  EXPECT_NE(ends[0][1], ends[0][2]);
  EXPECT_EQ(ends[0], ends[1]) << "the same seed, the same draws";
}

TEST(TweenTransformVariant, KeepsOneRandomArcForEveryRunAndEndsOnItsTarget) {
  World world;
  engine::Transform& a = engine::CreateObject("a")->GetTransform();
  engine::Transform& b = engine::CreateObject("b")->GetTransform();
  b.SetPosition({600.0f, 0.0f, 0.0f});
  b.SetLocalScale({2.0f, 2.0f, 1.0f});
  engine::SceneObject* mover = engine::CreateObject("mover");
  auto* t = TweenTransformVariant::Begin(*mover, 0.4f, &a, &b);
  t->variant_y = 100.0f;
  t->randomOffet = 50.0f;
  world.RunFor(0.2);
  // Both a and b are at y 0, so the height halfway is the arc alone: 100 plus the drawn offset.
  const float firstArc = mover->GetTransform().Position().y;
  const float drawn = t->_randomVariant_y;
  EXPECT_NEAR(firstArc, 100.0f + drawn, 2.0f);
  world.RunFor(0.3);
  EXPECT_EQ(mover->GetTransform().Position(), b.Position());
  EXPECT_EQ(mover->GetTransform().LocalScale(), b.LocalScale());

  t->ResetToBeginning();
  EXPECT_EQ(mover->GetTransform().Position(), a.Position());
  t->PlayForward();
  world.RunFor(0.2);
  // The reset starts the run over without a new draw, so the second arc is as high as the first.
  EXPECT_FLOAT_EQ(t->_randomVariant_y, drawn);
  EXPECT_NEAR(mover->GetTransform().Position().y, firstArc, 2.0f);
}

}  // namespace
