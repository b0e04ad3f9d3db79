#pragma once

#include "engine/ref.h"
#include "engine/routine.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Engine;
class SceneObject;
class Transform;

/// Behaviour attached to a scene object. The engine calls the On... hooks and Update in the
/// frame order; a component never calls its own hooks. Created only by SceneObject::AddComponent.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  SceneObject& Object() const { return *object_; }
  Transform& GetTransform() const;
  /// The owning object's name.
  const std::string& Name() const;
  /// The class name, without namespaces ("GameController").
  std::string TypeName() const;

  bool Enabled() const { return enabled_; }
  /// Enabling a created, active component runs OnEnable; disabling runs OnDisable.
  void SetEnabled(bool enabled);
  /// Enabled, on an object active in the hierarchy, and not destroyed.
  bool IsActiveAndEnabled() const;
  /// False once destroyed (DestroyNow, or Destroy at the end of the frame).
  bool IsAlive() const { return life_.Alive(); }

  template <typename T>
  T* GetComponent() const;

  /// Starts a routine owned by this component; it stops when the component is destroyed or its
  /// object is deactivated. Refused, with an error, on an inactive object.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  const std::shared_ptr<detail::Liveness>& LifeState() const { return life_.State(); }

 protected:
  /// After the component is created (in a scene build or template copy: once all its objects exist).
  virtual void OnCreate() {}
  /// Each time the component becomes enabled on an active object.
  virtual void OnEnable() {}
  /// Once, before the first Update.
  virtual void OnStart() {}
  virtual void Update() {}
  /// After Update and the routines of this frame.
  virtual void AfterUpdate() {}
  virtual void OnDisable() {}
  /// When destroyed; only for components whose OnCreate ran.
  virtual void OnDestroy() {}
  /// The application went to the background (true) or came back (false).
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class Engine;
  friend class SceneObject;
  friend class RoutineScheduler;

  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

  SceneObject* object_ = nullptr;
  Lifetime life_;
  std::uint64_t serial_ = 0;
  // Where the engine keeps it, so that taking it out of a list needs no search.
  std::size_t slot_ = kNoSlot;
  std::size_t updateSlot_ = kNoSlot;
  std::size_t afterUpdateSlot_ = kNoSlot;
  std::uint32_t routineCount_ = 0;  // routines it started that have not ended
  // Whether its class overrides the hook: the frame walks only those that do.
  bool hasUpdate_ = true;
  bool hasAfterUpdate_ = true;
  bool enabled_ = true;
  bool pending_ = false;       // created inside a build, waiting for it to close
  bool created_ = false;       // OnCreate ran
  bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable yet
  bool started_ = false;
  bool destroyed_ = false;
  bool queuedForStart_ = false;
};

}  // namespace engine

#include "engine/scene_object.h"

namespace engine {
template <typename T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}
}  // namespace engine
