#include "engine/sdl/png.h"

#include "engine/testing/log_capture.h"

#include <gtest/gtest.h>

namespace engine::sdl {
namespace {

TEST(Png, RoundTripKeepsEveryByteIncludingAlpha) {
  Image image;
  image.width = 3;
  image.height = 2;
  image.rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40, 250, 240, 230, 220, 1, 2, 3, 4};
  const std::vector<std::uint8_t> png = EncodePng(image);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  const auto back = DecodePng(png);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->rgba, image.rgba);
}

TEST(Png, BadInputAnswersNoneWithAWarning) {
  testing::LogCapture logs;
  EXPECT_EQ(DecodePng({}), nullptr);
  EXPECT_EQ(DecodePng({'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}), nullptr);
  std::vector<std::uint8_t> truncated = EncodePng(Image{2, 2, std::vector<std::uint8_t>(16, 200)});
  truncated.resize(truncated.size() / 2);
  EXPECT_EQ(DecodePng(truncated), nullptr);

  EXPECT_TRUE(EncodePng(Image{}).empty());
  EXPECT_TRUE(EncodePng(Image{4, 4, std::vector<std::uint8_t>(10)}).empty());
  EXPECT_EQ(logs->CountLevel(LogLevel::Warning), 5u);
}

}  // namespace
}  // namespace engine::sdl
