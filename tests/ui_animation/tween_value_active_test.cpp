/*
 * Runs TweenValue and TweenActive in a simulated world and checks the values they hand out while
 * delayed, running, finished and reversed. TweenValue works through getter and setter callbacks or
 * on a value of its own, while TweenActive switches widgets and child objects. In both, Begin sets
 * up and starts a run, and stepping the World moves it on.
 */
#include "engine/engine.h"
#include "engine/testing/world.h"
#include "ui/sprite.h"
#include "ui_animation/tween_active.h"
#include "ui_animation/tween_value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using engine::testing::World;

TEST(TweenValue, InitReadsTheGetterAndBeginRunsFromItToTheTarget) {
  World world;
  float bar = 0.25f;
  std::vector<bool> finished;
  int changes = 0;
  auto* t = engine::CreateObject("bar")->AddComponent<TweenValue>();
  t->SetIgnoreTimeScale(true);
  // The init call reads the getter, leaves the tween disabled and clears the ignore flag set just
  // before.
  t->init([&bar] { return bar; }, [&bar](float v) { bar = v; }, [&finished](float, bool f) { finished.push_back(f); });
  t->onChange.Add([&changes] { changes++; });
  EXPECT_FALSE(t->Enabled());
  EXPECT_FALSE(t->IgnoreTimeScale());
  EXPECT_FLOAT_EQ(t->value(), 0.25f);

  // Delay 0.1, duration 0.5, target 1.25. After the delay and another 0.25 s the bar is halfway:
  // 0.25 + 0.5 * 1.0 = 0.75.
  t->Begin(0.1f, 0.5f, 1.25f);
  EXPECT_FLOAT_EQ(t->from, 0.25f);
  world.RunFor(0.1);
  EXPECT_FLOAT_EQ(bar, 0.25f);
  world.RunFor(0.25);
  EXPECT_NEAR(bar, 0.75f, 0.04f);
  world.RunFor(0.3);
  EXPECT_FLOAT_EQ(bar, 1.25f);
  EXPECT_FALSE(t->Enabled());
  ASSERT_FALSE(finished.empty());
  EXPECT_TRUE(finished.back());
  EXPECT_EQ(std::count(finished.begin(), finished.end(), true), 1);
  // The finish callback runs on every change, and its flag is true only on the last.
  EXPECT_EQ(changes, static_cast<int>(finished.size()));
}

TEST(TweenValue, ZeroDurationShowsTheEndAtOnceAndABackwardRunDoesNotSpoilTheNextBegin) {
  World world;
  auto* t = engine::CreateObject("value")->AddComponent<TweenValue>();
  t->init(nullptr, nullptr, nullptr);
  // The target comes before the start: the run ends at 7, and playing it in reverse leads to 3.
  t->Begin(0.0f, 0.0f, 7.0f, 3.0f);
  EXPECT_FLOAT_EQ(t->value(), 7.0f);
  EXPECT_FALSE(t->Enabled());

  t->SetDuration(0.2f);
  t->PlayReverse();
  world.RunFor(0.3);
  EXPECT_FLOAT_EQ(t->value(), 3.0f);
  // The previous run was backward, so Begin has to turn the direction forward again. Halfway from
  // 3 to 9 is 6.
  t->Begin(0.2f, 9.0f);  // from the current value, without a getter
  EXPECT_FLOAT_EQ(t->value(), 3.0f);
  world.RunFor(0.1);
  EXPECT_NEAR(t->value(), 6.0f, 0.2f);
  world.RunFor(0.15);
  EXPECT_FLOAT_EQ(t->value(), 9.0f);

  t->value(4.0f);
  t->SetStartToCurrentValue();
  t->value(5.0f);
  t->SetEndToCurrentValue();
  t->SetCurrentValueToStart();
  EXPECT_FLOAT_EQ(t->from, 4.0f);
  EXPECT_FLOAT_EQ(t->to, 5.0f);
  EXPECT_FLOAT_EQ(t->value(), 4.0f);
}

struct TweenActiveTest : ::testing::Test {
  World world;
  engine::SceneObject* panel = engine::CreateObject("panel");
  ui::Sprite* sprite = panel->AddComponent<ui::Sprite>();
  TweenActive* tween = panel->AddComponent<TweenActive>();
};

TEST_F(TweenActiveTest, WidgetsSwitchOnAtTheEndOfAForwardRunAndOffAtTheStartOfABackwardOne) {
  tween->b_includeChildren = false;
  tween->Begin(0.5f, 0.2f, true, false);
  EXPECT_FALSE(sprite->Enabled());
  // Delay and duration add up to 0.7 s, so the sprite is still off at 0.68 and on at 0.72.
  world.RunFor(0.68);
  EXPECT_FALSE(sprite->Enabled());
  world.RunFor(0.04);
  EXPECT_TRUE(sprite->Enabled());
  EXPECT_TRUE(tween->value());

  tween->SetDelay(0.0f);
  tween->PlayReverse();
  world.RunFor(0.1);
  EXPECT_TRUE(sprite->Enabled());
  world.RunFor(0.12);
  EXPECT_FALSE(sprite->Enabled());
}

TEST_F(TweenActiveTest, ChildrenFollowUnlessExcludedAndChildrenOnlyLeavesTheWidgets) {
  engine::SceneObject* a = engine::CreateObject("a", &panel->GetTransform());
  engine::SceneObject* b = engine::CreateObject("b", &panel->GetTransform());
  // No frame is stepped in this test; each effect comes directly from a call.
  tween->SetEnabled(false);

  tween->SetActive(false);
  EXPECT_FALSE(sprite->Enabled());
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_FALSE(b->ActiveSelf());
  EXPECT_FALSE(tween->value());  // the first child's state
  a->SetActive(true);
  EXPECT_TRUE(tween->value());

  // The changed flag is followed by init(), which rebuilds the widget list, here to an empty one.
  tween->b_childrenOnly = true;
  tween->init();
  EXPECT_TRUE(tween->l_widgets.empty());
  tween->Begin(0.0f, true, false);  // no duration: the end at once
  EXPECT_TRUE(b->ActiveSelf());
  EXPECT_FALSE(sprite->Enabled());

  tween->b_childrenOnly = false;
  tween->b_includeChildren = false;
  tween->init();
  tween->value(true);
  EXPECT_TRUE(sprite->Enabled());
  // Begin had left the start at false, so a true here comes from the sprite's current state.
  tween->SetStartToCurrentValue();
  EXPECT_TRUE(tween->from);
}

}  // namespace
