#pragma once

#include "engine/ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;
class Transform;

/// The children of a transform, in order. Walking it is safe while children leave or join: one
/// that leaves is skipped, one that joins is reached at the end. ToVector() takes a copy, to walk
/// exactly what was there.
class ChildList {
 public:
  class Iterator {
   public:
    using value_type = Transform*;
    using difference_type = std::ptrdiff_t;
    using iterator_category = std::forward_iterator_tag;
    using pointer = Transform* const*;
    using reference = Transform*;

    Iterator() = default;
    Iterator(const std::vector<Transform*>* items, std::size_t index) : items_(items), index_(index) { Skip(); }
    Transform* operator*() const { return (*items_)[index_]; }
    Iterator& operator++() {
      index_++;
      Skip();
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const {
      return AtEnd() == other.AtEnd() && (AtEnd() || index_ == other.index_);
    }

   private:
    bool AtEnd() const { return items_ == nullptr || index_ >= items_->size(); }
    void Skip() {
      while (!AtEnd() && (*items_)[index_] == nullptr) index_++;
    }
    const std::vector<Transform*>* items_ = nullptr;
    std::size_t index_ = 0;
  };

  explicit ChildList(const Transform& owner) : owner_(&owner) {}
  Iterator begin() const;
  Iterator end() const { return {}; }
  std::size_t size() const;
  bool empty() const { return size() == 0; }
  /// A copy to walk while the hierarchy may change under it.
  std::vector<Transform*> ToVector() const { return std::vector<Transform*>(begin(), end()); }

 private:
  const Transform* owner_;
};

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
    if (p == localPosition_) return;
    localPosition_ = p;
    Changed();
  }
  glm::quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q) {
    const glm::quat r = glm::normalize(q);
    if (r == localRotation_) return;
    localRotation_ = r;
    Changed();
  }
  glm::vec3 LocalEulerAngles() const { return ToEuler(localRotation_); }
  void SetLocalEulerAngles(const glm::vec3& degrees) {
    const glm::quat r = FromEuler(degrees);
    if (r == localRotation_) return;
    localRotation_ = r;
    Changed();
  }
  glm::vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s) {
    if (s == localScale_) return;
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

  std::size_t ChildCount() const { return children_.size() - childHoles_; }
  Transform* Child(std::size_t index) const;
  ChildList Children() const { return ChildList(*this); }
  /// The direct child of that name, or a path of names joined by "/"; none when missing.
  Transform* Find(std::string_view path) const;
  std::size_t SiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  static glm::quat FromEuler(const glm::vec3& degrees);
  static glm::vec3 ToEuler(const glm::quat& q);

  const std::shared_ptr<detail::Liveness>& LifeState() const;

  /// Counts every change of any transform's place or parent, so that a cache of where things
  /// are can tell that nothing moved since it was filled.
  static std::uint64_t Changes() { return changes_; }
  /// Counts every change of any transform's parent (what lies above whom).
  static std::uint64_t HierarchyChanges() { return hierarchyChanges_; }

 private:
  friend class SceneObject;
  friend class Engine;
  friend class ChildList;
  void DetachFromParent();
  /// Closes the gaps that leaving children left.
  void CompactChildren() const;
  // Marks the world matrix of this transform and all below it for recomputing. A stale
  // transform has only stale transforms below it, so the walk stops at the first stale one.
  void Changed();

  SceneObject* object_;
  Transform* parent_ = nullptr;
  // A child that leaves empties its slot, so leaving needs no search; the gaps close when an
  // index is asked for or once they are half the list.
  mutable std::vector<Transform*> children_;
  mutable std::size_t childHoles_ = 0;
  std::size_t siblingSlot_ = 0;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  mutable glm::mat4 world_{1.0f};
  mutable bool worldStale_ = true;
  inline static std::uint64_t changes_ = 0;
  inline static std::uint64_t hierarchyChanges_ = 0;
};

}  // namespace engine
