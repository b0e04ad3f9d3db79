/*
 * Tweens an object's local scale through its Transform; the stepping and mixing come from the base
 * classes.
 */
#include "ui/tween_scale.h"

#include "engine/transform.h"

#include <glm/common.hpp>

namespace ui {

glm::vec3 TweenScale::Value() const { return GetTransform().LocalScale(); }

void TweenScale::SetValue(glm::vec3 value) { GetTransform().SetLocalScale(value); }

TweenScale* TweenScale::Begin(engine::SceneObject& object, float duration, glm::vec3 scale) {
  return BeginOn<TweenScale>(object, duration, [&](TweenScale& t) {
    // Taken now, so a tween begun midway through another continues from the present size.
    t.from = t.Value();
    t.to = scale;
  });
}

}  // namespace ui
