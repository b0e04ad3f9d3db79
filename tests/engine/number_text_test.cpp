/*
 * Checks that ShortestText writes a number with the fewest digits that still read back to the same
 * value.
 */
#include "engine/number_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::ShortestLayout;
using engine::ShortestText;

TEST(ShortestText, WritesTheFewestDigitsThatReadBackInEitherLayout) {
  // Compact takes the shorter spelling: 1e-04 beats 0.0001 by a character. Floats near 123456792
  // lie 8 apart, so 1.2345679e+08 still reads back to it.
  const struct {
    float value;
    const char* compact;
    const char* general;
  } cases[] = {
      {65.0f, "65", "65"},
      {0.5f, "0.5", "0.5"},
      {65.01667f, "65.01667", "65.01667"},
      {-2.25f, "-2.25", "-2.25"},
      {0.1f, "0.1", "0.1"},
      {123456792.0f, "123456792", "1.2345679e+08"},
      {0.0001f, "1e-04", "0.0001"},
      {1e6f, "1e+06", "1e+06"},
      {std::numeric_limits<float>::max(), "3.4028235e+38", "3.4028235e+38"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortestText(c.value), c.compact) << c.compact;
    EXPECT_EQ(ShortestText(c.value, ShortestLayout::General), c.general) << c.general;
  }
}

TEST(ShortestText, DoublesKeepTheirOwnDigitsAndNonFiniteValuesHaveFixedNames) {
  EXPECT_EQ(ShortestText(0.1), "0.1");
  // Widening keeps the float's rounding error, which a double needs 17 digits to tell.
  EXPECT_EQ(ShortestText(static_cast<double>(0.1f)), "0.10000000149011612");
  EXPECT_EQ(ShortestText(static_cast<float>(0.1)), "0.1");
  EXPECT_EQ(ShortestText(std::numeric_limits<double>::infinity()), "inf");
  EXPECT_EQ(ShortestText(-std::numeric_limits<float>::infinity()), "-inf");
  EXPECT_EQ(ShortestText(std::numeric_limits<double>::quiet_NaN()), "nan");
}

}  // namespace
