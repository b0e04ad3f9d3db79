/*
 * Tests every cell of a grid against the clip rectangle of its panel and sets each cell active or
 * inactive to match. The child list is cached, and the geometry is worked out only when the clip
 * offset or the child count differs from the last update.
 */
#include "screens/disable_grid_item_if_non_overlap.h"

#include "engine/transform.h"

namespace {

// Rectangles by their top-left corner (x min, y max) and size, as the panel measures them.
bool Overlap(glm::vec2 aMin, glm::vec2 aSize, glm::vec2 bMin, glm::vec2 bSize) {
  // An empty rectangle overlaps nothing.
  if (aSize.x <= 0.0f || aSize.y <= 0.0f || bSize.x <= 0.0f || bSize.y <= 0.0f) return false;
  // Strict comparisons make touching edges count as outside: a cell with its top at y 0 misses a
  // panel spanning 0 to 100.
  return aMin.x < bMin.x + bSize.x && bMin.x < aMin.x + aSize.x && aMin.y - aSize.y < bMin.y &&
         bMin.y - bSize.y < aMin.y;
}

}  // namespace

void DisableGridItemIfNonOverlap::Update() {
  ui::Panel* clipPanel = panel.Get();
  ui::Grid* cells = grid.Get();
  if (clipPanel == nullptr || cells == nullptr) return;
  bool changed = false;
  const engine::ChildList children = GetTransform().Children();
  if (children.size() != l_children.size()) {
    l_children.clear();
    for (engine::Transform* child : children) l_children.emplace_back(&child->Object());
    changed = true;
  }
  if (clipPanel->ClipOffset() != v2_lastClipOffset) {
    v2_lastClipOffset = clipPanel->ClipOffset();
  } else if (!changed) {
    return;
  }
  const glm::vec4 finalRegion = clipPanel->FinalClipRegion();  // centre x, centre y, width, height
  const glm::vec4 baseRegion = clipPanel->BaseClipRegion();
  // Y points up, so a region centred on (10, 20) and sized 200 by 100 starts at (-90, 70).
  const glm::vec2 panelMin{finalRegion.x - finalRegion.z * 0.5f, finalRegion.y + finalRegion.w * 0.5f};
  const glm::vec2 panelSize{baseRegion.z, baseRegion.w};
  const glm::vec2 cellSize{cells->CellWidth(), cells->CellHeight()};
  const engine::Transform& panelSpace = clipPanel->GetTransform();
  for (const engine::Ref<engine::SceneObject>& ref : l_children) {
    engine::SceneObject* child = ref.Get();
    if (child == nullptr) continue;
    // Cells are brought into the panel's space, where the clip region is given.
    const glm::vec3 p = panelSpace.InverseTransformPoint(child->GetTransform().Position());
    const glm::vec2 cellMin{p.x - cellSize.x * 0.5f, p.y + cellSize.y * 0.5f};
    child->SetActive(Overlap(cellMin, cellSize, panelMin, panelSize));
  }
}
