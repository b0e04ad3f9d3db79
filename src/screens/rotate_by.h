#pragma once

#include "engine/component.h"

#include <glm/vec3.hpp>

/// Turns its object's local rotation by `euler` degrees per second on each axis.
class RotateBy : public engine::Component {
 public:
  glm::vec3 euler{0.0f};

 protected:
  void Update() override;
};
