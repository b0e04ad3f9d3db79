/*
 * Attaches components to an object, lists its subtree and keeps the active flags right. A
 * component is stored on the object before the Engine registers it. A change to the object's own
 * flag goes through RefreshActive, which recomputes the flags below and hands each changed object
 * to the Engine.
 */
#include "engine/scene_object.h"

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/scene.h"

namespace engine {

SceneObject::SceneObject(std::string name, Scene& scene) : name_(std::move(name)), scene_(&scene), transform_(*this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::IsLive(const Component& c) { return !c.destroyed_; }

void SceneObject::Attach(std::unique_ptr<Component> component, bool hasUpdate, bool hasAfterUpdate) {
  Component& c = *component;
  c.object_ = this;
  c.hasUpdate_ = hasUpdate;
  c.hasAfterUpdate_ = hasAfterUpdate;
  components_.push_back(std::move(component));
  if (destroyed_) {
    // Added to a dying object: it never lives.
    c.destroyed_ = true;
    c.life_.End();
    return;
  }
  Engine::Get().Register(c);
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  RefreshActive();
}

void SceneObject::SetScene(Scene& scene) { scene_ = &scene; }

std::vector<SceneObject*> SceneObject::Subtree() {
  std::vector<SceneObject*> nodes{this};
  // The list grows during the walk, so its size is read again each round.
  for (std::size_t i = 0; i < nodes.size(); i++) {
    for (Transform* child : nodes[i]->transform_.Children()) nodes.push_back(&child->Object());
  }
  return nodes;
}

void SceneObject::RefreshActive() {
  // First settle every flag below, then run the hooks, so hooks see the final state.
  const std::vector<SceneObject*> nodes = Subtree();
  std::vector<std::pair<Ref<SceneObject>, bool>> changed;
  for (SceneObject* n : nodes) {
    const Transform* parent = n->transform_.Parent();
    // Parents come earlier in the list, so the parent's flag is settled by now. An active child of
    // an inactive parent gets false.
    bool now = n->activeSelf_ && (parent == nullptr || parent->Object().activeInHierarchy_);
    if (now != n->activeInHierarchy_) {
      n->activeInHierarchy_ = now;
      changed.emplace_back(n, now);
    }
  }
  Engine& engine = Engine::Get();
  for (auto& [ref, now] : changed) {
    SceneObject* n = ref.Get();
    // An earlier hook may have destroyed this object or toggled it back, which makes the entry
    // stale.
    if (n == nullptr || n->destroyed_ || n->activeInHierarchy_ != now) continue;
    if (now) {
      engine.OnActivated(*n);
    } else {
      engine.OnDeactivated(*n);
    }
  }
}

}  // namespace engine
