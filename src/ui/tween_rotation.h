#pragma once

#include "ui/value_tweener.h"

#include <glm/vec3.hpp>

namespace ui {

/// Turns its object from the Euler angles `from` to `to` (degrees, local). The angles are
/// interpolated, so 0 to 360 is a full turn; with `quaternionLerp` the shortest way is taken.
class TweenRotation : public ValueTweener<glm::vec3> {
 public:
  TweenRotation() : ValueTweener(glm::vec3(0.0f), glm::vec3(0.0f)) {}

  bool quaternionLerp = false;

  glm::vec3 Value() const override;
  void SetValue(glm::vec3 euler) override;

  /// Turns `object` from its angles now to `euler` over `duration`; 0 or less jumps there.
  static TweenRotation* Begin(engine::SceneObject& object, float duration, glm::vec3 euler);

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace ui
