#pragma once

#include <glm/vec3.hpp>

#include "ui/tweener.h"

namespace ui {

/// Turns its object from the Euler angles `from` to `to` (degrees, local). The angles are
/// interpolated, so 0 to 360 is a full turn; with `quaternionLerp` the shortest way is taken.
class TweenRotation : public Tweener {
 public:
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  bool quaternionLerp = false;

  glm::vec3 Value() const;
  void SetValue(glm::vec3 euler);

  /// Turns `object` from its angles now to `euler` over `duration`; 0 or less jumps there.
  static TweenRotation* Begin(engine::SceneObject& object, float duration, glm::vec3 euler);

  void SetStartToCurrentValue() override { from = Value(); }
  void SetEndToCurrentValue() override { to = Value(); }
  void SetCurrentValueToStart() override { SetValue(from); }
  void SetCurrentValueToEnd() override { SetValue(to); }

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace ui
