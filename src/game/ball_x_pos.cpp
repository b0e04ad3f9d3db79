/*
 * Drives x in proportion to y, to one random side, overwriting it after the ball has moved.
 */
#include "game/ball_x_pos.h"

#include "game/ball_controller.h"

#include <cmath>

void Ball_XPos::init(BallController* ballController, const std::vector<DynamicsAttribute>& attri) {
  BallDynamics::init(ballController, attri);
  const float raw = attribute("toYRatio");
  // 3.4 rounds to 3 and moves up to 4, while 2.6 rounds to 3 and moves down to 2.
  int n = roundHalfEven(raw);
  // An odd ratio moves one towards the authored value.
  if (n % 2 != 0) n = raw > static_cast<float>(n) ? n + 1 : n - 1;
  if (n < 2) n = 2;
  toYRatio = n;
  sign = randomSign();
  _ball = ballController;
}

void Ball_XPos::lateUpdate(float /*deltaTime*/) {
  BallController* ball = _ball.Get();
  if (ball == nullptr) return;
  const Court& court = ball->court;
  if (!court.pt_visualRight || !court.pt_visualLeft || !court.pt_right || !court.pt_left) return;
  const float visual = court.pt_visualRight->Position().x - court.pt_visualLeft->Position().x;
  const float field = court.pt_right->Position().x - court.pt_left->Position().x;
  if (field == 0.0f) return;
  // With ratio 2 the ball is one visible width aside at y 1, which the portal wraps back to the
  // centre.
  ball->x = static_cast<float>(sign) * ball->y * static_cast<float>(toYRatio) * visual / field;
}
