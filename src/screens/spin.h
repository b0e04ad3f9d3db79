#pragma once

#include "engine/transform.h"

#include <glm/vec3.hpp>

namespace screens {

/// Grows `transform`'s local Euler angles by this frame's scaled time times `degreesPerSecond`.
void SpinLocal(engine::Transform& transform, const glm::vec3& degreesPerSecond);

}  // namespace screens
