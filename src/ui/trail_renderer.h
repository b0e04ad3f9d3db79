#pragma once

#include "engine/draw_list.h"
#include "ui/atlas.h"
#include "ui/material.h"
#include "ui/widget.h"

#include <glm/vec2.hpp>

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

/// Colours along a trail: colour keys and alpha keys by time 0..1, blended linearly between
/// keys and held beyond the first and last. No keys: white, opaque.
class Gradient {
 public:
  struct ColorKey {
    engine::Color color;  // its alpha is not used
    float time = 0.0f;
  };
  struct AlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
  };

  void SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);
  engine::Color Evaluate(float time) const;

 private:
  // Kept in time order by SetKeys.
  std::vector<ColorKey> colorKeys_;
  std::vector<AlphaKey> alphaKeys_;
};

/// A streak behind a moving object: the positions it passed over the last `time` seconds
/// (scaled time), drawn as a strip of an atlas sprite from `startWidth` at the object to
/// `endWidth` at the tail, coloured by `colorGradient` (0 at the object, 1 at the tail).
/// Disabled, it neither records nor draws, and starts afresh when enabled again. With
/// `autodestruct` it removes its object once it has stood still for `time` (a trail left behind
/// by its ball has then faded out). With materials, its quads shade by the first.
class TrailRenderer : public Widget, public MaterialSlots {
 public:
  float time = 0.3f;
  float startWidth = 40.0f;
  float endWidth = 0.0f;
  float minVertexDistance = 4.0f;  // world units between recorded points
  bool emitting = true;
  bool autodestruct = false;
  Gradient colorGradient;
  std::shared_ptr<Atlas> atlas;
  std::string spriteName;

  /// Forgets every recorded point.
  void Clear() { points_.clear(); }
  std::size_t PointCount() const { return points_.size(); }

  void Fill(FillContext& context) const override;

 protected:
  void OnEnable() override;
  void AfterUpdate() override;

 private:
  struct Point {
    glm::vec2 position;
    double time;
  };
  std::deque<Point> points_;       // oldest first
  std::optional<glm::vec2> last_;  // the last point recorded since enabled, even once expired
  double now_ = 0.0;
};

}  // namespace ui
