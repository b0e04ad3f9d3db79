#pragma once

#include "game/ball_dynamics.h"

/// The drawn pitch position sways back and forth along the pitch.
class Ball_BackForth : public BallDynamics {
 public:
  float magnitude = 0.0f;
  int peaks = 0;
  /// Drawn like the curve's, but the sway does not use it.
  int sign = 1;

  void init(BallController* ballController, const std::vector<DynamicsAttribute>& attri) override;
  void update(float deltaTime) override;
};
