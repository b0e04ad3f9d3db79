/*
 * Places children in a grid in two passes: the first measures them all, because a column's width
 * depends on every row, and the second sets positions. Listeners run last, when every child is in
 * place.
 */
#include "ui/table.h"

#include "engine/scene_object.h"
#include "ui/ui_math.h"

#include <algorithm>

namespace ui {

void Table::Reposition() {
  ClearPending();
  const std::vector<engine::Transform*> list = GetChildList();
  const std::size_t cols = columns_ > 0 ? static_cast<std::size_t>(columns_) : std::max<std::size_t>(1, list.size());
  // Rounds up, so 5 children in 2 columns make 3 rows.
  const std::size_t rows = list.empty() ? 0 : (list.size() + cols - 1) / cols;
  std::vector<Bounds> bounds;
  bounds.reserve(list.size());
  for (engine::Transform* child : list) {
    bounds.push_back(UiMath::CalculateRelativeWidgetBounds(*child, *child, !HideInactive()));
  }
  std::vector<float> widths(cols, 0.0f);
  std::vector<float> heights(rows, 0.0f);
  for (std::size_t i = 0; i < list.size(); i++) {
    const glm::vec3 size = bounds[i].Size();
    widths[i % cols] = std::max(widths[i % cols], size.x);
    heights[i / cols] = std::max(heights[i / cols], size.y);
  }
  float y = 0.0f;
  for (std::size_t r = 0; r < rows; r++) {
    float x = 0.0f;
    for (std::size_t c = 0; c < cols; c++) {
      const std::size_t i = r * cols + c;
      if (i >= list.size()) break;
      const Bounds& b = bounds[i];
      glm::vec3 p = list[i]->LocalPosition();
      // Subtracting the minimum lines up edges whatever the pivot: with x 0, padding 5 and bounds
      // from -50 to 50, the child goes to 55 and its left edge to 5.
      p.x = x + padding_.x - b.min.x;
      p.y = direction_ == TableDirection::Down ? y - padding_.y - b.max.y : y + padding_.y - b.min.y;
      list[i]->SetLocalPosition(p);
      x += widths[c] + padding_.x * 2.0f;
    }
    const float step = heights[r] + padding_.y * 2.0f;
    y += direction_ == TableDirection::Down ? -step : step;
  }
  OnReposition().Execute();
}

}  // namespace ui
