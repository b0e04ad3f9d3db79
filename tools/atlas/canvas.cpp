/*
 * Rasterises signed distance functions into a float canvas and converts the result to 8-bit
 * pixels. The solid-colour Fill and Shadow both end in the Fill that takes a paint, which turns
 * distance into coverage and blends into pixels_ at once, so the order of calls is the stacking
 * order. Pixels stay premultiplied until ToRgba8 divides the alpha out again. The free functions
 * supply the distances; callers combine them, or add and subtract pixels to shrink and grow a
 * shape.
 */
#include "atlas/canvas.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tools {
float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

Rgba Hex(std::uint32_t rgb, float alpha) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

Rgba Mix(const Rgba& a, const Rgba& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba Shade(const Rgba& c, float amount) {
  // The target carries the alpha of c, so Mix changes the colour and leaves the opacity alone.
  const Rgba target = amount >= 0.0f ? Rgba{1.0f, 1.0f, 1.0f, c.a} : Rgba{0.0f, 0.0f, 0.0f, c.a};
  return Mix(c, target, std::abs(amount));
}

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0.0f) {}

glm::vec2 Canvas::Size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

void Canvas::Fill(const Sdf& shape, const Paint& paint, float feather) {
  for (int y = 0; y < height_; y++) {
    for (int x = 0; x < width_; x++) {
      const glm::vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      const float d = shape(p);
      // The fade is centred on the outline: with feather 1, d = -0.5 is fully covered, d = 0 half
      // and d = 0.5 not at all. The feather must be above zero.
      const float coverage = std::clamp(0.5f - d / feather, 0.0f, 1.0f);
      if (coverage <= 0.0f) continue;
      // Paints also run for points up to half a feather outside the shape, so they must cope with
      // distances slightly past the edge.
      const Rgba c = paint(p);
      const float a = std::clamp(c.a, 0.0f, 1.0f) * coverage;
      float* px =
          &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
      // The paint's colour is straight and is multiplied by a here, while the stored colour
      // already holds its alpha and is only scaled down.
      px[0] = c.r * a + px[0] * (1.0f - a);
      px[1] = c.g * a + px[1] * (1.0f - a);
      px[2] = c.b * a + px[2] * (1.0f - a);
      px[3] = a + px[3] * (1.0f - a);
    }
  }
}

void Canvas::Fill(const Sdf& shape, const Rgba& colour, float feather) {
  Fill(
      shape, [colour](glm::vec2) { return colour; }, feather);
}

void Canvas::Shadow(const Sdf& shape, glm::vec2 offset, float blur, float alpha, const Rgba& colour) {
  // The shape is grown by blur so the outer half of the fade is drawn too. On the moved outline
  // itself Smooth gives 0.5, hence half of alpha. A blur of zero would make both edges of Smooth
  // equal.
  Fill([&](glm::vec2 p) { return shape(p - offset) - blur; },
       [&](glm::vec2 p) {
         Rgba c = colour;
         c.a = alpha * (1.0f - Smooth(-blur, blur, shape(p - offset)));
         return c;
       },
       1.0f);
}

std::vector<std::uint8_t> Canvas::ToRgba8() const {
  const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  std::vector<float> straight(count * 3, 0.0f);
  std::vector<bool> known(count, false);
  for (std::size_t i = 0; i < count; i++) {
    const float a = pixels_[i * 4 + 3];
    if (a > 1e-4f) {
      for (int k = 0; k < 3; k++)
        straight[i * 3 + static_cast<std::size_t>(k)] = pixels_[i * 4 + static_cast<std::size_t>(k)] / a;
      known[i] = true;
    }
  }
  // Spread colour a few pixels into the transparent surround.
  for (int pass = 0; pass < 4; pass++) {
    // New pixels are marked in a copy, so each pass reads only colours known before it and grows
    // by one pixel whatever the scan order.
    std::vector<bool> next = known;
    for (int y = 0; y < height_; y++) {
      for (int x = 0; x < width_; x++) {
        const std::size_t i =
            static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
        if (known[i]) continue;
        float sum[3] = {0, 0, 0};
        int n = 0;
        for (int dy = -1; dy <= 1; dy++) {
          for (int dx = -1; dx <= 1; dx++) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
            const std::size_t j =
                static_cast<std::size_t>(ny) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(nx);
            if (!known[j]) continue;
            for (int k = 0; k < 3; k++) sum[k] += straight[j * 3 + static_cast<std::size_t>(k)];
            n++;
          }
        }
        if (n == 0) continue;
        for (int k = 0; k < 3; k++) straight[i * 3 + static_cast<std::size_t>(k)] = sum[k] / static_cast<float>(n);
        next[i] = true;
      }
    }
    known = std::move(next);
  }
  std::vector<std::uint8_t> out(count * 4);
  // Adding 0.5 rounds to nearest: 0.5 becomes 128.
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  for (std::size_t i = 0; i < count; i++) {
    for (int k = 0; k < 3; k++)
      out[i * 4 + static_cast<std::size_t>(k)] = byte(straight[i * 3 + static_cast<std::size_t>(k)]);
    out[i * 4 + 3] = byte(pixels_[i * 4 + 3]);
  }
  return out;
}

float Circle(glm::vec2 p, glm::vec2 centre, float radius) { return glm::length(p - centre) - radius; }

float RoundBox(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius) {
  // The box is shrunk by radius and the result grown back by it, which rounds the corners. With
  // half 10 and radius 4, a point 10 to the right of the centre gives q = (4, -6) and distance 4 -
  // 4 = 0.
  const glm::vec2 q = glm::abs(p - centre) - half + radius;
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth) {
  const glm::vec2 pa = p - a;
  const glm::vec2 ba = b - a;
  // Clamping h to the segment gives round ends. The end points must differ, or this divides zero
  // by zero.
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - halfWidth;
}

float Ring(glm::vec2 p, glm::vec2 centre, float radius, float halfWidth) {
  return std::abs(glm::length(p - centre) - radius) - halfWidth;
}

float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  // j trails i and starts at the last corner, so the outline closes itself. The list must not be
  // empty, and neighbouring corners must differ.
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, i++) {
    const glm::vec2 e = v[j] - v[i];
    const glm::vec2 w = p - v[i];
    const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y;
    const bool c2 = p.y < v[j].y;
    const bool c3 = e.x * w.y > e.y * w.x;
    // Each edge that crosses the point's row on one side flips the sign, so an odd number of
    // crossings means inside, for either winding.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

float Star(glm::vec2 p, glm::vec2 centre, int points, float outer, float inner, float angle) {
  std::vector<glm::vec2> corners;
  for (int i = 0; i < points * 2; i++) {
    // With y pointing down, -kPi / 2 is straight up. Five points give ten corners, 36 degrees
    // apart, tips and valleys in turn.
    const float a = angle - kPi / 2.0f + static_cast<float>(i) * kPi / static_cast<float>(points);
    const float r = i % 2 == 0 ? outer : inner;
    corners.push_back(centre + glm::vec2(std::cos(a), std::sin(a)) * r);
  }
  return Polygon(p, corners);
}

float Ellipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii) {
  const glm::vec2 q = p - centre;
  // For radii of 10 and a point 12 to the right, k0 is 1.2 and k1 is 0.12, giving 1.2 * 0.2 / 0.12
  // = 2. At the centre k1 vanishes, so a fixed depth is returned.
  const float k0 = glm::length(q / radii);
  const float k1 = glm::length(q / (radii * radii));
  // The usual first-order estimate: exact on the axes, close enough elsewhere for an edge.
  return k1 > 1e-6f ? k0 * (k0 - 1.0f) / k1 : -std::min(radii.x, radii.y);
}

float Union(float a, float b) { return std::min(a, b); }
float Intersect(float a, float b) { return std::max(a, b); }
float Subtract(float a, float b) { return std::max(a, -b); }

}  // namespace tools
