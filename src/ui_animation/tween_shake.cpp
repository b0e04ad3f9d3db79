/*
 * Draws x and y separately, so the offsets fill a square, and overwrites the whole local position,
 * z included, with 0 as its centre.
 */
#include "ui_animation/tween_shake.h"

#include "engine/random.h"
#include "engine/transform.h"

#include <glm/vec3.hpp>

void TweenShake::OnUpdate(float factor, bool /*isFinished*/) {
  const float t = Factor();
  if (t == 0.0f || t == 1.0f) {
    GetTransform().SetLocalPosition(glm::vec3(0.0f));
    return;
  }
  const float a = (1.0f - factor) * from + factor * to;
  const float x = engine::Random::Range(-a, a);
  const float y = engine::Random::Range(-a, a);
  GetTransform().SetLocalPosition({x, y, 0.0f});
}
