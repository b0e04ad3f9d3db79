#pragma once

#include <glm/vec2.hpp>

namespace ui {

/// What a component on a hit-target widget's object hears from the input camera. Every live
/// component on the object that implements it hears the event, enabled or not, and decides
/// itself whether to act (buttons check their own enabled state).
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;

  /// The pointer went down on this object (true), or went up after going down here (false).
  virtual void OnPress(bool /*pressed*/) {}
  /// The pointer went down and up on this object.
  virtual void OnClick() {}
  /// While pressed somewhere, the pointer moved onto this object.
  virtual void OnDragOver() {}
  /// While pressed somewhere, the pointer moved off this object.
  virtual void OnDragOut() {}
  /// The pointer that went down on this object moved by `delta` canvas units.
  virtual void OnDrag(glm::vec2 /*delta*/) {}
};

}  // namespace ui
