/*
 * Keeps a trail hidden for a delay and records its position after the frame's updates, so that
 * BallController::renewTrails can put an old trail back where it was.
 */
#include "game/ball_trail.h"

#include "engine/transform.h"

void BallTrail::OnCreate() { _lastPos = GetTransform().Position(); }

void BallTrail::init(float delay) {
  if (ui::TrailRenderer* renderer = trail.Get()) renderer->SetEnabled(false);
  // A second init restarts the wait.
  if (showing_) StopRoutine(showing_);
  showing_ = StartRoutine(start(delay));
}

engine::Routine BallTrail::start(float delay) {
  co_await engine::Wait{delay};
  if (ui::TrailRenderer* renderer = trail.Get()) renderer->SetEnabled(true);
}

void BallTrail::AfterUpdate() { _lastPos = GetTransform().Position(); }
