#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "ui/particle_system.h"

#include <glm/vec3.hpp>

#include <vector>

/// Particle systems that burst together at the point of a hit. The object carrying it is moved
/// to the hit; its `effects` are scene data, usually children of the object.
class StrikeEffectBurst : public engine::Component {
 public:
  std::vector<engine::Ref<ui::ParticleSystem>> effects;

  /// Moves this object to the world `position`, then starts every effect in list order (missing
  /// ones are skipped; one still playing carries on).
  void play(glm::vec3 position);
};
