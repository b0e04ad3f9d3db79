/*
 * Sets the opacity from a cosine of y. The factor runs from 1 down to -1/3, so the ball is
 * invisible for part of a period.
 */
#include "game/ball_fade.h"

#include "game/ball_controller.h"

#include <cmath>

void Ball_Fade::init(BallController* ballController, const std::vector<DynamicsAttribute>& attri) {
  BallDynamics::init(ballController, attri);
  magnitude = randomBetween("magnitude");
  peaks = attribute("peaks");
}

void Ball_Fade::lateUpdate(float /*deltaTime*/) {
  BallController* ball = _ballController.Get();
  if (ball == nullptr) return;
  ball->setAlpha(magnitude * ((std::cos(ball->y * peaks * 2.0f * kPi) + 0.5f) / 1.5f));
}
