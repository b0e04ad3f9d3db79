/*
 * Draws a forward speed once and gives it to the ball, which moves itself.
 */
#include "game/ball_normal.h"

#include "game/ball_controller.h"

#include <cmath>

void Ball_Normal::init(BallController* ballController, const std::vector<DynamicsAttribute>& attri) {
  BallDynamics::init(ballController, attri);
  speed_y = randomBetween("speed_y");
  ballController->speed_y = speed_y;
}
