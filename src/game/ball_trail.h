#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "ui/trail_renderer.h"

#include <glm/vec3.hpp>

/// One trail behind a ball. It records where it was at the end of every frame, so a trail left
/// behind by the side portal stays where the ball was.
class BallTrail : public engine::Component {
 public:
  engine::Ref<ui::TrailRenderer> trail;

  /// Hides the trail now and shows it again after `delay` seconds of game time.
  void init(float delay);
  /// The routine that shows the trail after `delay`.
  engine::Routine start(float delay);
  /// The world position recorded at the end of the last frame.
  glm::vec3 lastPos() const { return _lastPos; }

 protected:
  void OnCreate() override;
  void AfterUpdate() override;

 private:
  glm::vec3 _lastPos{0.0f};
  engine::RoutineHandle showing_;
};
