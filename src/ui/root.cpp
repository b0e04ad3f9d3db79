/*
 * Passes size and coordinate questions on to the engine and keeps no copy of the answers. The only
 * state here is the pair of safe-area insets, which are shared by every root and never negative.
 */
#include "ui/root.h"

#include "engine/draw_list.h"
#include "engine/engine.h"
#include "engine/gui.h"
#include "engine/transform.h"
#include "ui/widget.h"

#include <algorithm>
#include <array>

namespace ui {
namespace {

float safeTop = 0.0f;
float safeBottom = 0.0f;

}  // namespace

// Null without an engine as well as without a root, so callers must check.
Root* Root::First() { return engine::Engine::Exists() ? engine::Engine::Get().FindFirst<Root>() : nullptr; }

float Root::UnitScale() const { return GetTransform().LocalScale().x; }

glm::vec2 Root::CanvasSize() { return engine::CanvasSize(); }

float Root::PixelsPerUnit() { return engine::Gui::CanvasScale(); }

glm::vec2 Root::ScreenToCanvas(glm::vec2 pixel) { return engine::Gui::ScreenToCanvas(pixel); }

glm::vec2 Root::CanvasToScreen(glm::vec2 canvas) { return engine::Gui::CanvasToScreen(canvas); }

void Root::SetSafeAreaInsets(float topPixels, float bottomPixels) {
  safeTop = std::max(0.0f, topPixels);
  safeBottom = std::max(0.0f, bottomPixels);
}

float Root::SafeAreaTop() { return safeTop; }

float Root::SafeAreaBottom() { return safeBottom; }

glm::vec2 Root::ScreenCentreOf(const Widget& widget) {
  const std::array<glm::vec3, 4> corners = widget.WorldCorners();
  // Corners 0 and 2 are taken as opposite, so their midpoint is the centre even when the widget is
  // rotated.
  const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
  return CanvasToScreen({centre.x, centre.y});
}

}  // namespace ui
