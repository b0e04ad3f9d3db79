#pragma once

#include "game/ball_dynamics.h"

/// Switches on the side portal: a ball leaving one side of the playfield re-enters from the other.
class Ball_XPortal : public BallDynamics {
 public:
  void init(BallController* ballController, const std::vector<DynamicsAttribute>& attri) override;
};
