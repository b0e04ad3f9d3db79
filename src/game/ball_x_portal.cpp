/*
 * Sets the ball's xPortal flag; the wrapping itself is done in BallController::updateTransform.
 */
#include "game/ball_x_portal.h"

#include "game/ball_controller.h"

#include <cmath>

void Ball_XPortal::init(BallController* ballController, const std::vector<DynamicsAttribute>& attri) {
  BallDynamics::init(ballController, attri);
  ballController->xPortal = true;
}
