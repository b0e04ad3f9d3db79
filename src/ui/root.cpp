#include "ui/root.h"

#include <algorithm>

#include "engine/draw_list.h"
#include "engine/engine.h"
#include "engine/screen.h"
#include "engine/transform.h"

namespace ui {
namespace {

float safeTop = 0.0f;
float safeBottom = 0.0f;

glm::vec2 ScreenCentre() {
  return {static_cast<float>(engine::Screen::Width()) * 0.5f, static_cast<float>(engine::Screen::Height()) * 0.5f};
}

}  // namespace

Root* Root::First() { return engine::Engine::Exists() ? engine::Engine::Get().FindFirst<Root>() : nullptr; }

float Root::UnitScale() const { return GetTransform().LocalScale().x; }

glm::vec2 Root::CanvasSize() { return engine::CanvasSize(); }

float Root::PixelsPerUnit() {
  // Fitted whole and centred, the smaller of the two fits, as the window letterboxes.
  const glm::vec2 canvas = CanvasSize();
  const float w = static_cast<float>(std::max(1, engine::Screen::Width()));
  const float h = static_cast<float>(std::max(1, engine::Screen::Height()));
  return std::min(w / canvas.x, h / canvas.y);
}

glm::vec2 Root::ScreenToCanvas(glm::vec2 pixel) { return (pixel - ScreenCentre()) / PixelsPerUnit(); }

glm::vec2 Root::CanvasToScreen(glm::vec2 canvas) { return ScreenCentre() + canvas * PixelsPerUnit(); }

void Root::SetSafeAreaInsets(float topPixels, float bottomPixels) {
  safeTop = std::max(0.0f, topPixels);
  safeBottom = std::max(0.0f, bottomPixels);
}

float Root::SafeAreaTop() { return safeTop; }

float Root::SafeAreaBottom() { return safeBottom; }

}  // namespace ui
