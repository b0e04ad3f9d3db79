#include "foundation/math_utils.h"

#include "engine/log.h"
#include "engine/random.h"
#include "engine/testing/log_capture.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Brightfen::MathUtils;

class WeightedChoice : public ::testing::Test {
 protected:
  void SetUp() override { engine::Random::Seed(1234); }
  engine::testing::LogCapture capture_;
};

TEST_F(WeightedChoice, CertainChoicesAndFallThroughs) {
  struct Case {
    std::vector<int> weights;
    int expected;
    bool logs;  // "Should not be happening"
  };
  const Case cases[] = {
      {{0, 5}, 1, false}, {{3}, 0, false}, {{0, 0, 7, 0}, 2, false},
      {{0, 0}, 0, true},  {{}, 0, true},   {{2, -3}, 0, false},  // negative total: the draw is 0, and 0 - 2 < 0
      {{-5, 1}, 0, true},                                        // negative total whose walk never drops below 0
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 200; ++i) {
      capture_->Clear();
      const std::string label = testing::PrintToString(c.weights);
      ASSERT_EQ(MathUtils::RandomSelectWithWeight(c.weights), c.expected) << label;
      ASSERT_EQ(capture_->Count(engine::LogLevel::Error, "Should not be happening"), c.logs ? 1u : 0u) << label;
    }
  }
}

TEST_F(WeightedChoice, ChancesFollowTheWeights) {
  int counts[2] = {0, 0};
  for (int i = 0; i < 40000; ++i) ++counts[MathUtils::RandomSelectWithWeight({1, 3})];
  EXPECT_NEAR(static_cast<double>(counts[1]) / counts[0], 3.0, 0.15);

  // A negative weight among positive ones moves the chances but answers a valid index.
  int mixed[3] = {0, 0, 0};
  for (int i = 0; i < 3000; ++i) {
    const int index = MathUtils::RandomSelectWithWeight({-1, 2, 2});
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 3);
    ++mixed[index];
  }
  EXPECT_EQ(mixed[0], 0);
  EXPECT_GT(mixed[1], 0);
  EXPECT_GT(mixed[2], 0);
  EXPECT_EQ(capture_->Entries().size(), 0u);
}

TEST_F(WeightedChoice, TotalsBeyondTheIntRangeAreAnError) {
  EXPECT_EQ(MathUtils::RandomSelectWithWeight({INT_MAX, INT_MAX}), 0);
  EXPECT_EQ(capture_->Count(engine::LogLevel::Error, "RandomSelectWithWeight: the weights add up beyond the int range"),
            1u);
  // Huge weights that still fit the range work as usual.
  EXPECT_EQ(MathUtils::RandomSelectWithWeight({0, INT_MAX}), 1);
  // Total 0 and a walk through 2^31, 1, 0 that never drops below 0: no overflow, the usual report.
  EXPECT_EQ(MathUtils::RandomSelectWithWeight({INT_MIN, INT_MAX, 1}), 0);
  EXPECT_EQ(capture_->Count(engine::LogLevel::Error, "Should not be happening"), 1u);
}

}  // namespace
