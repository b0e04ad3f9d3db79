#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace engine::sdl {

/// Texels for the software raster: premultiplied ARGB8888, rows top first. No pixels: a flat fill.
struct RasterTexture {
  const std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  friend bool operator==(const RasterTexture&, const RasterTexture&) = default;
};

/// One vertex in output pixels (x right, y down) with its texel position (u right, v down).
struct RasterVertex {
  float x = 0, y = 0, u = 0, v = 0;
  friend bool operator==(const RasterVertex&, const RasterVertex&) = default;
};

/// One thing to draw: an axis-aligned rectangle, or a convex polygon (a rotated or clipped quad).
struct RasterItem {
  RasterTexture texture;
  std::uint8_t r = 255, g = 255, b = 255, a = 255;  // the tint, straight alpha
  bool polygon = false;
  // Rectangle: its pixels and texel corners (u0, v0 at the top left; reversed when mirrored).
  float left = 0, top = 0, width = 0, height = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  // Polygon: its corners, and the soft clip that fades it towards the edges of `fade*` over
  // `softness` pixels (none when 0).
  std::array<RasterVertex, 16> vertices{};
  int count = 0;
  float softness = 0;
  float fadeLeft = 0, fadeTop = 0, fadeRight = 0, fadeBottom = 0;
  /// Every field alike (texels by address): the frame-to-frame comparison of what is drawn.
  friend bool operator==(const RasterItem&, const RasterItem&) = default;
};

/// Pixels to draw into: a viewport of `width` x `height` inside rows of `pitch` pixels.
struct RasterTarget {
  std::uint32_t* pixels = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
};

/// Blends items, in order, into an opaque ARGB8888 target (nearest texel). Each call draws only
/// rows [rowBegin, rowEnd) of the viewport, so bands of one frame can be drawn in parallel
/// (RasterBands).
void RasterItems(std::span<const RasterItem> items, const RasterTarget& target, int rowBegin, int rowEnd);

/// Straight ARGB8888 to premultiplied, in place.
void Premultiply(std::vector<std::uint32_t>& pixels);

}  // namespace engine::sdl
