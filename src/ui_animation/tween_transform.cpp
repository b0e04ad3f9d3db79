/*
 * Moves an object's position, rotation and scale towards those of the transform `to`. Move does
 * the blending for both tweens, starting from `from` or, without one, from the pose that Capture
 * stored. A set mTrans means that pose is valid, so Begin clears it to have the next run capture
 * afresh. TweenTransformVariant adds an arc to the position, and ParentWhenFinished runs after
 * Move so that the final pose is set before the parent changes.
 */
#include "ui_animation/tween_transform.h"

#include "engine/random.h"
#include "engine/scene_object.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <cmath>
#include <numbers>

void TweenTransform::Capture() {
  engine::Transform& t = GetTransform();
  mTrans = &t;
  // Position and rotation are taken in world space but scale is local, matching what Move writes.
  mPos = t.Position();
  mRot = t.Rotation();
  mScale = t.LocalScale();
}

void TweenTransform::SetStartToCurrentValue() { Capture(); }

bool TweenTransform::Move(float factor, glm::vec3 arc) {
  // Both ends are read anew on each call, so a moving target is followed; only the captured pose
  // stays fixed.
  const engine::Transform* end = to.Get();
  if (end == nullptr) return false;
  if (!mTrans) Capture();
  engine::Transform& t = GetTransform();
  const engine::Transform* start = from.Get();
  const glm::vec3 p0 = start != nullptr ? start->Position() : mPos;
  const glm::vec3 s0 = start != nullptr ? start->LocalScale() : mScale;
  const glm::quat r0 = start != nullptr ? start->Rotation() : mRot;
  t.SetPosition(glm::mix(p0, end->Position(), factor) + arc);
  t.SetLocalScale(glm::mix(s0, end->LocalScale(), factor));
  t.SetRotation(glm::slerp(r0, end->Rotation(), factor));
  return true;
}

void TweenTransform::ParentWhenFinished(bool isFinished) {
  if (!parentWhenFinished || !isFinished) return;
  if (engine::Transform* end = to.Get()) GetTransform().SetParent(end, true);
}

void TweenTransform::OnUpdate(float factor, bool isFinished) {
  _OnUpdateActive(*this, factor, isFinished);
  if (Move(factor, glm::vec3(0.0f))) ParentWhenFinished(isFinished);
}

namespace {

template <typename T>
T* BeginTransform(engine::SceneObject& object, float duration, engine::Transform* from, engine::Transform* to) {
  return ui::Tweener::BeginOn<T>(object, duration, [&](T& t) {
    t.from = from;
    t.to = to;
    t.mTrans = engine::Ref<engine::Transform>();
  });
}

}  // namespace

TweenTransform* TweenTransform::Begin(engine::SceneObject& object, float duration, engine::Transform* to) {
  return BeginTransform<TweenTransform>(object, duration, nullptr, to);
}

TweenTransform* TweenTransform::Begin(engine::SceneObject& object, float duration, engine::Transform* from,
                                      engine::Transform* to) {
  return BeginTransform<TweenTransform>(object, duration, from, to);
}

TweenTransformVariant* TweenTransformVariant::Begin(engine::SceneObject& object, float duration,
                                                    engine::Transform* to) {
  return BeginTransform<TweenTransformVariant>(object, duration, nullptr, to);
}

TweenTransformVariant* TweenTransformVariant::Begin(engine::SceneObject& object, float duration,
                                                    engine::Transform* from, engine::Transform* to) {
  return BeginTransform<TweenTransformVariant>(object, duration, from, to);
}

void TweenTransformVariant::OnUpdate(float factor, bool isFinished) {
  const engine::Transform* end = to.Get();
  if (end == nullptr) return;
  if (!drawn_) {
    // Drawn once and kept, since new values on each sample would make the path jitter.
    drawn_ = true;
    _randomVariant_x = engine::Random::Range(-randomOffet, randomOffet);
    _randomVariant_y = engine::Random::Range(-randomOffet, randomOffet);
    _randomVariant_z = engine::Random::Range(-randomOffet, randomOffet);
  }
  if (!mTrans) Capture();
  glm::vec3 arc(0.0f);
  // Without a start transform there is no arc and the path stays straight.
  if (const engine::Transform* start = from.Get()) {
    // Exactly 0 at both ends, so the run starts and ends on its reference points.
    const float s = factor <= 0.0f || factor >= 1.0f ? 0.0f : std::sin(std::numbers::pi_v<float> * factor);
    // With a sum of 30 the shift along that axis is 15 at factor 1/6 and the full 30 halfway.
    arc = glm::vec3(variant_x + _randomVariant_x, variant_y + _randomVariant_y, variant_z + _randomVariant_z) * s;
    // Points to the right of the path: from (0, 0, 0) to (0, 100, 0) its direction is (1, 0, 0).
    const glm::vec3 across = glm::cross(end->Position() - start->Position(), glm::vec3(0.0f, 0.0f, 1.0f));
    if (variant_right != 0.0f && glm::length(across) > 0.0f) arc += glm::normalize(across) * variant_right * s;
  }
  Move(factor, arc);
  ParentWhenFinished(isFinished);
}
