#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

#include <glm/vec2.hpp>

#include <functional>

namespace ui {

class Widget;

/// The primary pointer as the input camera follows it. Positions are canvas units.
struct Touch {
  /// The object it went down on (none when it went down on no hit target).
  engine::Ref<engine::SceneObject> pressed;
  /// The object under it now.
  engine::Ref<engine::SceneObject> current;
  glm::vec2 position{0.0f};
  glm::vec2 pressPosition{0.0f};
  /// Movement since the last frame.
  glm::vec2 delta{0.0f};
};

/// The UI's event camera: each frame, before any update, it hit-tests the primary pointer
/// against the hit-target widgets (the top-most in draw order wins) and tells the pointer
/// handlers of the hit object: press and release, click (released on the object it went down
/// on), drag over and drag out while pressed, and drag. A press and release within one frame (a
/// tap) is a press, a release and a click. Only the first enabled camera handles the pointer.
class InputCamera : public engine::Component {
 public:
  /// The camera handling the pointer: the first enabled one; none without one.
  static InputCamera* Current();
  /// The primary pointer while it is down (and during the handlers of its release); else none.
  static const Touch* CurrentTouch();
  /// The object under the pointer after the last frame's hit test, or none.
  static engine::SceneObject* HoveredObject();
  /// The top-most hit target under the canvas point, or none.
  static Widget* Raycast(glm::vec2 canvasPoint);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ProcessPointer();

  engine::EventToken token_;
};

}  // namespace ui
