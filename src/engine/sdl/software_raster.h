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

/// A material's shading of one item, evaluated per pixel: the clip (by the pixel's canvas
/// position), then the material's tint, blend colour and gamma. With `scene` the item shows that
/// image, shifted by a wave, instead of its texture.
struct RasterShade {
  enum class Clip { None, SoftRect, Parallelogram, Texture };
  Clip clip = Clip::None;
  // Canvas position of a target pixel's centre: x * scaleX + offsetX, y * scaleY + offsetY.
  float scaleX = 1, offsetX = 0, scaleY = 1, offsetY = 0;
  // Soft rectangle and mask: canvas p maps to (p - centre) turned by the angle, times invHalf.
  float centreX = 0, centreY = 0, invHalfX = 1, invHalfY = 1;
  float sharpX = 1000, sharpY = 1000, sinA = 0, cosA = 1;
  // Parallelogram: corner A and the edges AB, AD with their squared lengths.
  float ax = 0, ay = 0, abx = 0, aby = 0, adx = 0, ady = 0, ab2 = 1, ad2 = 1;
  RasterTexture mask;
  // The material's tint, blend colour and gamma folded into one table per channel: a straight
  // channel in, the shaded straight channel out. `tintA` scales the alpha.
  float tintA = 1;
  std::array<std::uint8_t, 256> red{}, green{}, blue{};
  // The scene image (premultiplied, opaque) over the whole target: texels per target pixel, and
  // the wave's amplitude in texels, its phase and its spatial frequency per canvas unit.
  RasterTexture scene;
  float sceneScaleX = 1, sceneScaleY = 1, waveX = 0, waveY = 0, phase = 0, waveFrequency = 0.02f;
  friend bool operator==(const RasterShade&, const RasterShade&) = default;
};

/// An item's shade, compared by what it holds: shades live for one frame, so another frame's
/// shade may sit at the same address with other values.
struct ShadeRef {
  const RasterShade* ptr = nullptr;
  ShadeRef(const RasterShade* shade = nullptr) : ptr(shade) {}  // NOLINT(google-explicit-constructor)
  const RasterShade& operator*() const { return *ptr; }
  const RasterShade* operator->() const { return ptr; }
  friend bool operator==(const ShadeRef& a, const ShadeRef& b) {
    return a.ptr == b.ptr || (a.ptr != nullptr && b.ptr != nullptr && *a.ptr == *b.ptr);
  }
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
  /// Polygons only: a material's per-pixel shading (none: the plain paths). Outlives the draw.
  ShadeRef shade;
  /// Every corner lies where the shade's clip keeps everything: no clip to evaluate per pixel.
  bool shadeInside = false;
  /// Every field alike (texels by address): the frame-to-frame comparison of what is drawn.
  friend bool operator==(const RasterItem&, const RasterItem&) = default;
};

/// How much of a pixel at canvas (x, y) the shade's clip keeps, 0..1 (a mask's alpha included).
float ClipKeeps(const RasterShade& shade, float x, float y);

/// Pixels to draw into: a viewport of `width` x `height` inside rows of `pitch` pixels. Columns
/// left of `firstColumn` are left as they are, and those drawn get the pixels of a whole redraw.
struct RasterTarget {
  std::uint32_t* pixels = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
  int firstColumn = 0;
};

/// Blends items, in order, into an opaque ARGB8888 target (nearest texel). Each call draws only
/// rows [rowBegin, rowEnd) of the viewport, so bands of one frame can be drawn in parallel
/// (RasterBands).
void RasterItems(std::span<const RasterItem> items, const RasterTarget& target, int rowBegin, int rowEnd);

/// Straight ARGB8888 to premultiplied, in place.
void Premultiply(std::vector<std::uint32_t>& pixels);

/// Straight RGBA8 bytes (an Image's) to premultiplied ARGB8888 texels in `out`, in one pass.
void PremultipliedFromRgba(std::span<const std::uint8_t> rgba, std::vector<std::uint32_t>& out);
/// The same in place: `count` pixels of RGBA8 bytes at `pixels` become texels.
void PremultiplyRgbaInPlace(std::uint32_t* pixels, std::size_t count);

}  // namespace engine::sdl
