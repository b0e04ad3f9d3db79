#pragma once

#include "engine/ref.h"
#include "engine/transform.h"
#include "ui/tweener.h"
#include "ui_animation/tween_activation.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

/// Moves, scales and turns its object from one reference object to another (world position and
/// rotation, local scale), with the activation rule of TweenActivation. Without `from` the run
/// starts from where the object was when first sampled. With `parentWhenFinished` the object
/// ends its run under `to`.
class TweenTransform : public ui::Tweener, public TweenActivation {
 public:
  engine::Ref<engine::Transform> from;
  engine::Ref<engine::Transform> to;
  bool parentWhenFinished = false;

  engine::Ref<engine::Transform> mTrans;
  glm::vec3 mPos{0.0f};
  glm::quat mRot{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 mScale{1.0f};

  /// To `to` from where `object` is, over `duration`; 0 or less jumps there.
  static TweenTransform* Begin(engine::SceneObject& object, float duration, engine::Transform* to);
  static TweenTransform* Begin(engine::SceneObject& object, float duration, engine::Transform* from,
                               engine::Transform* to);

  /// Captures where the object is now as the start used without `from`.
  void SetStartToCurrentValue() override;

 protected:
  void OnCreate() override { _OnInitActive(*this); }
  void OnUpdate(float factor, bool isFinished) override;
  /// Position, scale and rotation between the two ends; true when there was something to move.
  bool Move(float factor, glm::vec3 arc);
  void Capture();
  void ParentWhenFinished(bool isFinished);
};

/// A transform tween whose path bows out on an arc (sin(pi t)): by `variant_x`, `variant_y`,
/// `variant_z` along the world axes and `variant_right` sideways to the path, each axis plus a
/// random addition within `randomOffet`, drawn once for the life of the component. Without
/// `from` it runs as a plain transform tween. No activation rule.
class TweenTransformVariant : public TweenTransform {
 public:
  float variant_x = 0.0f;
  float variant_y = 0.0f;
  float variant_z = 0.0f;
  float variant_right = 0.0f;
  float randomOffet = 0.0f;
  float _randomVariant_x = 0.0f;
  float _randomVariant_y = 0.0f;
  float _randomVariant_z = 0.0f;

  static TweenTransformVariant* Begin(engine::SceneObject& object, float duration, engine::Transform* to);
  static TweenTransformVariant* Begin(engine::SceneObject& object, float duration, engine::Transform* from,
                                      engine::Transform* to);

 protected:
  void OnCreate() override {}
  void OnUpdate(float factor, bool isFinished) override;

 private:
  bool drawn_ = false;
};
