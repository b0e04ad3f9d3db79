/*
 * Keeps a tree of transforms and derives world placement from local values. A change marks the
 * transform and those below it stale, and LocalToWorld rebuilds a matrix only when asked. Children
 * that leave turn into null slots, which CompactChildren later closes while renumbering the rest.
 * SetParent joins both halves: it detaches, attaches, then restores the world values through the
 * new parent.
 */
#include "engine/transform.h"

#include "engine/scene.h"
#include "engine/scene_object.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// Brings an angle into [0, 360): -90 becomes 270 and 725 becomes 5.
float NormalizeDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // fmod can leave 360 after the addition for tiny negatives.
  return d >= 360.0f ? 0.0f : d;
}

// Divides by component, giving 0 for a zero divisor, so a parent flattened on one axis puts no
// infinity into a child's scale.
glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
  auto div = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
  return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}

}  // namespace

const std::shared_ptr<detail::Liveness>& Transform::LifeState() const { return object_->LifeState(); }

glm::quat Transform::FromEuler(const glm::vec3& degrees) {
  const glm::vec3 r = degrees * (kPi / 180.0f);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // The rightmost factor acts first, hence Z, X, Y. ToEuler takes the matrix apart by this same
  // order, so the two must change together.
  return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
  // R = Ry * Rx * Rz; m[col][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto at = [&m](int row, int col) { return m[col][row]; };
  // This entry is the sine of x; rounding can push it just past 1, where asin would give NaN.
  const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx);
  float y = 0.0f;
  float z = 0.0f;
  // The limit is reached at about 89.2 degrees. Beyond it the atan2 arguments shrink towards zero
  // and y and z stop being separable: angles (90, 30, 10) read back as about (90, 20, 0).
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // Gimbal lock: only y ± z is known; put it all in y.
    y = sx > 0 ? std::atan2(at(0, 1), at(0, 0)) : std::atan2(-at(0, 1), at(0, 0));
  }
  const float toDeg = 180.0f / kPi;
  return {NormalizeDegrees(x * toDeg), NormalizeDegrees(y * toDeg), NormalizeDegrees(z * toDeg)};
}

glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

const glm::mat4& Transform::LocalToWorld() const {
  if (worldStale_) {
    // The recursion freshens the ancestors first, which keeps the rule that a fresh transform has
    // only fresh ones above it. Changed relies on that to stop early.
    world_ = parent_ ? parent_->LocalToWorld() * LocalMatrix() : LocalMatrix();
    worldStale_ = false;
  }
  return world_;
}

void Transform::Changed() {
  // Counted before the early return, so a cache also notices changes to a transform that is
  // already stale. One call can add more than 1, since each child visited counts too.
  changes_++;
  if (worldStale_) return;
  worldStale_ = true;
  for (Transform* child : children_) {
    if (child != nullptr) child->Changed();
  }
}

glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

// Needs only the parent's matrix, so this transform's own matrix may stay stale.
glm::vec3 Transform::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(const glm::vec3& world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  Changed();
}

glm::quat Transform::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const glm::quat& world) {
  // Takes the parent's rotation back out, and normalizes so that rounding does not build up over
  // repeated calls.
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * world : world);
  Changed();
}

glm::vec3 Transform::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    // A transform counts as its own child here, which is how SetParent also refuses to put one
    // under itself.
    if (t == &ancestor) return true;
  }
  return false;
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

ChildList::Iterator ChildList::begin() const { return {&owner_->children_, 0}; }

std::size_t ChildList::size() const { return owner_->ChildCount(); }

Transform* Transform::Child(std::size_t index) const {
  CompactChildren();
  return index < children_.size() ? children_[index] : nullptr;
}

void Transform::CompactChildren() const {
  if (childHoles_ == 0) return;
  // Erasing keeps the order but shifts the slots: [A, null, B] becomes [A, B], and B's slot goes
  // from 2 to 1.
  std::erase(children_, nullptr);
  for (std::size_t i = 0; i < children_.size(); i++) children_[i]->siblingSlot_ = i;
  childHoles_ = 0;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  if (siblingSlot_ < parent_->children_.size() && parent_->children_[siblingSlot_] == this) {
    // Leaves a hole instead of erasing, so the slots stored in the siblings stay right.
    parent_->children_[siblingSlot_] = nullptr;
    parent_->childHoles_++;
  }
  parent_ = nullptr;
  hierarchyChanges_++;
  Changed();
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return true;
  if (parent && parent->IsChildOf(*this)) return false;
  // Read before detaching, because the world values depend on the old parent chain.
  const glm::vec3 position = Position();
  const glm::quat rotation = Rotation();
  const glm::vec3 scale = LossyScale();
  DetachFromParent();
  if (parent) {
    parent_ = parent;
    // Must come before the slot is taken, since compacting changes the size of the list.
    if (parent->childHoles_ * 2 > parent->children_.size()) parent->CompactChildren();
    siblingSlot_ = parent->children_.size();
    parent->children_.push_back(this);
    hierarchyChanges_++;
    if (&parent->Object().GetScene() != &object_->GetScene()) parent->Object().GetScene().Adopt(*object_);
  }
  if (worldPositionStays) {
    SetPosition(position);
    SetRotation(rotation);
    localScale_ = parent_ ? SafeDivide(scale, parent_->LossyScale()) : scale;
  }
  // The scale was written directly, and a former root that keeps its local values has not been
  // marked stale yet; this covers both.
  Changed();
  object_->RefreshActive();
  return true;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    // Takes the first live match at each level and does not go back: if two children are called
    // "a" and only the second holds "b", "a/b" finds nothing.
    for (const Transform* child : at->Children()) {
      if (child->object_->Name() == name && child->object_->IsAlive()) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

std::size_t Transform::SiblingIndex() const {
  if (!parent_) return 0;
  parent_->CompactChildren();
  return siblingSlot_;
}

// The index is the place after removal, so in [A, B, C] moving A to 2 gives [B, C, A]. Larger
// values are cut to the end. Order does not enter the matrices, so nothing is marked stale.
void Transform::SetSiblingIndex(std::size_t index) {
  if (!parent_) return;
  parent_->CompactChildren();
  auto& list = parent_->children_;
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(siblingSlot_));
  index = std::min(index, list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), this);
  for (std::size_t i = 0; i < list.size(); i++) list[i]->siblingSlot_ = i;
}

// The cast yields the largest size_t, which SetSiblingIndex cuts to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<std::size_t>(-1)); }

}  // namespace engine
