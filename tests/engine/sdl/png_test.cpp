/*
 * Encodes small images to PNG and decodes them again, checking that the bytes survive, that
 * decoding for drawing adds premultiplied texels, and that bad input gives an empty result and a
 * warning.
 */
#include "engine/sdl/png.h"

#include "engine/sdl/software_raster.h"
#include "engine/testing/log_capture.h"

#include <gtest/gtest.h>

namespace engine::sdl {
namespace {

TEST(Png, RoundTripKeepsEveryByteIncludingAlpha) {
  Image image;
  image.width = 3;
  image.height = 2;
  // The third pixel is fully clear but still blue; its colour would be lost if the pixels were
  // premultiplied on the way.
  image.rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40, 250, 240, 230, 220, 1, 2, 3, 4};
  const std::vector<std::uint8_t> png = EncodePng(image);
  // A PNG starts with an 8-byte signature whose second byte is 'P', so more than 8 bytes means
  // something follows it.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  const auto back = DecodePng(png);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->rgba, image.rgba);
}

TEST(Png, DecodingForDrawingAlsoGivesTheRastersTexels) {
  // Opaque, half and clear pixels, and one that is nearly clear.
  const Image image{2, 2, {255, 0, 0, 255, 255, 255, 255, 128, 9, 9, 9, 0, 10, 200, 30, 1}};
  const std::vector<std::uint8_t> png = EncodePng(image);
  const std::shared_ptr<Image> plain = DecodePng(png);
  const std::shared_ptr<Image> drawn = DecodePngForDrawing(png);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(plain->texels, nullptr);
  EXPECT_EQ(drawn->rgba, image.rgba);  // the pixels are the same either way
  ASSERT_NE(drawn->texels, nullptr);
  // Equal versions tie the texels to the current pixels; a change that raises version leaves them
  // out of date.
  EXPECT_EQ(drawn->texelsVersion, drawn->version);
  std::vector<std::uint32_t> expected;
  PremultipliedFromRgba(image.rgba, expected);
  EXPECT_EQ(std::vector<std::uint32_t>(drawn->texels.get(), drawn->texels.get() + 4), expected);
}

TEST(Png, BadInputAnswersNoneWithAWarning) {
  testing::LogCapture logs;
  EXPECT_EQ(DecodePng({}), nullptr);
  EXPECT_EQ(DecodePng({'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}), nullptr);
  std::vector<std::uint8_t> truncated = EncodePng(Image{2, 2, std::vector<std::uint8_t>(16, 200)});
  truncated.resize(truncated.size() / 2);
  EXPECT_EQ(DecodePng(truncated), nullptr);

  EXPECT_TRUE(EncodePng(Image{}).empty());
  // 4 x 4 pixels need 64 bytes, so 10 are refused.
  EXPECT_TRUE(EncodePng(Image{4, 4, std::vector<std::uint8_t>(10)}).empty());
  // Three failed decodes and two failed encodes, with one warning each.
  EXPECT_EQ(logs->CountLevel(LogLevel::Warning), 5u);
}

}  // namespace
}  // namespace engine::sdl
