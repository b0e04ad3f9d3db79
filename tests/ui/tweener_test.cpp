/*
 * Checks the timing shared by tweens and then the stock ones that drive position, scale, rotation,
 * alpha and colour. A tween runs its factor between 0 and 1 while enabled, after its delay, and
 * passes the eased value to OnUpdate; at the end it disables itself and raises its callbacks. A
 * probe records those samples, so the tests can compare factor, finish flag and start state after
 * stepping a known number of frames. The stock tweens are started through Begin and judged by the
 * property they change.
 */
#include "ui/tweener.h"

#include "engine/animation_curve.h"
#include "engine/testing/world.h"
#include "engine/time.h"
#include "ui/panel.h"
#include "ui/tween_alpha.h"
#include "ui/tween_color.h"
#include "ui/tween_position.h"
#include "ui/tween_rotation.h"
#include "ui/tween_scale.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using engine::testing::World;
using uitest::Make;

/// Remembers every sample it was shown.
class Probe : public ui::Tweener {
 public:
  struct Shown {
    float factor;
    bool finished;
    bool started;
  };
  std::vector<Shown> samples;
  float extra = 0.0f;
  float TotalDuration() const override { return Tweener::TotalDuration() + extra; }
  // Returns -1 when nothing was sampled, a value outside the 0 to 1 range.
  float Last() const { return samples.empty() ? -1.0f : samples.back().factor; }

 protected:
  // HasStarted is stored with the sample because it may have changed by the time a test reads it.
  void OnUpdate(float factor, bool isFinished) override { samples.push_back({factor, isFinished, HasStarted()}); }
};

/// A probe that waits to be played, as scene code keeps them.
Probe* MakeProbe(float delay, float duration) {
  Probe* p = Make("probe")->AddComponent<Probe>();
  // Switched off before any frame runs, so the delay and duration are in place when a test plays
  // it.
  p->SetEnabled(false);
  p->SetDelay(delay);
  p->SetDuration(duration);
  return p;
}

constexpr int kSecond = 60;  // frames

TEST(Tweener, PlaysForwardAfterItsDelayFinishesOnceAndRunsItsCallbacks) {
  World world;
  Probe* p = MakeProbe(0.5f, 1.0f);
  int finished = 0;
  ui::Tweener* named = nullptr;
  p->OnFinished().Add([&] {
    finished++;
    // Current names the tween only while its callbacks run, so it is captured here; outside it is
    // null again.
    named = ui::Tweener::Current();
  });
  p->PlayForward();
  EXPECT_TRUE(p->Enabled());
  // The delay is 30 frames, and this stops at 29.
  world.Step(kSecond / 2 - 1);
  EXPECT_TRUE(p->samples.empty());  // still in its delay
  // Now 60 frames in: 30 of delay and 30 of the 60-frame run, so halfway.
  world.Step(kSecond / 2 + 1);
  EXPECT_NEAR(p->Factor(), 0.5f, 0.02f);
  EXPECT_TRUE(p->samples.back().started);
  world.Step(kSecond / 2 + 1);
  EXPECT_FLOAT_EQ(p->Last(), 1.0f);
  EXPECT_TRUE(p->samples.back().finished);
  EXPECT_FALSE(p->Enabled());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(named, p);
  EXPECT_EQ(ui::Tweener::Current(), nullptr);
  world.Step(kSecond);
  EXPECT_EQ(finished, 1);
}

TEST(Tweener, ResetAndPlayBackwardRunsFromOneToZeroWithTheSameDelay) {
  World world;
  Probe* p = MakeProbe(0.25f, 0.5f);
  p->SetForward(false);
  // Resetting a backward tween puts it at 1 and shows that sample immediately, before the tween
  // counts as started.
  p->ResetToBeginning();
  EXPECT_FLOAT_EQ(p->Factor(), 1.0f);
  EXPECT_FLOAT_EQ(p->Last(), 1.0f);
  EXPECT_FALSE(p->samples.back().started);
  p->PlayReverse();
  EXPECT_EQ(p->Direction(), -1);
  EXPECT_LT(p->AmountPerDelta(), 0.0f);
  // 15 frames of delay plus 15 of a 30-frame run. One frame moves the factor by 1/30, which is why
  // the tolerance is wider.
  world.Step(kSecond / 4 + kSecond / 4);
  EXPECT_NEAR(p->Factor(), 0.5f, 0.04f);
  world.Step(kSecond / 4 + 1);
  EXPECT_FLOAT_EQ(p->Factor(), 0.0f);
  EXPECT_TRUE(p->samples.back().finished);
}

TEST(Tweener, LoopStartsOverAndPingPongTurnsAtEachEnd) {
  World world;
  Probe* loop = MakeProbe(0.0f, 1.0f);
  loop->SetStyle(ui::TweenStyle::Loop);
  Probe* pong = MakeProbe(0.0f, 1.0f);
  pong->SetStyle(ui::TweenStyle::PingPong);
  loop->PlayForward();
  pong->PlayForward();
  // After 1.25 s the loop has wrapped to 0.25, while the ping-pong has turned at 1 and come back
  // to 0.75.
  world.Step(kSecond + kSecond / 4);
  EXPECT_NEAR(loop->Factor(), 0.25f, 0.02f);
  EXPECT_NEAR(pong->Factor(), 0.75f, 0.02f);
  EXPECT_EQ(pong->Direction(), -1);
  // At 2.25 s the ping-pong has turned again at 0 and climbed to 0.25.
  world.Step(kSecond);
  EXPECT_NEAR(pong->Factor(), 0.25f, 0.02f);
  EXPECT_EQ(pong->Direction(), 1);
  EXPECT_TRUE(loop->Enabled());
  // Repeating styles never report a finish, even when they wrap or turn.
  for (const auto& s : loop->samples) EXPECT_FALSE(s.finished);
}

TEST(Tweener, IgnoringTheTimeScaleRunsThroughAPause) {
  World world;
  Probe* scaled = MakeProbe(0.0f, 1.0f);
  Probe* real = MakeProbe(0.2f, 1.0f);
  real->SetIgnoreTimeScale(true);
  engine::Time::SetTimeScale(0.0f);
  scaled->PlayForward();
  real->PlayForward();
  // 12 frames cover the 0.2 s delay and 30 give half the run. The delay too counts real time here.
  world.Step(kSecond / 2 + kSecond / 5);
  EXPECT_FLOAT_EQ(scaled->Factor(), 0.0f);
  EXPECT_NEAR(real->Factor(), 0.5f, 0.02f);
  // The scale is set through a static call, so it is put back before the test ends.
  engine::Time::SetTimeScale(1.0f);
}

TEST(Tweener, DisablingStopsItAndTheNextPlayWaitsItsDelayAnew) {
  World world;
  Probe* p = MakeProbe(0.5f, 1.0f);
  p->PlayForward();
  // 30 frames of delay and 15 of the run leave the factor near 0.25.
  world.Step(kSecond / 2 + kSecond / 4);
  const float where = p->Factor();
  EXPECT_GT(where, 0.1f);
  p->SetEnabled(false);
  world.Step(kSecond);
  EXPECT_FLOAT_EQ(p->Factor(), where);
  p->PlayForward();
  // 28 frames stay inside the new 30-frame delay, so the factor has not moved.
  world.Step(kSecond / 2 - 2);
  EXPECT_FLOAT_EQ(p->Factor(), where);  // waits its delay again
  world.Step(kSecond / 4);
  EXPECT_GT(p->Factor(), where);
  // Turning a run in progress keeps going without a new delay.
  const float before = p->Factor();
  p->PlayReverse();
  // Two frames are enough to see the turn; a fresh delay would have held the factor still.
  world.Step(2);
  EXPECT_LT(p->Factor(), before);
}

TEST(Tweener, SamplingEasesThenAppliesTheCurveWithoutMovingTheFactor) {
  World world;
  Probe* p = MakeProbe(0.0f, 1.0f);
  struct Case {
    ui::TweenMethod method;
    float at;
    float expected;
  };
  const float halfPi = std::numbers::pi_v<float> / 2.0f;
  // The bounce cases test only the ends, which must land exactly on 0 and 1. EaseIn at 0.5 gives 1
  // - cos(45 degrees), about 0.29, and EaseOut about 0.71.
  const Case cases[] = {
      {ui::TweenMethod::Linear, 0.3f, 0.3f},
      {ui::TweenMethod::EaseIn, 0.5f, 1.0f - std::cos(0.5f * halfPi)},
      {ui::TweenMethod::EaseOut, 0.5f, std::sin(0.5f * halfPi)},
      {ui::TweenMethod::EaseInOut, 0.25f, 0.5f - 0.5f * std::cos(0.25f * std::numbers::pi_v<float>)},
      {ui::TweenMethod::BounceOut, 1.0f, 1.0f},
      {ui::TweenMethod::BounceIn, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    p->SetMethod(c.method);
    p->Sample(c.at, true);
    EXPECT_NEAR(p->Last(), c.expected, 1e-5) << static_cast<int>(c.method);
    EXPECT_TRUE(p->samples.back().finished);
  }
  // Sample only shows a value; the tween's own factor is still at its start.
  EXPECT_FLOAT_EQ(p->Factor(), 0.0f);
  // Linear easing leaves the curve as the only thing at work: it maps 0.25 to 0.5.
  p->SetMethod(ui::TweenMethod::Linear);
  p->SetCurve(engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f));
  p->Sample(0.25f, false);
  EXPECT_NEAR(p->Last(), 0.5f, 1e-5);
  // Factors are clamped to the 0 to 1 range.
  p->SetFactor(3.0f);
  EXPECT_FLOAT_EQ(p->Factor(), 1.0f);
}

TEST(Tweener, TotalDurationIsDelayPlusDurationUnlessAKindSaysMore) {
  World world;
  Probe* p = MakeProbe(0.25f, 0.5f);
  EXPECT_FLOAT_EQ(p->TotalDuration(), 0.75f);
  p->extra = 2.0f;
  // Calling through the base type shows that the override is used: 0.75 + 2 = 2.75.
  const ui::Tweener& base = *p;
  EXPECT_FLOAT_EQ(base.TotalDuration(), 2.75f);
  // Negative times are clamped to zero.
  p->SetDelay(-1.0f);
  p->SetDuration(-1.0f);
  EXPECT_FLOAT_EQ(p->Delay(), 0.0f);
  EXPECT_FLOAT_EQ(p->Duration(), 0.0f);
  // A zero duration jumps to its end on its first frame.
  p->PlayForward();
  // No Step has run since PlayForward, so the jump to the end happened inside that call.
  EXPECT_FLOAT_EQ(p->Last(), 1.0f);
  EXPECT_TRUE(p->samples.back().finished);
  EXPECT_FALSE(p->Enabled());
}

TEST(StockTweens, BeginMovesEachPropertyFromWhereItIsAndZeroDurationJumps) {
  World world;
  engine::SceneObject* o = Make("o", nullptr, {10, 0, 0});
  ui::Texture* w = o->AddComponent<ui::Texture>();
  w->SetAlpha(0.2f);

  ui::TweenPosition* pos = ui::TweenPosition::Begin(*o, 1.0f, {110, 0, 0});
  ui::TweenScale* scale = ui::TweenScale::Begin(*o, 1.0f, {3, 3, 1});
  ui::TweenRotation* rot = ui::TweenRotation::Begin(*o, 1.0f, {0, 0, 90});
  ui::TweenAlpha* alpha = ui::TweenAlpha::Begin(*o, 1.0f, 1.0f);
  // Begin reads the starting value from the object, so the tween departs from x 10 without a jump.
  EXPECT_EQ(pos->from, glm::vec3(10, 0, 0));
  EXPECT_FLOAT_EQ(alpha->from, 0.2f);
  world.Step(kSecond / 2);
  // Halfway values: x from 10 to 110 is 60, scale from 1 to 3 is 2, the angle is 45, and alpha
  // from 0.2 to 1 is 0.6.
  EXPECT_NEAR(o->GetTransform().LocalPosition().x, 60.0f, 1.0f);
  EXPECT_NEAR(o->GetTransform().LocalScale().x, 2.0f, 0.05f);
  EXPECT_NEAR(o->GetTransform().LocalEulerAngles().z, 45.0f, 1.0f);
  EXPECT_NEAR(w->Alpha(), 0.6f, 0.02f);
  // The extra frame carries the run past its end, so the final position can be compared exactly.
  world.Step(kSecond / 2 + 1);
  EXPECT_EQ(o->GetTransform().LocalPosition(), glm::vec3(110, 0, 0));
  EXPECT_FALSE(scale->Enabled());
  EXPECT_FALSE(rot->Enabled());

  // The last argument asks for a world position. With no duration the move is done when Begin
  // returns.
  ui::TweenPosition::Begin(*o, 0.0f, {-5, 0, 0}, true);
  EXPECT_EQ(o->GetTransform().Position(), glm::vec3(-5, 0, 0));
  EXPECT_FALSE(pos->Enabled());
}

TEST(StockTweens, AlphaFadesAPanelWhenTheObjectHasNoWidget) {
  World world;
  engine::SceneObject* o = Make("o");
  ui::Panel* panel = o->AddComponent<ui::Panel>();
  ui::TweenAlpha::Begin(*o, 0.0f, 0.25f);
  EXPECT_FLOAT_EQ(panel->Alpha(), 0.25f);
}

TEST(StockTweens, ColourDrivesOnlyTheFlaggedOfTintBlendAndGamma) {
  World world;
  engine::SceneObject* o = Make("o");
  ui::Texture* w = o->AddComponent<ui::Texture>();
  w->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
  // The three flags select tint, blend and gamma in that order, so the red target is ignored.
  ui::TweenColor* t = ui::TweenColor::Begin(*o, 0.5f, {1, 0, 0, 1}, {1, 1, 1, 0.5f}, 2.0f, false, true, true);
  world.Step(kSecond / 2 + 1);
  EXPECT_FALSE(t->Enabled());
  EXPECT_EQ(w->Color(), (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));  // tint not driven
  EXPECT_EQ(w->BlendColor(), (engine::Color{1, 1, 1, 0.5f}));
  EXPECT_FLOAT_EQ(w->Gamma(), 2.0f);
  // Without flags only the tint is driven, and the gamma of 2 from the earlier tween stays.
  ui::TweenColor::Begin(*o, 0.0f, {0, 1, 0, 0.5f});
  EXPECT_EQ(w->Color(), (engine::Color{0, 1, 0, 0.5f}));
  EXPECT_FLOAT_EQ(w->Gamma(), 2.0f);
}

}  // namespace
