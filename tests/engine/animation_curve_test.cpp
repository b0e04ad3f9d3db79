#include "engine/animation_curve.h"

#include "engine/log.h"
#include "engine/testing/log_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurve, PresetsAtTheirEndsAndMiddle) {
  struct Case {
    float t;
    float linear;
    float ease;
  };
  const AnimationCurve linear = AnimationCurve::Linear(1.0f, 2.0f, 3.0f, 6.0f);
  const AnimationCurve ease = AnimationCurve::EaseInOut(1.0f, 2.0f, 3.0f, 6.0f);
  const Case cases[] = {
      {1.0f, 2.0f, 2.0f},    // first key
      {2.0f, 4.0f, 4.0f},    // middle: both halfway
      {1.5f, 3.0f, 2.625f},  // quarter: the ease lags (3s^2 - 2s^3 = 0.15625)
      {2.5f, 5.0f, 5.375f},  // three quarters: and leads
      {3.0f, 6.0f, 6.0f},    // last key
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(linear.Evaluate(c.t), c.linear) << c.t;
    EXPECT_FLOAT_EQ(ease.Evaluate(c.t), c.ease) << c.t;
  }
  ASSERT_EQ(linear.Length(), 2u);
  EXPECT_FLOAT_EQ(linear.Keys()[0].outTangent, 2.0f);
  EXPECT_FLOAT_EQ(linear.Keys()[1].inTangent, 2.0f);

  // Flat at both ends: moving a little off an end changes the value by the square of it.
  const AnimationCurve unit = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  EXPECT_FLOAT_EQ(unit.Evaluate(0.5f), 0.5f);
  EXPECT_LT(unit.Evaluate(0.001f), 1e-5f);
  EXPECT_GT(unit.Evaluate(0.999f), 1.0f - 1e-5f);

  // A preset over no time is a single key.
  EXPECT_EQ(AnimationCurve::Linear(2.0f, 7.0f, 2.0f, 9.0f).Length(), 1u);
  EXPECT_EQ(AnimationCurve::EaseInOut(2.0f, 7.0f, 2.0f, 9.0f).Evaluate(5.0f), 7.0f);
}

TEST(AnimationCurve, EndsAreClampedAndSmallCurvesAreConstant) {
  const AnimationCurve linear = AnimationCurve::Linear(0.0f, -1.0f, 2.0f, 1.0f);
  EXPECT_EQ(linear.Evaluate(-10.0f), -1.0f);
  EXPECT_EQ(linear.Evaluate(10.0f), 1.0f);
  EXPECT_EQ(linear.Evaluate(NAN), -1.0f);

  EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
  const AnimationCurve single{Keyframe{4.0f, 2.5f, 10.0f, 10.0f}};
  for (float t : {-1.0f, 4.0f, 9.0f}) EXPECT_EQ(single.Evaluate(t), 2.5f) << t;
}

TEST(AnimationCurve, HermiteUsesTheOutAndInTangentsScaledByTheGap) {
  // Keys (0,0) out 1 and (2,4) in -2. At t = 0.5: s = 0.25, gap 2.
  // h00 = 0.84375, h10 = 0.140625, h01 = 0.15625, h11 = -0.046875
  // value = 0.140625*2*1 + 0.15625*4 + (-0.046875)*2*(-2) = 0.28125 + 0.625 + 0.1875 = 1.09375
  const AnimationCurve curve{Keyframe{0.0f, 0.0f, 99.0f, 1.0f}, Keyframe{2.0f, 4.0f, -2.0f, 99.0f}};
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1.09375f);
  // At t = 1: s = 0.5, h10 = 0.125, h01 = 0.5, h11 = -0.125 -> 0.25 + 2 + 0.5 = 2.75.
  EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 2.75f);

  // An infinite tangent holds the left value until the next key.
  const AnimationCurve step{Keyframe{0.0f, 1.0f, 0.0f, INFINITY}, Keyframe{1.0f, 3.0f, 0.0f, 0.0f}};
  EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(step.Evaluate(1.0f), 3.0f);
}

TEST(AnimationCurve, KeysAreSortedWhateverTheInsertionOrder) {
  engine::testing::LogCapture capture;

  AnimationCurve curve;
  EXPECT_EQ(curve.AddKey(2.0f, 20.0f), 0);
  EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0);
  EXPECT_EQ(curve.AddKey(3.0f, 30.0f), 2);
  EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 1);
  ASSERT_EQ(curve.Length(), 4u);
  for (std::size_t i = 0; i < curve.Length(); ++i) EXPECT_EQ(curve.Keys()[i].time, static_cast<float>(i));
  EXPECT_EQ(curve.Evaluate(1.0f), 10.0f);
  EXPECT_EQ(curve.Evaluate(2.0f), 20.0f);

  // A second key at a taken time, or at no time at all, is refused and the curve kept.
  EXPECT_EQ(curve.AddKey(1.0f, -5.0f), -1);
  EXPECT_EQ(curve.AddKey(NAN, 1.0f), -1);
  EXPECT_EQ(curve.Length(), 4u);
  EXPECT_EQ(curve.Evaluate(1.0f), 10.0f);
  EXPECT_EQ(capture->CountLevel(engine::LogLevel::Warning), 2u);
}

}  // namespace
