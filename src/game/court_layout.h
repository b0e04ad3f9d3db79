#pragma once

#include "engine/transform.h"
#include "game/game_records.h"

#include <glm/vec3.hpp>

#include <span>

struct CourtLayout;

/// One of the court's eight points: its name, its authored position and its scene reference.
struct CourtPoint {
  const char* name;
  glm::vec3 CourtLayout::*position;
  engine::Ref<engine::Transform> Court::*transform;
};

/// The authored world positions of the court's points (canvas units: 1080 wide, origin at the
/// centre, y up), from which the scene builds the court's transforms.
struct CourtLayout {
  glm::vec3 pt_strike{0.0f};
  glm::vec3 pt_bat{0.0f};
  glm::vec3 pt_bat_game{0.0f};
  glm::vec3 pt_ball{0.0f};
  glm::vec3 pt_left{0.0f};
  glm::vec3 pt_right{0.0f};
  glm::vec3 pt_visualLeft{0.0f};
  glm::vec3 pt_visualRight{0.0f};

  /// The eight points, "pt_strike" first.
  static std::span<const CourtPoint> points();

  /// Creates one object per point under `parent` (named as the point, at its world position)
  /// and answers the court that refers to them. The objects belong to the scene.
  Court build(engine::Transform* parent) const;
};
