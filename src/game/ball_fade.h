#pragma once

#include "game/ball_dynamics.h"

/// The ball's opacity pulses over the pitch.
class Ball_Fade : public BallDynamics {
 public:
  float magnitude = 0.0f;
  /// Not rounded: a fade may end anywhere in its period.
  float peaks = 0.0f;

  void init(BallController* ballController, const std::vector<DynamicsAttribute>& attri) override;
  void lateUpdate(float deltaTime) override;
};
