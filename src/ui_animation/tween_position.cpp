/*
 * Moves an object along a straight line, or along one with random deviations. TweenPosition passes
 * each sample to SetValue, which either leaves it to the toolkit or shifts the offset of an
 * enabled anchor. TweenPositionVariant writes the transform directly instead: Draw picks its
 * random values before the run starts, and OnUpdate reuses them in the later samples so that the
 * path does not jump.
 */
#include "ui_animation/tween_position.h"

#include "engine/random.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <numbers>

void TweenPosition::SetValue(glm::vec3 value) {
  if (!mRect) mRect = Object().GetComponent<ui::Anchor>();
  ui::Anchor* anchor = mRect.Get();
  if (anchor == nullptr || !anchor->Enabled() || worldSpace) {
    ui::TweenPosition::SetValue(value);
    return;
  }
  // The anchor places the object after the updates: its offset carries the move, in canvas units.
  engine::Transform& t = GetTransform();
  const engine::Transform* parent = t.Parent();
  const glm::vec3 now = t.LocalPosition();
  const glm::vec3 delta = parent != nullptr ? parent->TransformPoint(value) - parent->TransformPoint(now) : value - now;
  anchor->SetUnitOffset(anchor->UnitOffset() + glm::vec2(delta.x, delta.y));
  // Stored at once so that a second call before the anchor's update measures from here; otherwise
  // the same step would enter the offset twice. The depth stays as it was, since the offset has
  // only x and y.
  t.SetLocalPosition({value.x, value.y, now.z});
}

void TweenPosition::OnUpdate(float factor, bool isFinished) {
  _OnUpdateActive(*this, factor, isFinished);
  SetValue(from * (1.0f - factor) + to * factor);
}

TweenPosition* TweenPosition::Begin(engine::SceneObject& object, float duration, glm::vec3 position, bool worldSpace) {
  return BeginOn<TweenPosition>(object, duration, [&](TweenPosition& t) {
    t.worldSpace = worldSpace;
    t.from = t.Value();
    t.to = position;
  });
}

void TweenPosition::d_scale() {
  engine::AnimationCurve scaled;
  for (engine::Keyframe key : Curve().Keys()) {
    key.time *= Duration();
    scaled.AddKey(key);
  }
  SetCurve(std::move(scaled));
}

namespace {

// With randomSign the drawn value gives only the size, and the sign is drawn separately.
float Signed(float value, bool randomSign) {
  return randomSign ? std::fabs(value) * static_cast<float>(engine::Random::Sign()) : value;
}

}  // namespace

void TweenPositionVariant::Draw() {
  var_x.Randomize();
  var_y.Randomize();
  var_z.Randomize();
  var_right.Randomize();
  var_right_abs.Randomize();
  b_var_abs_plus = engine::Random::Sign() > 0;
  if (b_randomize_to) {
    const float x = Signed(var_to_x.Randomize(), b_abs_x);
    const float y = Signed(var_to_y.Randomize(), b_abs_y);
    const float z = Signed(var_to_z.Randomize(), b_abs_z);
    to = {x, y, z};
  } else if (b_randomizebyCircle) {
    // The circle lies around the origin, not around `from`: radius 100 at 90 degrees gives (0,
    // 100).
    const float r = Signed(var_circle_radius.Randomize(), b_abs_radius);
    const float a = var_circle_angle.Randomize() * std::numbers::pi_v<float> / 180.0f;
    to = {r * std::cos(a), r * std::sin(a), var_to_z.Randomize()};
  }
}

void TweenPositionVariant::OnUpdate(float factor, bool /*isFinished*/) {
  if (!HasStarted()) Draw();
  // With neither flag the deviation grows with the factor and is full at the end: an offset of 20
  // is 10 halfway, where the pi curve gives 20.
  float v = factor;
  if (b_variantFactorByPiCurve) {
    // Exactly 0 at both ends (sin(pi) in floats is not), so the run ends on its point.
    v = factor <= 0.0f || factor >= 1.0f ? 0.0f : std::sin(std::numbers::pi_v<float> * factor);
  } else if (b_variantFactorByCurve) {
    v = curve_variant.Evaluate(Factor());
  }
  engine::Transform& t = GetTransform();
  const glm::vec3 base = from * (1.0f - factor) + to * factor;
  if (worldSpace) {
    t.SetPosition(base);
  } else {
    t.SetLocalPosition(base);
  }
  // Read back after the base is placed, so the deviations are added in the parent's space even for
  // a world-space path.
  glm::vec3 local = t.LocalPosition() + glm::vec3(var_x.current, var_y.current, var_z.current) * v;
  glm::vec3 side(0.0f);
  if (use_right || use_right_abs) {
    const glm::vec3 across = glm::cross(to - from, glm::vec3(0.0f, 0.0f, 1.0f));
    // A path without length has no side.
    if (glm::length(across) > 0.0f) side = glm::normalize(across);
  }
  if (use_right) local += side * var_right.current * v;
  if (use_right_abs) local += side * (b_var_abs_plus ? 1.0f : -1.0f) * std::fabs(var_right_abs.current) * v;
  t.SetLocalPosition(local);
}
