#pragma once

#include "game/ball_dynamics.h"

/// Constant forward speed, drawn once per pitch.
class Ball_Normal : public BallDynamics {
 public:
  float speed_y = 0.0f;

  void init(BallController* ballController, const std::vector<DynamicsAttribute>& attri) override;
};
