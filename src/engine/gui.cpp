/*
 * Draws and hit-tests debug buttons in canvas units, working out the screen fit afresh from the
 * current screen size on each conversion. A button is pressed either by the pointer, converted
 * from screen pixels to the canvas, or by a request that PressNextFrame stores and a later Button
 * call uses up. Both ways give the same answer and the same highlight.
 */
#include "engine/gui.h"

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/letterbox.h"
#include "engine/screen.h"
#include "engine/time.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace engine {
namespace {

constexpr Color kButtonColor{0.15f, 0.15f, 0.15f, 0.85f};
constexpr Color kButtonPressedColor{0.35f, 0.35f, 0.35f, 0.95f};
constexpr Color kLabelColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kLabelHeightShare = 0.6f;

struct PendingPress {
  std::string label;
  std::int64_t requestedInFrame = 0;
  std::uint64_t run = 0;
};

// There is one slot, not a queue: a second PressNextFrame before the first is taken replaces it.
std::optional<PendingPress>& Pending() {
  static std::optional<PendingPress> pending;
  return pending;
}

Letterbox ScreenFit() { return Letterbox::For(Screen::Width(), Screen::Height()); }

bool TakePendingPress(std::string_view label) {
  std::optional<PendingPress>& pending = Pending();
  if (!pending) return false;
  // A request left over from an earlier engine run must not press a button of this one.
  if (pending->run != Engine::RunId()) {
    pending.reset();
    return false;
  }
  // A request made in frame 10 is refused for the rest of frame 10 and taken from frame 11 on. It
  // stays pending until a button with its label is drawn.
  if (pending->label != label || Time::FrameCount() <= pending->requestedInFrame) return false;
  pending.reset();
  return true;
}

}  // namespace

bool Gui::Button(const Rect& rect, std::string_view label) {
  const bool pointerPressed =
      Input::PrimaryPressedThisFrame() && rect.Contains(ScreenToCanvas(Input::PrimaryPosition()));
  // TakePendingPress stands first so that it runs even when the pointer is pressed too. The other
  // way round, the short-circuit would leave the request to press the button again in a later
  // frame.
  const bool pressed = TakePendingPress(label) || pointerPressed;

  DrawQuad quad;
  quad.corners[0] = rect.min;
  quad.corners[1] = {rect.max.x, rect.min.y};
  quad.corners[2] = rect.max;
  quad.corners[3] = {rect.min.x, rect.max.y};
  quad.color = pressed ? kButtonPressedColor : kButtonColor;
  DrawList::Frame().Add(std::move(quad));

  DrawText text;
  text.text = std::string(label);
  text.fontSize = (rect.max.y - rect.min.y) * kLabelHeightShare;
  text.color = kLabelColor;
  text.position = (rect.min + rect.max) * 0.5f;
  text.maxWidth = rect.max.x - rect.min.x;
  text.clipped = true;
  text.clip = rect;
  DrawList::Frame().Add(std::move(text));
  return pressed;
}

void Gui::PressNextFrame(std::string label) {
  Pending() = PendingPress{std::move(label), Time::FrameCount(), Engine::RunId()};
}

Rect Gui::FromScreenPixels(float x, float yFromTop, float width, float height) {
  const float screenHeight = static_cast<float>(Screen::Height());
  // The input counts y downwards and the canvas upwards. On a screen 1920 high, yFromTop 100 and
  // height 50 give a bottom edge at 1770 and a top edge at 1820.
  const glm::vec2 bottomLeft = ScreenToCanvas({x, screenHeight - (yFromTop + height)});
  const glm::vec2 topRight = ScreenToCanvas({x + width, screenHeight - yFromTop});
  return Rect{bottomLeft, topRight};
}

float Gui::CanvasScale() { return ScreenFit().scale; }

glm::vec2 Gui::CanvasToScreen(glm::vec2 canvasPoint) { return ScreenFit().ToPixel(canvasPoint); }

glm::vec2 Gui::ScreenToCanvas(glm::vec2 screenPoint) { return ScreenFit().ToCanvas(screenPoint); }

}  // namespace engine
