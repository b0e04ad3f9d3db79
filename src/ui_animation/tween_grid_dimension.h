#pragma once

#include "engine/ref.h"
#include "ui/grid.h"
#include "ui/tweener.h"

#include <glm/vec2.hpp>

/// Animates the cell size (width, height) of the grid on its object, laying it out again on
/// every sample with `b_reposition`.
class TweenGridDimension : public ui::Tweener {
 public:
  glm::vec2 from{0.0f};
  glm::vec2 to{0.0f};
  bool b_reposition = false;
  engine::Ref<ui::Grid> m_grid;

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};
