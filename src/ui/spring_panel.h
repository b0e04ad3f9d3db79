#pragma once

#include "engine/component.h"

#include <glm/vec3.hpp>

#include <functional>

namespace ui {

class Panel;

/// Moves a scroll panel towards a local position by a spring (each frame it covers a share of
/// the way that grows with `strength`), moving its clip offset back by the same amount so the
/// visible region stays on screen while the content scrolls. It stops, calls on-finished once
/// and disables itself when it is there.
class SpringPanel : public engine::Component {
 public:
  /// Starts (or retargets) the spring on the panel's object.
  static SpringPanel* Begin(Panel& panel, glm::vec3 target, float strength);

  glm::vec3 Target() const { return target_; }
  float Strength() const { return strength_; }
  std::function<void()> onFinished;

 protected:
  void Update() override;

 private:
  glm::vec3 target_{0.0f};
  float strength_ = 10.0f;
};

}  // namespace ui
