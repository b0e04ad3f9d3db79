#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace tools {

/// Straight RGBA, each 0..1.
struct Rgba {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;
};

/// A colour from 0xRRGGBB.
Rgba Hex(std::uint32_t rgb, float alpha = 1.0f);
/// a + (b - a) * t, alpha included.
Rgba Mix(const Rgba& a, const Rgba& b, float t);
/// The colour made lighter (amount > 0, towards white) or darker (amount < 0, towards black).
Rgba Shade(const Rgba& c, float amount);

/// Signed distance in pixels: negative inside a shape, positive outside.
using Sdf = std::function<float(glm::vec2)>;
/// Colour of a shape at a pixel.
using Paint = std::function<Rgba(glm::vec2)>;

/// A sprite being drawn: premultiplied RGBA floats, (0,0) the top left, y down, pixel centres at
/// +0.5. Shapes are signed distance functions, so every edge is anti-aliased over one pixel.
class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  glm::vec2 Size() const;
  glm::vec2 Centre() const { return Size() * 0.5f; }

  /// Paints over what is there where `shape` < 0, the edge faded over `feather` pixels.
  void Fill(const Sdf& shape, const Paint& paint, float feather = 1.0f);
  void Fill(const Sdf& shape, const Rgba& colour, float feather = 1.0f);
  /// A soft shadow of `shape`, moved by `offset`, blurred over `blur` pixels.
  void Shadow(const Sdf& shape, glm::vec2 offset, float blur, float alpha, const Rgba& colour = Hex(0x05081A));

  /// Straight RGBA8 rows top to bottom; transparent pixels take their neighbours' colour so a
  /// filtered edge does not darken.
  std::vector<std::uint8_t> ToRgba8() const;

 private:
  int width_;
  int height_;
  std::vector<float> pixels_;  // premultiplied r, g, b, a
};

inline constexpr float kPi = 3.14159265358979f;

/// 0 below `edge0`, 1 above `edge1`, a smooth step between.
float Smooth(float edge0, float edge1, float x);

// Distance functions, in pixels.
float Circle(glm::vec2 p, glm::vec2 centre, float radius);
/// A box of half size `half` with corners rounded by `radius`.
float RoundBox(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius);
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth);
float Ring(glm::vec2 p, glm::vec2 centre, float radius, float halfWidth);
/// A star of `points` tips, outer radius `outer`, inner radius `inner`, a tip straight up.
float Star(glm::vec2 p, glm::vec2 centre, int points, float outer, float inner, float angle = 0.0f);
/// A convex or concave polygon.
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& corners);
/// An ellipse (approximate distance, fine for edges).
float Ellipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii);
float Union(float a, float b);
float Intersect(float a, float b);
float Subtract(float a, float b);

}  // namespace tools
