#pragma once

#include "game/ball_dynamics.h"

/// A sideways drift in proportion to the pitch position, scaled from the visible playfield to the
/// field.
class Ball_XPos : public BallDynamics {
 public:
  /// Always even and at least 2.
  int toYRatio = 2;
  int sign = 1;
  engine::Ref<BallController> _ball;

  void init(BallController* ballController, const std::vector<DynamicsAttribute>& attri) override;
  void lateUpdate(float deltaTime) override;
};
