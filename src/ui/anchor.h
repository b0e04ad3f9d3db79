#pragma once

#include "engine/component.h"
#include "engine/ref.h"

#include <glm/vec2.hpp>

namespace ui {

class InputCamera;

/// Places its object at a side of the screen every frame (after the updates): the side's
/// point of the visible canvas, moved by `relativeOffset` (fractions of the canvas size) and
/// `pixelOffset` (screen pixels) and `unitOffset` (canvas units: a layout made for 1080 x 1920
/// keeps its distance to the side on every screen). Unless it ignores the notch, top sides stay below and bottom
/// sides above the notch border (Root::SetSafeAreaInsets). The camera names the UI camera the
/// screen belongs to; the UI has one screen, so any camera places it the same.
class Anchor : public engine::Component {
 public:
  enum class Side { BottomLeft, Left, TopLeft, Top, TopRight, Right, BottomRight, Bottom, Center };

  Side GetSide() const { return side_; }
  void SetSide(Side side) { side_ = side; }
  glm::vec2 RelativeOffset() const { return relativeOffset_; }
  void SetRelativeOffset(glm::vec2 offset) { relativeOffset_ = offset; }
  glm::vec2 PixelOffset() const { return pixelOffset_; }
  void SetPixelOffset(glm::vec2 offset) { pixelOffset_ = offset; }
  glm::vec2 UnitOffset() const { return unitOffset_; }
  void SetUnitOffset(glm::vec2 offset) { unitOffset_ = offset; }
  InputCamera* Camera() const;
  void SetCamera(InputCamera* camera);
  bool IgnoreNotch() const { return ignoreNotch_; }
  void SetIgnoreNotch(bool ignore) { ignoreNotch_ = ignore; }
  /// Places once when it starts, then no more.
  bool RunOnlyOnce() const { return runOnlyOnce_; }
  void SetRunOnlyOnce(bool once) { runOnlyOnce_ = once; }

  /// The world point it places its object at, now.
  glm::vec2 TargetPoint() const;
  /// Places its object now (its z stays).
  void Reposition();

 protected:
  void OnStart() override { Reposition(); }
  void AfterUpdate() override;

 private:
  Side side_ = Side::Center;
  glm::vec2 relativeOffset_{0.0f};
  glm::vec2 pixelOffset_{0.0f};
  glm::vec2 unitOffset_{0.0f};
  engine::Ref<InputCamera> camera_;
  bool ignoreNotch_ = false;
  bool runOnlyOnce_ = false;
};

}  // namespace ui
