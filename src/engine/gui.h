#pragma once

#include "engine/draw_list.h"

#include <glm/vec2.hpp>

#include <string>
#include <string_view>

namespace engine {

/// Immediate-mode widgets for debug panels: each call hit-tests, draws into this frame's
/// DrawList and answers at once. Main thread only.
class Gui {
 public:
  /// Adds a button (a quad and its label) to DrawList::Frame() and answers whether the primary
  /// pointer was pressed inside `rect` (canvas units) this frame, or a PressNextFrame names it.
  static bool Button(const Rect& rect, std::string_view label);

  /// Makes the first Button labelled `label` in a later frame answer pressed, without a pointer.
  static void PressNextFrame(std::string label);

  /// The rectangle, in canvas units, of `width` x `height` screen pixels whose top left corner is
  /// `x` pixels from the left and `yFromTop` pixels from the top (how debug panels lay out).
  static Rect FromScreenPixels(float x, float yFromTop, float width, float height);
  /// Screen pixels per canvas unit: the canvas is fitted whole and centred, as the window
  /// letterboxes it.
  static float CanvasScale();
  /// The screen pixel (origin bottom left, y up) showing the canvas point `canvasPoint`.
  static glm::vec2 CanvasToScreen(glm::vec2 canvasPoint);
  /// The canvas point shown at the screen pixel `screenPoint` (origin bottom left, y up).
  static glm::vec2 ScreenToCanvas(glm::vec2 screenPoint);
};

}  // namespace engine
