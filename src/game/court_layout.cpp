/*
 * Builds the court's scene points from authored positions, using one table that links a name, a
 * layout field and a Court field.
 */
#include "game/court_layout.h"

#include "engine/scene_object.h"

#include <array>

namespace {

// A new point needs a field in both structs, a row here and a larger array size.
constexpr std::array<CourtPoint, 8> kPoints{{
    {"pt_strike", &CourtLayout::pt_strike, &Court::pt_strike},
    {"pt_bat", &CourtLayout::pt_bat, &Court::pt_bat},
    {"pt_bat_game", &CourtLayout::pt_bat_game, &Court::pt_bat_game},
    {"pt_ball", &CourtLayout::pt_ball, &Court::pt_ball},
    {"pt_left", &CourtLayout::pt_left, &Court::pt_left},
    {"pt_right", &CourtLayout::pt_right, &Court::pt_right},
    {"pt_visualLeft", &CourtLayout::pt_visualLeft, &Court::pt_visualLeft},
    {"pt_visualRight", &CourtLayout::pt_visualRight, &Court::pt_visualRight},
}};

}  // namespace

std::span<const CourtPoint> CourtLayout::points() { return kPoints; }

Court CourtLayout::build(engine::Transform* parent) const {
  Court court;
  for (const CourtPoint& point : kPoints) {
    engine::SceneObject* object = engine::CreateObject(point.name, parent);
    // Set as a world position after parenting, so an offset of the parent does not shift the
    // point.
    object->GetTransform().SetPosition(this->*point.position);
    court.*point.transform = &object->GetTransform();
  }
  return court;
}
