#pragma once

#include "engine/component.h"

#include <glm/vec2.hpp>

namespace ui {

class Widget;

/// The top of a UI hierarchy. The UI is laid out for a portrait screen of 1080 x 1920 UI units;
/// one UI unit is one canvas unit of the draw list (the canvas is 1080 wide with its origin at
/// the centre, and taller screens show more height), so the root sits at the origin with scale 1
/// and its scale is the number of world units per UI unit. Screens wider than 9:16 are
/// letterboxed, as the window draws them.
class Root : public engine::Component {
 public:
  static constexpr float kWidth = 1080.0f;
  static constexpr float kHeight = 1920.0f;

  /// The first root on an active object, or none.
  static Root* First();

  /// World units per UI unit: the root's local scale on x.
  float UnitScale() const;

  /// The canvas size of the current screen (1080 wide, 1920 or taller).
  static glm::vec2 CanvasSize();
  /// Screen pixels per canvas unit.
  static float PixelsPerUnit();
  /// Screen pixel (origin bottom left, y up) to canvas units.
  static glm::vec2 ScreenToCanvas(glm::vec2 pixel);
  /// Canvas units to screen pixel.
  static glm::vec2 CanvasToScreen(glm::vec2 canvas);

  /// The notch border of tall phones, in screen pixels from the top and from the bottom edge
  /// (0 on the desktop); anchors that do not ignore it stay inside.
  static void SetSafeAreaInsets(float topPixels, float bottomPixels);
  static float SafeAreaTop();
  static float SafeAreaBottom();

  /// The screen pixel (origin bottom left, y up) at the centre of the widget's rectangle: where a
  /// finger goes to press it.
  static glm::vec2 ScreenCentreOf(const Widget& widget);
};

}  // namespace ui
