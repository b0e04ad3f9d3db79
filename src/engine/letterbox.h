#pragma once

#include <glm/vec2.hpp>

namespace engine {

/// How the portrait canvas (1080 units wide, 1920 or taller, origin at its centre, y up) sits
/// in a screen of pixels (origin bottom left, y up): fitted whole, centred, bars on the sides
/// when the screen is wider than 9:16. The one mapping the renderers, the input and the UI share.
struct Letterbox {
  glm::vec2 canvas{1080.0f, 1920.0f};
  /// Pixels per canvas unit.
  float scale = 1.0f;
  /// Pixel position of the canvas's bottom-left corner.
  glm::vec2 offset{0.0f};
  /// Size in pixels of the canvas on screen.
  glm::vec2 pixelSize{1080.0f, 1920.0f};
  /// Pixel position of the screen's centre, where the canvas's origin sits.
  glm::vec2 centre{540.0f, 960.0f};

  /// The fit for a screen of `width` x `height` pixels (sizes below 1 count as 1).
  static Letterbox For(int width, int height);
  /// Screen pixel (origin bottom left) to canvas units.
  glm::vec2 ToCanvas(glm::vec2 pixel) const;
  /// Canvas units to screen pixel (origin bottom left).
  glm::vec2 ToPixel(glm::vec2 canvasPoint) const;
  /// True when the pixel falls on the canvas rather than on a bar.
  bool OnCanvas(glm::vec2 pixel) const;
};

}  // namespace engine
