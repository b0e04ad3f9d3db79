/*
 * Draws the same items twice, once with RasterItems in a single pass and once split into bands by
 * RasterBands, and requires identical pixels. Scene varies the items by frame number, and the
 * tests also check how many threads the pool keeps.
 */
#include "engine/sdl/raster_bands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace engine::sdl {
namespace {

constexpr int kW = 64;
constexpr int kH = 400;

std::vector<std::uint32_t> Texels() {
  std::vector<std::uint32_t> texels(16 * 16);
  // Even texels start from alpha 0x7F and odd ones from 0xFF, mixing see-through and opaque
  // neighbours; i = 1 gives 0xFF010305.
  for (std::size_t i = 0; i < texels.size(); i++) texels[i] = 0x80000000u * (i % 2) + 0x7F000000u + 0x010305u * i;
  Premultiply(texels);
  return texels;
}

// Rectangles and rotated, soft-clipped squares across the whole height, moved by `frame`.
std::vector<RasterItem> Scene(const std::vector<std::uint32_t>& texels, int frame) {
  std::vector<RasterItem> items;
  for (int k = 0; k < 12; k++) {
    RasterItem item;
    // The item holds a bare pointer, so the texels must outlive the items.
    item.texture = {texels.data(), 16, 16};
    item.r = static_cast<std::uint8_t>(100 + k * 10), item.a = static_cast<std::uint8_t>(150 + k * 8);
    const float shift = static_cast<float>(frame % 7) * 1.5f;
    if (k % 2 == 0) {
      // At k = 10 and no shift the top is 310, so 90 rows end exactly at 400, the full height.
      item.left = static_cast<float>(k * 3) + shift, item.top = static_cast<float>(k * 31) - shift;
      item.width = 40, item.height = 90;
      item.u1 = 16, item.v1 = 16;
    } else {
      item.polygon = true;
      item.count = 4;
      const float c = 30.0f + shift, y = static_cast<float>(k * 30 + 20), a = 0.1f * static_cast<float>(k + frame);
      for (int i = 0; i < 4; i++) {
        const float t = a + static_cast<float>(i) * 1.5707963f;
        item.vertices[static_cast<std::size_t>(i)] = {c + 28 * std::cos(t), y + 28 * std::sin(t),
                                                      i == 1 || i == 2 ? 16.0f : 0.0f, i >= 2 ? 16.0f : 0.0f};
      }
      // The corners reach up to 28 rows from y but the fade ends at 20, so the clip really cuts
      // the square.
      item.softness = 6, item.fadeLeft = 8, item.fadeRight = 56, item.fadeTop = y - 20, item.fadeBottom = y + 20;
    }
    items.push_back(item);
  }
  return items;
}

// Frame after frame, of changing heights (so changing band counts), the pool draws every pixel
// as one pass over the whole target does, and starts its threads only once.
TEST(RasterBands, ManyFramesDrawWhatOnePassDraws) {
  const std::vector<std::uint32_t> texels = Texels();
  RasterBands bands;
  // The tallest comes first, so frame 0 already needs the most bands and later frames have no
  // reason to add threads.
  const int heights[] = {kH, 150, 40, kH, 301};
  int threadsAfterFirst = -1;
  for (int frame = 0; frame < 60; frame++) {
    const int height = heights[frame % 5];
    std::vector<std::uint32_t> once(kW * kH, 0xFF000000u);
    // Both buffers have kH rows even for shorter frames, so the comparison also catches a write
    // below the frame's height.
    std::vector<std::uint32_t> banded(kW * kH, 0xFF000000u);
    const std::vector<RasterItem> items = Scene(texels, frame);
    RasterItems(items, {once.data(), kW, kW, height}, 0, height);
    bands.Draw(items, {banded.data(), kW, kW, height});
    ASSERT_EQ(once, banded) << "frame " << frame << ", " << height << " rows";
    if (frame == 0) threadsAfterFirst = bands.Threads();
    int drawn = 0;
    for (std::uint32_t p : once) drawn += p != 0xFF000000u;
    // Two untouched buffers would be equal too, so more than ten changed pixels a row on average
    // are required.
    ASSERT_GT(drawn, height * 10);
  }
  // The calling thread draws one band itself, hence one thread fewer than bands.
  EXPECT_EQ(threadsAfterFirst, bands.BandsFor(kH) - 1);
  EXPECT_EQ(bands.Threads(), threadsAfterFirst);
}

// Asked for one band, the pool draws on the caller's thread alone.
TEST(RasterBands, OneBandStartsNoThread) {
  const std::vector<std::uint32_t> texels = Texels();
  RasterBands single(1);
  std::vector<std::uint32_t> once(kW * kH, 0xFF000000u);
  std::vector<std::uint32_t> banded(kW * kH, 0xFF000000u);
  const std::vector<RasterItem> items = Scene(texels, 3);
  RasterItems(items, {once.data(), kW, kW, kH}, 0, kH);
  single.Draw(items, {banded.data(), kW, kW, kH});
  EXPECT_EQ(once, banded);
  EXPECT_EQ(single.Threads(), 0);
}

}  // namespace
}  // namespace engine::sdl
