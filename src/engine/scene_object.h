#pragma once

#include "engine/ref.h"
#include "engine/transform.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Scene;

namespace detail {
/// Whether T overrides Component's Update and AfterUpdate: &Probe::Update names the class that
/// declares the hook nearest to T. A final class cannot be probed and counts as having both.
template <typename T>
struct HookProbe : T {
  static constexpr bool kUpdate = !std::is_same_v<decltype(&HookProbe::Update), void (Component::*)()>;
  static constexpr bool kAfterUpdate = !std::is_same_v<decltype(&HookProbe::AfterUpdate), void (Component::*)()>;
};
template <typename T, bool = std::is_final_v<T>>
struct Hooks {
  static constexpr bool kUpdate = HookProbe<T>::kUpdate;
  static constexpr bool kAfterUpdate = HookProbe<T>::kAfterUpdate;
};
template <typename T>
struct Hooks<T, true> {
  static constexpr bool kUpdate = true;
  static constexpr bool kAfterUpdate = true;
};
}  // namespace detail

/// A named thing in a scene: a transform, components, and an active flag. Owned by its Scene.
/// Create objects with CreateObject; remove them with Destroy or DestroyNow.
class SceneObject {
 public:
  SceneObject(std::string name, Scene& scene);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  /// This object and everything below it, parents before their children (breadth first).
  std::vector<SceneObject*> Subtree();

  bool ActiveSelf() const { return activeSelf_; }
  /// Active itself and every ancestor active.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  /// Activation runs OnEnable (and a pending OnCreate) below; deactivation runs OnDisable and
  /// stops the routines of the components below.
  void SetActive(bool active);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  Scene& GetScene() const { return *scene_; }
  /// False once destroyed (at once for DestroyNow, at the end of the frame for Destroy).
  bool IsAlive() const { return life_.Alive(); }

  /// Adds a component of type T built from `args`. Outside a build its OnCreate and OnEnable
  /// run before this returns (if the object is active); inside one, when the build closes.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "T must derive from engine::Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* component = owned.get();
    Attach(std::move(owned), detail::Hooks<T>::kUpdate, detail::Hooks<T>::kAfterUpdate);
    return component;
  }

  /// The first live component of type T on this object, or nullptr.
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && IsLive(*c)) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && IsLive(*c)) out.push_back(t);
    }
    return out;
  }
  /// Searches this object, then its children depth first in order.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.Children()) {
      if (T* t = child->Object().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  /// Searches this object, then its parent, the parent's parent and so on.
  template <typename T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t != nullptr; t = t->Parent()) {
      if (T* c = t->Object().GetComponent<T>()) return c;
    }
    return nullptr;
  }

  /// Every component, live or not, in the order they were added.
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  const std::shared_ptr<detail::Liveness>& LifeState() const { return life_.State(); }

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;

  void Attach(std::unique_ptr<Component> component, bool hasUpdate, bool hasAfterUpdate);
  static bool IsLive(const Component& c);
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    auto mine = GetComponents<T>();
    out.insert(out.end(), mine.begin(), mine.end());
    for (Transform* child : transform_.Children()) child->Object().CollectInChildren(out, includeInactive);
  }
  void SetScene(Scene& scene);
  /// Recomputes activeInHierarchy below this object and runs the hooks of what changed.
  void RefreshActive();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool destroyQueued_ = false;
  Scene* scene_;
  std::size_t sceneSlot_ = 0;  // index in its scene's list, so leaving it needs no search
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  Lifetime life_;
};

/// Creates an empty, active object in the active scene (under `parent` when given).
SceneObject* CreateObject(std::string name, Transform* parent = nullptr);

/// Destroys at the end of the frame: OnDisable, OnDestroy, routines stopped, children too.
void Destroy(SceneObject* object);
void Destroy(Component* component);
/// Destroys now; the memory is freed at the end of the frame, so a caller inside one of the
/// object's own hooks can return safely.
void DestroyNow(SceneObject* object);
void DestroyNow(Component* component);

/// Keeps the object (its hierarchy root) alive across scene loads.
void KeepAcrossScenes(SceneObject* object);

}  // namespace engine
