/*
 * Fits a canvas 1080 wide and at least 1920 high into a pixel area, centred, and converts points
 * between pixels and canvas units measured from the canvas's centre.
 */
#include "engine/sdl/letterbox.h"

#include <algorithm>

namespace engine::sdl {

Letterbox Letterbox::For(int width, int height) {
  const float w = static_cast<float>(std::max(1, width));
  const float h = static_cast<float>(std::max(1, height));
  Letterbox fit;
  // Same rule as engine::CanvasSize, from the given size rather than the engine's screen.
  fit.canvas = {1080.0f, std::max(1920.0f, 1080.0f * h / w)};
  // The tighter side decides: 1920 x 1080 pixels give min(1.78, 0.5625), a picture 607.5 wide with
  // 656.25 pixels free on either side.
  fit.scale = std::min(w / fit.canvas.x, h / fit.canvas.y);
  fit.pixelSize = fit.canvas * fit.scale;
  fit.offset = (glm::vec2(w, h) - fit.pixelSize) * 0.5f;
  return fit;
}

glm::vec2 Letterbox::ToCanvas(glm::vec2 pixel) const { return (pixel - offset) / scale - canvas * 0.5f; }

glm::vec2 Letterbox::ToPixel(glm::vec2 canvasPoint) const { return (canvasPoint + canvas * 0.5f) * scale + offset; }

bool Letterbox::OnCanvas(glm::vec2 pixel) const {
  const glm::vec2 p = pixel - offset;
  return p.x >= 0.0f && p.y >= 0.0f && p.x <= pixelSize.x && p.y <= pixelSize.y;
}

}  // namespace engine::sdl
