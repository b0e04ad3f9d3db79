/*
 * Holds process-wide defaults in file-level variables. The Tween constructor copies the default
 * ease, so a change leaves existing tweens as they are.
 */
#include "tween/settings.h"

#include "engine/log.h"
#include "engine/time.h"

#include <cmath>

namespace tween {
namespace {

float fixedTimeStep = static_cast<float>(engine::Time::kFixedStep);
Ease defaultEase = Ease::Linear;

}  // namespace

float Settings::FixedTimeStep() { return fixedTimeStep; }

void Settings::SetFixedTimeStep(float seconds) {
  // NaN would pass the <= 0 comparison, hence the separate finite check.
  if (!std::isfinite(seconds) || seconds <= 0.0f) {
    engine::Log::Warning("tween: the fixed time step must be above 0; kept " + std::to_string(fixedTimeStep));
    return;
  }
  fixedTimeStep = seconds;
}

Ease Settings::DefaultEase() { return defaultEase; }

void Settings::SetDefaultEase(Ease ease) { defaultEase = ease; }

}  // namespace tween
