#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "ui/grid.h"
#include "ui/panel.h"

#include <glm/vec2.hpp>

#include <vector>

/// Deactivates the cells of a scrolled grid that lie outside its panel, and activates them again
/// when they scroll back in. Works only in frames where the scroll or the cell count changed.
class DisableGridItemIfNonOverlap : public engine::Component {
 public:
  engine::Ref<ui::Panel> panel;
  engine::Ref<ui::Grid> grid;
  std::vector<engine::Ref<engine::SceneObject>> l_children;
  glm::vec2 v2_lastClipOffset{0.0f};

 protected:
  void Update() override;
};
