#pragma once

#include "engine/ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

/// Position, rotation and scale of a scene object, relative to its parent. The hierarchy of
/// objects is the hierarchy of their transforms. Euler angles are degrees, applied Z, then X,
/// then Y, and read back in [0, 360).
class Transform {
 public:
  explicit Transform(SceneObject& object) : object_(&object) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Object() const { return *object_; }

  glm::vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Changed();
  }
  glm::quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    Changed();
  }
  glm::vec3 LocalEulerAngles() const { return ToEuler(localRotation_); }
  void SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = FromEuler(degrees);
    Changed();
  }
  glm::vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Changed();
  }

  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& world);
  glm::vec3 EulerAngles() const { return ToEuler(Rotation()); }
  void SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }
  /// World scale, ignoring skew.
  glm::vec3 LossyScale() const;

  glm::mat4 LocalMatrix() const;
  /// Kept until this transform or one above it changes.
  const glm::mat4& LocalToWorld() const;
  glm::mat4 WorldToLocal() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

  Transform* Parent() const { return parent_; }
  /// Moves this transform under `parent` (none: to the root of its scene), as the last child.
  /// With `worldPositionStays` the world position, rotation and scale are kept; otherwise the
  /// local values are kept. Refused when `parent` is this transform or one of its children.
  bool SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& Root();
  bool IsChildOf(const Transform& ancestor) const;

  std::size_t ChildCount() const { return children_.size(); }
  Transform* Child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  const std::vector<Transform*>& Children() const { return children_; }
  /// The direct child of that name, or a path of names joined by "/"; none when missing.
  Transform* Find(std::string_view path) const;
  std::size_t SiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  static glm::quat FromEuler(const glm::vec3& degrees);
  static glm::vec3 ToEuler(const glm::quat& q);

  const std::shared_ptr<detail::Liveness>& LifeState() const;

 private:
  friend class SceneObject;
  friend class Engine;
  void DetachFromParent();
  // Marks the world matrix of this transform and all below it for recomputing. A stale
  // transform has only stale transforms below it, so the walk stops at the first stale one.
  void Changed();

  SceneObject* object_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  mutable glm::mat4 world_{1.0f};
  mutable bool worldStale_ = true;
};

}  // namespace engine
