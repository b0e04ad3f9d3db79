/*
 * Moves a ball with constant vertical acceleration between two randomly drawn speeds.
 */
#include "game/ball_acc.h"

#include "game/ball_controller.h"

#include <cmath>

void Ball_Acc::init(BallController* ballController, const std::vector<DynamicsAttribute>& attri) {
  BallDynamics::init(ballController, attri);
  speed_start_y = randomBetween("speed_start_y");
  speed_final_y = randomBetween("speed_final_y");
  // From v² = u² + 2as over one unit of distance: speeds 2 and 4 give 6.
  acc_y = (speed_final_y * speed_final_y - speed_start_y * speed_start_y) * 0.5f;
  ballController->speed_y = speed_start_y;
}

void Ball_Acc::update(float deltaTime) {
  if (BallController* ball = _ballController.Get()) ball->speed_y += acc_y * deltaTime;
}
