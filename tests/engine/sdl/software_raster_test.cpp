#include "engine/sdl/software_raster.h"

#include <gtest/gtest.h>

#include <cmath>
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

// However many bands a frame is cut into, every pixel comes out the same.
TEST(SoftwareRaster, BandsDrawWhatOnePassDraws) {
  std::vector<std::uint32_t> texels(16 * 16);
  for (std::size_t i = 0; i < texels.size(); i++) texels[i] = 0x80000000u * (i % 2) + 0x7F000000u + 0x010305u * i;
  Premultiply(texels);
  std::vector<RasterItem> items;
  for (int k = 0; k < 12; k++) {
    RasterItem item;
    item.texture = {texels.data(), 16, 16};
    item.r = static_cast<std::uint8_t>(100 + k * 10), item.a = static_cast<std::uint8_t>(150 + k * 8);
    if (k % 2 == 0) {
      item = Rectangle(static_cast<float>(k * 3), static_cast<float>(k * 31), 40, 90);
      item.texture = {texels.data(), 16, 16};
      item.u1 = 16, item.v1 = 16;
    } else {
      // A rotated square with a soft clip.
      item.polygon = true;
      item.count = 4;
      const float c = 30.0f, y = static_cast<float>(k * 30 + 20), a = 0.1f * static_cast<float>(k);
      for (int i = 0; i < 4; i++) {
        const float t = a + static_cast<float>(i) * 1.5707963f;
        item.vertices[static_cast<std::size_t>(i)] = {c + 28 * std::cos(t), y + 28 * std::sin(t),
                                                      i == 1 || i == 2 ? 16.0f : 0.0f, i >= 2 ? 16.0f : 0.0f};
      }
      item.softness = 6, item.fadeLeft = 8, item.fadeRight = 56, item.fadeTop = y - 20, item.fadeBottom = y + 20;
    }
    items.push_back(item);
  }
  Canvas once;
  Canvas banded;
  RasterItems(items, once.Target(), 0, kH);
  RasterItemsInBands(items, banded.Target());
  EXPECT_EQ(once.pixels, banded.pixels);
  int drawn = 0;
  for (std::uint32_t p : once.pixels) drawn += p != 0xFF000000u;
  EXPECT_GT(drawn, 5000);
}

}  // namespace
}  // namespace engine::sdl
