#pragma once

#include <glm/vec3.hpp>

#include "ui/tweener.h"

namespace ui {

/// Scales its object from `from` to `to` (local scale).
class TweenScale : public Tweener {
 public:
  glm::vec3 from{1.0f};
  glm::vec3 to{1.0f};

  glm::vec3 Value() const;
  void SetValue(glm::vec3 value);

  /// Scales `object` from its scale now to `scale` over `duration`; 0 or less jumps there.
  static TweenScale* Begin(engine::SceneObject& object, float duration, glm::vec3 scale);

  void SetStartToCurrentValue() override { from = Value(); }
  void SetEndToCurrentValue() override { to = Value(); }
  void SetCurrentValueToStart() override { SetValue(from); }
  void SetCurrentValueToEnd() override { SetValue(to); }

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace ui
