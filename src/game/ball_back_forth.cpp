/*
 * Sways the position at which the ball is drawn and judged by a sine of y, kept in y_offset so
 * that y itself is undisturbed.
 */
#include "game/ball_back_forth.h"

#include "game/ball_controller.h"

#include <cmath>

void Ball_BackForth::init(BallController* ballController, const std::vector<DynamicsAttribute>& attri) {
  BallDynamics::init(ballController, attri);
  drawSway(magnitude, peaks, sign);
}

void Ball_BackForth::update(float /*deltaTime*/) {
  BallController* ball = _ballController.Get();
  if (ball == nullptr) return;
  ball->y_offset = std::sin(ball->y * static_cast<float>(peaks) * kPi) * magnitude;
}
