/*
 * Fits the canvas into a screen and converts points between the two, both ways through the same
 * centre and scale.
 */
#include "engine/letterbox.h"

#include <algorithm>

namespace engine {

Letterbox Letterbox::For(int width, int height) {
  // The floor of 1 keeps the division by w and, in ToCanvas, by scale away from zero.
  const float w = static_cast<float>(std::max(1, width));
  const float h = static_cast<float>(std::max(1, height));
  Letterbox fit;
  // The canvas keeps 1080 units across; screens taller than 9:16 show more height, wider ones
  // are letterboxed at 1920.
  fit.canvas = {1080.0f, std::max(1920.0f, 1080.0f * h / w)};
  // The tighter direction decides. A 1920 x 1080 screen gives min(1.78, 0.5625), so the canvas
  // covers 607.5 x 1080 pixels with bars of 656.25 on each side.
  fit.scale = std::min(w / fit.canvas.x, h / fit.canvas.y);
  fit.pixelSize = fit.canvas * fit.scale;
  fit.offset = (glm::vec2(w, h) - fit.pixelSize) * 0.5f;
  fit.centre = glm::vec2(w, h) * 0.5f;
  return fit;
}

glm::vec2 Letterbox::ToCanvas(glm::vec2 pixel) const { return (pixel - centre) / scale; }

glm::vec2 Letterbox::ToPixel(glm::vec2 canvasPoint) const { return centre + canvasPoint * scale; }

bool Letterbox::OnCanvas(glm::vec2 pixel) const {
  const glm::vec2 p = pixel - offset;
  return p.x >= 0.0f && p.y >= 0.0f && p.x <= pixelSize.x && p.y <= pixelSize.y;
}

}  // namespace engine
