#pragma once

#include "game/ball_dynamics.h"

/// Forward speed changing at a constant rate, so that the ball reaches its final speed at the
/// sweet spot (final^2 = start^2 + 2 x acc_y over the distance 1).
class Ball_Acc : public BallDynamics {
 public:
  float acc_y = 0.0f;
  float speed_start_y = 0.0f;
  float speed_final_y = 0.0f;

  void init(BallController* ballController, const std::vector<DynamicsAttribute>& attri) override;
  void update(float deltaTime) override;
};
