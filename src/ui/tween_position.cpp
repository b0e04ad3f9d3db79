/*
 * Tweens an object's position through its Transform, with worldSpace choosing which position both
 * Value and SetValue use.
 */
#include "ui/tween_position.h"

#include "engine/transform.h"

#include <glm/common.hpp>

namespace ui {

glm::vec3 TweenPosition::Value() const {
  return worldSpace ? GetTransform().Position() : GetTransform().LocalPosition();
}

void TweenPosition::SetValue(glm::vec3 value) {
  if (worldSpace) {
    GetTransform().SetPosition(value);
  } else {
    GetTransform().SetLocalPosition(value);
  }
}

TweenPosition* TweenPosition::Begin(engine::SceneObject& object, float duration, glm::vec3 position, bool worldSpace) {
  return BeginOn<TweenPosition>(object, duration, [&](TweenPosition& t) {
    // Must come before Value, which reads worldSpace; otherwise from could be taken in the wrong
    // space.
    t.worldSpace = worldSpace;
    t.from = t.Value();
    t.to = position;
  });
}

}  // namespace ui
