#pragma once

#include "game/ball_dynamics.h"

/// A sideways sine sway over the pitch; with whole peaks it is zero at release and at the bat.
class Ball_Curved : public BallDynamics {
 public:
  float magnitude = 0.0f;
  int peaks = 0;
  int sign = 1;

  void init(BallController* ballController, const std::vector<DynamicsAttribute>& attri) override;
  void lateUpdate(float deltaTime) override;
};
