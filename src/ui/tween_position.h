#pragma once

#include "ui/value_tweener.h"

#include <glm/vec3.hpp>

namespace ui {

/// Moves its object from `from` to `to`: the local position, or the world position.
class TweenPosition : public ValueTweener<glm::vec3> {
 public:
  TweenPosition() : ValueTweener(glm::vec3(0.0f), glm::vec3(0.0f)) {}

  bool worldSpace = false;

  /// The position now (world or local, as the tween moves it).
  glm::vec3 Value() const override;
  void SetValue(glm::vec3 value) override;

  /// Moves `object` from where it is to `position` over `duration`; 0 or less jumps there.
  static TweenPosition* Begin(engine::SceneObject& object, float duration, glm::vec3 position, bool worldSpace = false);
};

}  // namespace ui
