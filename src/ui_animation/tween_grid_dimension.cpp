/*
 * Keeps the grid reference once it is found and writes a linearly blended cell size to it; without
 * a grid the sample does nothing.
 */
#include "ui_animation/tween_grid_dimension.h"

#include "engine/scene_object.h"

void TweenGridDimension::OnUpdate(float factor, bool /*isFinished*/) {
  if (!m_grid) m_grid = Object().GetComponent<ui::Grid>();
  ui::Grid* grid = m_grid.Get();
  if (grid == nullptr) return;
  const glm::vec2 size = (1.0f - factor) * from + factor * to;
  grid->SetCellSize(size.x, size.y);
  if (b_reposition) grid->Reposition();
}
