#pragma once

#include "engine/animation_curve.h"
#include "engine/ref.h"
#include "foundation/range.h"
#include "ui/anchor.h"
#include "ui/tween_position.h"
#include "ui_animation/tween_activation.h"

#include <glm/vec3.hpp>

/// The toolkit's position tween with the activation rule (see TweenActivation): a panel that
/// slides off screen can switch itself off while it rests there. An object placed by an anchor
/// moves its anchor's offset instead, so the anchor keeps it where the tween puts it.
class TweenPosition : public ui::TweenPosition, public TweenActivation {
 public:
  /// The anchor that places this object, if any (found when first moved).
  engine::Ref<ui::Anchor> mRect;

  // NOLINTNEXTLINE(bugprone-virtual-near-miss): the given name of the property, beside the toolkit's Value
  glm::vec3 value() const { return Value(); }
  void value(glm::vec3 v) { SetValue(v); }
  glm::vec3 position() const { return Value(); }
  void position(glm::vec3 v) { SetValue(v); }
  void SetValue(glm::vec3 value) override;

  /// Moves `object` from where it is to `position` over `duration`; 0 or less jumps there.
  static TweenPosition* Begin(engine::SceneObject& object, float duration, glm::vec3 position, bool worldSpace = false);
  /// Design time: stretches the curve's key times by the duration.
  void d_scale();

 protected:
  void OnCreate() override { _OnInitActive(*this); }
  void OnUpdate(float factor, bool isFinished) override;
};

/// A position tween whose path deviates at random, so repeated runs (flying coins) differ: by
/// `var_x`, `var_y`, `var_z` along the axes, sideways to the path by `var_right` (or by
/// `var_right_abs` on a side drawn at random), growing and shrinking over the run by sin(pi t)
/// or `curve_variant`; the end point itself may be drawn. New values are drawn whenever the tween
/// is sampled before its run has started (a reset). No activation rule, no anchor handling.
class TweenPositionVariant : public TweenPosition {
 public:
  Range_Float var_x;
  Range_Float var_y;
  Range_Float var_z;
  bool b_variantFactorByPiCurve = false;
  bool b_variantFactorByCurve = false;
  engine::AnimationCurve curve_variant;
  bool use_right = false;
  Range_Float var_right;
  bool use_right_abs = false;
  Range_Float var_right_abs;
  bool b_var_abs_plus = false;
  bool b_randomize_to = false;
  Range_Float var_to_x;
  bool b_abs_x = false;
  Range_Float var_to_y;
  bool b_abs_y = false;
  Range_Float var_to_z;
  bool b_abs_z = false;
  bool b_randomizebyCircle = false;
  Range_Float var_circle_radius;
  bool b_abs_radius = false;
  /// Degrees.
  Range_Float var_circle_angle;

 protected:
  void OnCreate() override {}
  void OnUpdate(float factor, bool isFinished) override;

 private:
  void Draw();
};
