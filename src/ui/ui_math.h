#pragma once

#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace ui {

/// An axis-aligned box.
struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 Center() const { return (min + max) * 0.5f; }
  glm::vec3 Size() const { return max - min; }
  /// True when the boxes overlap or touch on x and y (z is not compared).
  bool Intersects2D(const Bounds& other) const {
    return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y && max.y >= other.min.y;
  }
};

/// Layout arithmetic on widgets.
class UiMath {
 public:
  /// The box, in the space of `relativeTo`, around every widget of `content` and its children
  /// (with `considerInactive`, also inactive objects and disabled widgets); without any widget,
  /// an empty box at `content`'s position.
  static Bounds CalculateRelativeWidgetBounds(const engine::Transform& relativeTo, const engine::Transform& content,
                                              bool considerInactive = false);
};

}  // namespace ui
