#pragma once

#include "engine/component.h"

#include <glm/vec3.hpp>

/// Turns its object's local rotation by `speed` degrees per second on each axis.
class AutoRotate2 : public engine::Component {
 public:
  glm::vec3 speed{0.0f};

 protected:
  void Update() override;
};
