/*
 * Places the children of a grid cell by cell. One pass computes a slot for each child and tracks
 * the highest indices reached, a second shifts the slots by the pivot, and only then are the
 * positions written and the listeners told.
 */
#include "ui/grid.h"

#include "engine/scene_object.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// Halves go to the even neighbour, so a child exactly between two cells takes a fixed one.
float SnapTo(float value, float step) {
  if (step <= 0.0f) return value;
  return std::nearbyint(value / step) * step;
}

}  // namespace

void Grid::Reposition() {
  ClearPending();
  const std::vector<engine::Transform*> list = GetChildList();
  std::vector<glm::vec3> slots;
  slots.reserve(list.size());
  int x = 0;
  int y = 0;
  int maxX = 0;
  int maxY = 0;
  for (engine::Transform* child : list) {
    const glm::vec3 p = child->LocalPosition();
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    switch (arrangement_) {
      case Arrangement::Horizontal:
        slots.emplace_back(cellWidth_ * fx, -cellHeight_ * fy, p.z);
        break;
      case Arrangement::Vertical:
        // Here x counts down a column and y counts columns, so the two indices swap axes.
        slots.emplace_back(cellWidth_ * fy, -cellHeight_ * fx, p.z);
        break;
      case Arrangement::CellSnap:
        slots.emplace_back(SnapTo(p.x, cellWidth_), SnapTo(p.y, cellHeight_), p.z);
        break;
    }
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
    x++;
    // With a limit of 0 or less the line never wraps and y stays 0.
    if (maxPerLine_ > 0 && x >= maxPerLine_) {
      x = 0;
      y++;
    }
  }
  if (pivot_ != ui::Pivot::TopLeft) {
    const glm::vec2 po = PivotOffset(pivot_);
    const bool horizontal = arrangement_ != Arrangement::Vertical;
    // The span runs between cell origins, not outer edges: three columns of 200 span 400, so an x
    // offset of 0.5 moves each slot 200 to the left.
    const float spanX = static_cast<float>(horizontal ? maxX : maxY) * cellWidth_;
    const float spanY = static_cast<float>(horizontal ? maxY : maxX) * cellHeight_;
    const float fx = spanX * po.x;
    const float fy = -spanY + spanY * po.y;
    for (glm::vec3& s : slots) s -= glm::vec3(fx, fy, 0.0f);
  }
  for (std::size_t i = 0; i < list.size(); i++) list[i]->SetLocalPosition(slots[i]);
  OnReposition().Execute();
}

}  // namespace ui
