/*
 * Shared groundwork of the motions: init stores the blueprint's numbers by key, and the helpers
 * read them back or draw a random value between a pair of them. Derived classes must call this
 * init before reading attributes.
 */
#include "game/ball_dynamics.h"

#include "engine/log.h"
#include "engine/random.h"
#include "game/ball_controller.h"

#include <cmath>

void BallDynamics::init(BallController* ballController, const std::vector<DynamicsAttribute>& attri) {
  _ballController = ballController;
  for (const DynamicsAttribute& a : attri) {
    if (!attributes.emplace(a.key, a.value).second) {
      engine::Log::Error("Ball dynamics: repeated attribute key \"" + a.key + "\"");
    }
  }
}

float BallDynamics::attribute(const std::string& key) const {
  auto it = attributes.find(key);
  if (it == attributes.end()) {
    engine::Log::Error("Ball dynamics " + TypeName() + ": missing attribute key \"" + key + "\"");
    return 0.0f;
  }
  return it->second;
}

float BallDynamics::randomBetween(const std::string& key) const {
  // If one bound is absent it reads 0, so the draw still happens, with 0 as that end.
  const float min = attribute(key + "_min");
  const float max = attribute(key + "_max");
  return engine::Random::Range(min, max);
}

void BallDynamics::drawSway(float& magnitude, int& peaks, int& sign) const {
  magnitude = randomBetween("magnitude");
  peaks = roundHalfEven(randomBetween("peaks"));
  sign = randomSign();
}

int roundHalfEven(float value) {
  // Working from the floor makes negative halves come out even too: -2.5 has floor -3, which is
  // odd, so the result is -2.
  const double floor = std::floor(static_cast<double>(value));
  const double rest = static_cast<double>(value) - floor;
  double rounded = rest < 0.5 ? floor : floor + 1.0;
  if (rest == 0.5) rounded = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
  return static_cast<int>(rounded);
}

int randomSign() { return engine::Random::Range(-1.0f, 1.0f) > 0.0f ? 1 : -1; }
