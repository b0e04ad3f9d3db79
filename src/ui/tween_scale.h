#pragma once

#include "ui/value_tweener.h"

#include <glm/vec3.hpp>

namespace ui {

/// Scales its object from `from` to `to` (local scale).
class TweenScale : public ValueTweener<glm::vec3> {
 public:
  TweenScale() : ValueTweener(glm::vec3(1.0f), glm::vec3(1.0f)) {}

  glm::vec3 Value() const override;
  void SetValue(glm::vec3 value) override;

  /// Scales `object` from its scale now to `scale` over `duration`; 0 or less jumps there.
  static TweenScale* Begin(engine::SceneObject& object, float duration, glm::vec3 scale);
};

}  // namespace ui
