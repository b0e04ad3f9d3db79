#pragma once

#include <glm/vec3.hpp>

#include "engine/transform.h"

namespace screens {

/// Grows `transform`'s local Euler angles by this frame's scaled time times `degreesPerSecond`.
void SpinLocal(engine::Transform& transform, const glm::vec3& degreesPerSecond);

}  // namespace screens
