#pragma once

#include <glm/vec3.hpp>

#include "engine/component.h"

/// Turns its object's local rotation by `euler` degrees per second on each axis.
class RotateBy : public engine::Component {
 public:
  glm::vec3 euler{0.0f};

 protected:
  void Update() override;
};
