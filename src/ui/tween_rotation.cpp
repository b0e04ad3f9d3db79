/*
 * Tweens local rotation, either angle by angle or along the arc between two orientations.
 */
#include "ui/tween_rotation.h"

#include "engine/transform.h"

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ui {

glm::vec3 TweenRotation::Value() const { return GetTransform().LocalEulerAngles(); }

void TweenRotation::SetValue(glm::vec3 euler) { GetTransform().SetLocalEulerAngles(euler); }

void TweenRotation::OnUpdate(float factor, bool /*isFinished*/) {
  // From 0 to 270 about one axis, halfway is 135 by angles but -45 by slerp, which turns 90 the
  // other way. Whole turns vanish here, since 0 and 360 are one orientation.
  if (quaternionLerp) {
    const glm::quat a = engine::Transform::FromEuler(from);
    const glm::quat b = engine::Transform::FromEuler(to);
    GetTransform().SetLocalRotation(glm::slerp(a, b, factor));
  } else {
    SetValue(glm::mix(from, to, factor));
  }
}

TweenRotation* TweenRotation::Begin(engine::SceneObject& object, float duration, glm::vec3 euler) {
  return BeginOn<TweenRotation>(object, duration, [&](TweenRotation& t) {
    t.from = t.Value();
    t.to = euler;
  });
}

}  // namespace ui
