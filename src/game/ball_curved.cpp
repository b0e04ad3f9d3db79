/*
 * Overwrites x with a sine of y after the ball has moved, so speed_x has no effect. With 2 peaks,
 * y 0.25 gives the full magnitude.
 */
#include "game/ball_curved.h"

#include "game/ball_controller.h"

#include <cmath>

void Ball_Curved::init(BallController* ballController, const std::vector<DynamicsAttribute>& attri) {
  BallDynamics::init(ballController, attri);
  drawSway(magnitude, peaks, sign);
}

void Ball_Curved::lateUpdate(float /*deltaTime*/) {
  BallController* ball = _ballController.Get();
  if (ball == nullptr) return;
  ball->x = static_cast<float>(sign) * std::sin(ball->y * static_cast<float>(peaks) * kPi) * magnitude;
}
