/*
 * Checks that integer and float ranges include both bounds when drawing, clamping and testing, and
 * that Randomize stores its draw in current.
 */
#include "foundation/range.h"

#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Range, IntDrawsEveryValueOfItsInclusiveRangeAndNothingElse) {
  engine::testing::World world;
  Range_Int r(3, 5);
  std::set<int> seen;
  // With three equally likely values, the chance that 300 draws miss one is about 3 · (2/3)^300,
  // practically zero.
  for (int i = 0; i < 300; i++) {
    const int v = r.Randomize();
    EXPECT_EQ(v, r.current);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
  EXPECT_EQ(Range_Int(7, 7).Randomize(), 7);

  struct Case {
    int in, clamped;
    bool between;
  };
  // Clamping uses the bounds 3 and 5, whatever the last draw left in current.
  for (const Case& c : {Case{2, 3, false}, Case{3, 3, true}, Case{5, 5, true}, Case{6, 5, false}}) {
    EXPECT_EQ(r.Clamp(c.in), c.clamped) << c.in;
    EXPECT_EQ(r.IsBetween(c.in), c.between) << c.in;
  }
}

TEST(Range, FloatIsInclusiveAtBothEnds) {
  engine::testing::World world;
  Range_Float r(1.0f, 2.0f);
  EXPECT_TRUE(r.IsBetween(2.0f));
  EXPECT_TRUE(r.IsBetween(1.0f));
  EXPECT_FALSE(r.IsBetween(2.01f));
  EXPECT_FLOAT_EQ(r.Clamp(2.5f), 2.0f);
  EXPECT_FLOAT_EQ(r.Clamp(0.5f), 1.0f);
  for (int i = 0; i < 100; i++) {
    const float v = r.Randomize();
    EXPECT_TRUE(r.IsBetween(v)) << v;
    EXPECT_FLOAT_EQ(v, r.current);
  }
}

}  // namespace
