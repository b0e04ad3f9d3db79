#include "screens/strike_effect_burst.h"

#include "engine/transform.h"

void StrikeEffectBurst::play(glm::vec3 position) {
  GetTransform().SetPosition(position);
  // By index: starting a system may enable objects, which must not disturb the walk.
  for (std::size_t i = 0; i < effects.size(); i++) {
    if (ui::ParticleSystem* effect = effects[i].Get()) effect->Play();
  }
}
