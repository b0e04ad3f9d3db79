#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Straight (not premultiplied) RGBA, each 0..1.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
  friend bool operator==(const Color&, const Color&) = default;
};

/// `a` at 0, `b` at 1, every channel straight between.
inline Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

/// RGBA8 pixels, rows top to bottom. `version` grows on every change so renderers can cache.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  std::uint64_t version = 1;
  /// The same pixels as the window's raster draws them (width x height premultiplied ARGB8888
  /// texels), when a decoder
  /// made them ahead off the main thread (DecodeImageForDrawing); they stand for `texelsVersion`
  /// only, so an image changed since is converted anew.
  std::shared_ptr<const std::uint32_t> texels{};
  std::uint64_t texelsVersion = 0;
};

class RenderTexture;

/// How a quad drawn with a material is shaded per pixel: cut by a soft rectangle, a
/// parallelogram or a mask's alpha (all in canvas units), then tinted, mixed towards a blend
/// colour and gamma-corrected. A quad with `scene` shows, instead of its image, that texture
/// refilled with the frame drawn behind it, shifted by a wave that moves with `phase` (a haze).
struct Shading {
  enum class Clip { None, SoftRect, Parallelogram, Texture };
  Clip clip = Clip::None;
  /// A canvas point p maps to p * (z, w) + (x, y) in -1..1 across the clip rectangle.
  glm::vec4 clipRange{0.0f, 0.0f, 1.0f, 1.0f};
  /// Sharpness x and y (half size over softness; 1000 is hard), then sin and cos of the angle
  /// the rectangle is turned by.
  glm::vec4 clipArgs{1000.0f, 1000.0f, 0.0f, 1.0f};
  /// The parallelogram: AB and AD, then A with |AB|^2 and |AD|^2.
  glm::vec4 abad{0.0f};
  glm::vec4 aLengths{0.0f};
  /// The mask over the clip rectangle; its alpha cuts.
  std::shared_ptr<const Image> clipTexture;
  Color tint;
  Color blend{1.0f, 1.0f, 1.0f, 0.0f};
  float gamma = 1.0f;
  std::shared_ptr<RenderTexture> scene;
  /// The screen the wave is measured on, in pixels; the wave's amplitude in those pixels.
  glm::vec2 resolution{0.0f};
  float distortion = 0.0f;
  float phase = 0.0f;
};

/// An axis-aligned rectangle in canvas units: min corner and max corner.
struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

/// A textured (or flat, without image) quad. Corners in canvas units, counter-clockwise from
/// the bottom left; uv in 0..1 of the image, (0,0) its top left.
struct DrawQuad {
  std::shared_ptr<const Image> image;
  glm::vec2 corners[4];
  glm::vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  Color color;
  /// Soft edge width in canvas units for soft clipping (0: hard).
  float clipSoftness = 0.0f;
  bool clipped = false;
  Rect clip;
  /// A material's shading; none for an ordinary quad (drawn by the fast paths).
  std::shared_ptr<const Shading> shading;
  /// Same image (by identity, not by pixels), corners, uv, colour and clip.
  friend bool operator==(const DrawQuad&, const DrawQuad&) = default;
};

/// A plain quad of one colour filling `r`.
inline DrawQuad FlatQuad(const Rect& r, Color color) {
  DrawQuad quad;
  quad.corners[0] = {r.min.x, r.min.y};
  quad.corners[1] = {r.max.x, r.min.y};
  quad.corners[2] = {r.max.x, r.max.y};
  quad.corners[3] = {r.min.x, r.max.y};
  quad.color = color;
  return quad;
}

enum class TextAlign { Left, Center, Right };

/// One line (or wrapped block) of text. `position` is where the pivot of its box sits.
struct DrawText {
  std::string text;        // UTF-8
  float fontSize = 40.0f;  // canvas units, the height of a line
  bool bold = false;
  Color color;
  glm::vec2 position{0.0f};
  glm::vec2 pivot{0.5f, 0.5f};  // 0..1 of the text's box, (0,0) its bottom left
  TextAlign align = TextAlign::Center;
  float maxWidth = 0.0f;  // wrap width in canvas units; 0 = no wrapping
  float rotationDegrees = 0.0f;
  glm::vec2 scale{1.0f};
  bool clipped = false;
  Rect clip;
  friend bool operator==(const DrawText&, const DrawText&) = default;
};

/// What one frame draws, in order, on the portrait canvas: x right, y up, origin at the centre,
/// 1080 units wide and at least 1920 tall (taller screens show more above and below).
/// The UI fills it; the window (or the offscreen renderer) draws it.
class DrawList {
 public:
  struct Command {
    enum class Kind { Quad, Text } kind;
    std::size_t index;
    friend bool operator==(const Command&, const Command&) = default;
  };

  void Clear() {
    quads_.clear();
    texts_.clear();
    order_.clear();
  }
  void Add(DrawQuad quad) {
    order_.push_back({Command::Kind::Quad, quads_.size()});
    quads_.push_back(std::move(quad));
  }
  void Add(DrawText text) {
    order_.push_back({Command::Kind::Text, texts_.size()});
    texts_.push_back(std::move(text));
  }

  const std::vector<Command>& Order() const { return order_; }
  const DrawQuad& Quad(std::size_t i) const { return quads_[i]; }
  const DrawText& Text(std::size_t i) const { return texts_[i]; }
  std::size_t Size() const { return order_.size(); }

  /// The same commands in the same order (images compared by identity: their versions are the
  /// caller's to compare).
  friend bool operator==(const DrawList&, const DrawList&) = default;

  /// The list that the current frame fills (one per engine run; cleared by the frame's renderer).
  static DrawList& Frame();

 private:
  std::vector<DrawQuad> quads_;
  std::vector<DrawText> texts_;
  std::vector<Command> order_;
};

/// Canvas size in units for the current screen: 1080 wide, 1920 tall or taller.
glm::vec2 CanvasSize();

}  // namespace engine
