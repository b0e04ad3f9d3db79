/*
 * Measures the box around a hierarchy's widgets by taking their world corners into another
 * transform's space and growing a min and max over them.
 */
#include "ui/ui_math.h"

#include "engine/scene_object.h"
#include "engine/transform.h"
#include "ui/widget.h"

#include <glm/common.hpp>

namespace ui {

Bounds UiMath::CalculateRelativeWidgetBounds(const engine::Transform& relativeTo, const engine::Transform& content,
                                             bool considerInactive) {
  const std::vector<Widget*> widgets = content.Object().GetComponentsInChildren<Widget>(considerInactive);
  bool any = false;
  Bounds b;
  for (const Widget* w : widgets) {
    if (!considerInactive && !w->Enabled()) continue;
    // All four corners count, because under rotation any of them can be the extreme.
    for (const glm::vec3& corner : w->WorldCorners()) {
      const glm::vec3 p = relativeTo.InverseTransformPoint(corner);
      if (!any) {
        // The first corner seeds both ends; growing from the default zeros would pull the origin
        // into the box.
        b.min = b.max = p;
        any = true;
      } else {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
      }
    }
  }
  if (!any) {
    const glm::vec3 p = relativeTo.InverseTransformPoint(content.Position());
    b.min = b.max = p;
  }
  return b;
}

}  // namespace ui
