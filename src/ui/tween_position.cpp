#include "ui/tween_position.h"

#include <glm/common.hpp>

#include "engine/transform.h"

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

void TweenPosition::OnUpdate(float factor, bool /*isFinished*/) { SetValue(glm::mix(from, to, factor)); }

TweenPosition* TweenPosition::Begin(engine::SceneObject& object, float duration, glm::vec3 position,
                                    bool worldSpace) {
  TweenPosition* t = BeginOn<TweenPosition>(object, duration);
  t->worldSpace = worldSpace;
  t->from = t->Value();
  t->to = position;
  if (duration <= 0.0f) {
    t->Sample(1.0f, true);
    t->SetEnabled(false);
  }
  return t;
}

}  // namespace ui
