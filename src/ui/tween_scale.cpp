#include "ui/tween_scale.h"

#include <glm/common.hpp>

#include "engine/transform.h"

namespace ui {

glm::vec3 TweenScale::Value() const { return GetTransform().LocalScale(); }

void TweenScale::SetValue(glm::vec3 value) { GetTransform().SetLocalScale(value); }

void TweenScale::OnUpdate(float factor, bool /*isFinished*/) { SetValue(glm::mix(from, to, factor)); }

TweenScale* TweenScale::Begin(engine::SceneObject& object, float duration, glm::vec3 scale) {
  TweenScale* t = BeginOn<TweenScale>(object, duration);
  t->from = t->Value();
  t->to = scale;
  if (duration <= 0.0f) {
    t->Sample(1.0f, true);
    t->SetEnabled(false);
  }
  return t;
}

}  // namespace ui
