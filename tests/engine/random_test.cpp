/*
 * Checks the random number source in two forms: Generator objects that carry their own state, and
 * the static Random functions that draw from one shared Generator. Every generator here gets a
 * fixed seed, so even the statistical tests give the same result on each run and their limits
 * cannot fail by chance. Only the reseeding test touches the shared state, and it calls Seed
 * before drawing; the others use a local Generator.
 */
#include "engine/random.h"

#include "engine/log.h"
#include "engine/testing/log_capture.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using engine::Random;

TEST(Random, MatchesThePublishedPcg32Output) {
  // The reference demo's first draws for seed 42 on stream 54: proof of the same stream on
  // every platform.
  Random::Generator gen(42, 54);
  const std::array<std::uint32_t, 6> expected = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                                 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
  for (std::uint32_t want : expected) EXPECT_EQ(gen.NextU32(), want);
}

TEST(Random, SameSeedRepeatsAndReseedingRestarts) {
  // Each draw is its own statement because the order of draws decides which number goes where.
  // Joined in one expression, the calls could be evaluated in a different order.
  auto drawMix = [] {
    float v = Random::Range(-3.0f, 3.0f);
    v += static_cast<float>(Random::Range(0, 100));
    v *= static_cast<float>(Random::Sign());
    v += Random::Gaussian(0.0f, 1.0f);
    return v + Random::Value();
  };
  Random::Seed(7);
  std::vector<float> first;
  for (int i = 0; i < 50; ++i) first.push_back(drawMix());
  Random::Seed(7);
  for (float want : first) EXPECT_EQ(drawMix(), want);

  // The static functions are the shared Generator; a private one seeded alike follows it.
  Random::Seed(99);
  Random::Generator own(99);
  // Equality holds only while both have drawn equally often since seeding, so the comparison comes
  // before the first draw. The loop then takes one number from each side per pass.
  EXPECT_EQ(own, Random::Shared());
  for (int i = 0; i < 20; ++i) EXPECT_EQ(own.NextU32(), Random::NextU32());

  Random::Generator other(100);
  Random::Generator again(99);
  EXPECT_NE(other.NextU32(), again.NextU32());
  // Same seed, different stream: the stream number alone must change the output.
  Random::Generator otherStream(99, 3);
  Random::Generator defaultStream(99);
  EXPECT_NE(otherStream.NextU32(), defaultStream.NextU32());
}

TEST(Random, FloatDrawsStayInsideTheirBounds) {
  struct Case {
    float min;
    float max;
  };
  // The pair 3, -1 shows that reversed bounds are accepted, and 2, 2 must give exactly 2. For the
  // widest pair, max - min is 6.8e38, beyond the largest float (about 3.4e38), so a plain min +
  // (max - min) * t would become infinite.
  const Case cases[] = {{0.0f, 1.0f}, {-5.0f, 5.0f}, {110.0f, 150.0f},    {0.1f, 0.3f},
                        {2.0f, 2.0f}, {3.0f, -1.0f}, {-3.4e38f, 3.4e38f}, {1e-30f, 2e-30f}};
  Random::Generator gen(5);
  for (const Case& c : cases) {
    const float lo = std::fmin(c.min, c.max);
    const float hi = std::fmax(c.min, c.max);
    for (int i = 0; i < 5000; ++i) {
      const float v = gen.Range(c.min, c.max);
      ASSERT_GE(v, lo) << c.min << ".." << c.max;
      // Unlike the int overload, the float one may return its upper bound, so the check is
      // less-or-equal.
      ASSERT_LE(v, hi) << c.min << ".." << c.max;
    }
  }
  for (int i = 0; i < 20000; ++i) {
    const float v = gen.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
}

// A NaN or infinite argument makes the draw return 0, log one error and leave the generator's
// state as it was.
TEST(Random, NonFiniteFloatBoundsAreAnError) {
  engine::testing::LogCapture capture;
  Random::Generator gen(1);
  EXPECT_EQ(gen.Range(0.0f, INFINITY), 0.0f);
  EXPECT_EQ(gen.Range(NAN, 1.0f), 0.0f);
  EXPECT_EQ(gen.Gaussian(NAN, 1.0f), 0.0f);
  EXPECT_EQ(capture->CountLevel(engine::LogLevel::Error), 3u);
  EXPECT_EQ(gen, Random::Generator(1));  // nothing was drawn
}

TEST(Random, IntDrawsNeverReachTheExclusiveMax) {
  struct Case {
    int min;
    int max;
    int expectLo;
    int expectHi;  // inclusive
  };
  // In the INT_MIN to INT_MAX case the span is 2^32 - 1, which does not fit in an int, so it
  // cannot be computed with a signed subtraction.
  const Case cases[] = {
      {0, 10, 0, 9},
      {-5, 5, -5, 4},
      {4, 5, 4, 4},  // one value only: always min
      {5, 5, 5, 5},
      {5, 3, 5, 5},                              // empty range: min
      {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},  // the widest span
      {INT_MAX - 1, INT_MAX, INT_MAX - 1, INT_MAX - 1},
  };
  Random::Generator gen(11);
  for (const Case& c : cases) {
    for (int i = 0; i < 5000; ++i) {
      const int v = gen.Range(c.min, c.max);
      ASSERT_GE(v, c.expectLo) << c.min << ".." << c.max;
      ASSERT_LE(v, c.expectHi) << c.min << ".." << c.max;
    }
  }
}

TEST(Random, IntDrawsAreRoughlyUniform) {
  // Chi-square over 10 buckets (9 degrees of freedom): 40 lies far in the tail (p < 1e-5).
  Random::Generator gen(2024);
  constexpr int kBuckets = 10;
  constexpr int kDraws = 100000;
  std::array<int, kBuckets> counts{};
  // The draw is used directly as an index, which relies on the exclusive max: a draw of 10 would
  // write past the last bucket.
  for (int i = 0; i < kDraws; ++i) ++counts[static_cast<std::size_t>(gen.Range(0, kBuckets))];
  const double expected = static_cast<double>(kDraws) / kBuckets;
  double chi = 0.0;
  // Each bucket should hold 10000. If all were off by 100, each would add 100 * 100 / 10000 = 1
  // and chi would be 10, well under the limit.
  for (int n : counts) chi += (n - expected) * (n - expected) / expected;
  EXPECT_LT(chi, 40.0);

  // The same for a span that is not a power of two and large, where bias would show first.
  std::array<int, 3> thirds{};
  const int span = 3 * 477218588;  // close to 2^31 / 1.5
  for (int i = 0; i < 30000; ++i) ++thirds[static_cast<std::size_t>(gen.Range(0, span) / 477218588)];
  // The standard deviation of one count is about 82 (the root of 30000 * 1/3 * 2/3), so 600 is
  // over seven of them.
  for (int n : thirds) EXPECT_NEAR(n, 10000, 600);
}

TEST(Random, SignIsFairAndOnlyPlusOrMinusOne) {
  Random::Generator gen(3);
  int plus = 0;
  constexpr int kDraws = 100000;
  for (int i = 0; i < kDraws; ++i) {
    const int s = gen.Sign();
    ASSERT_TRUE(s == 1 || s == -1);
    if (s == 1) ++plus;
  }
  EXPECT_NEAR(plus, kDraws / 2, 1000);  // about six standard deviations
}

TEST(Random, GaussianHasItsMeanAndDeviation) {
  Random::Generator gen(8);
  constexpr int kDraws = 50000;
  double sum = 0.0;
  double sumSq = 0.0;
  int withinOne = 0;
  for (int i = 0; i < kDraws; ++i) {
    const double v = gen.Gaussian(10.0f, 2.0f);
    sum += v;
    sumSq += v * v;
    if (std::fabs(v - 10.0) <= 2.0) ++withinOne;
  }
  const double mean = sum / kDraws;
  // Variance as the mean of squares less the square of the mean: here about 104 - 100 = 4, so a
  // deviation of 2.
  const double stddev = std::sqrt(sumSq / kDraws - mean * mean);
  EXPECT_NEAR(mean, 10.0, 0.05);
  EXPECT_NEAR(stddev, 2.0, 0.05);
  EXPECT_NEAR(static_cast<double>(withinOne) / kDraws, 0.6827, 0.01);
  // With zero deviation the result must be the mean exactly, not just near it.
  EXPECT_EQ(gen.Gaussian(4.5f, 0.0f), 4.5f);
}

}  // namespace
