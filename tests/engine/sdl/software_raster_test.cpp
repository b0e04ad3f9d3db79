#include "engine/sdl/software_raster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace engine::sdl {
namespace {

constexpr int kW = 64;
constexpr int kH = 400;

struct Canvas {
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kW * kH, 0xFF000000u);
  RasterTarget Target() { return {pixels.data(), kW, kW, kH}; }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * kW + x)]; }
};

int Channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 255); }

RasterItem Rectangle(float left, float top, float w, float h) {
  RasterItem item;
  item.left = left, item.top = top, item.width = w, item.height = h;
  return item;
}

TEST(SoftwareRaster, BlendsPremultipliedTexelsWithTheTint) {
  std::vector<std::uint32_t> texels = {0xFFFF0000u, 0x80FFFFFFu, 0x00FFFFFFu, 0xFF00FF00u};  // 2 x 2
  Premultiply(texels);
  EXPECT_EQ(texels[1] >> 24, 0x80u);
  EXPECT_NEAR(Channel(texels[1], 16), 128, 1);

  Canvas canvas;
  RasterItem item = Rectangle(0, 0, 2, 2);
  item.texture = {texels.data(), 2, 2};
  item.u0 = 0, item.v0 = 0, item.u1 = 2, item.v1 = 2;
  RasterItem tinted = item;
  tinted.left = 10;
  tinted.g = 0, tinted.a = 128;
  const std::vector<RasterItem> items = {item, tinted};
  RasterItems(items, canvas.Target(), 0, kH);

  EXPECT_EQ(canvas.At(0, 0), 0xFFFF0000u);             // opaque texel: itself
  EXPECT_NEAR(Channel(canvas.At(1, 0), 16), 128, 1);   // half white over black
  EXPECT_EQ(canvas.At(0, 1), 0xFF000000u);             // a clear texel leaves the pixel
  EXPECT_NEAR(Channel(canvas.At(10, 0), 16), 128, 1);  // red at half alpha
  EXPECT_EQ(Channel(canvas.At(11, 1), 8), 0);          // green tinted away
}

TEST(SoftwareRaster, ImagesBecomePremultipliedTexelsInOnePass) {
  // R, G, B, A bytes as an Image keeps them: opaque, half, clear and a faint one.
  const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 255, 255, 255, 128, 255, 255, 255, 0, 10, 200, 30, 1};
  std::vector<std::uint32_t> expected = {0xFFFF0000u, 0x80FFFFFFu, 0x00FFFFFFu, 0x010AC81Eu};
  Premultiply(expected);
  std::vector<std::uint32_t> texels = {7, 7, 7, 7, 7, 7, 7};  // what was there goes
  PremultipliedFromRgba(rgba, texels);
  EXPECT_EQ(texels, expected);
}

}  // namespace
}  // namespace engine::sdl
