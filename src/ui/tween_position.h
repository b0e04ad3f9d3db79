#pragma once

#include <glm/vec3.hpp>

#include "ui/tweener.h"

namespace ui {

/// Moves its object from `from` to `to`: the local position, or the world position.
class TweenPosition : public Tweener {
 public:
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  bool worldSpace = false;

  /// The position now (world or local, as the tween moves it).
  glm::vec3 Value() const;
  void SetValue(glm::vec3 value);

  /// Moves `object` from where it is to `position` over `duration`; 0 or less jumps there.
  static TweenPosition* Begin(engine::SceneObject& object, float duration, glm::vec3 position,
                              bool worldSpace = false);

  void SetStartToCurrentValue() override { from = Value(); }
  void SetEndToCurrentValue() override { to = Value(); }
  void SetCurrentValueToStart() override { SetValue(from); }
  void SetCurrentValueToEnd() override { SetValue(to); }

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace ui
