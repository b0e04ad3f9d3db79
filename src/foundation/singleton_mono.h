#pragma once

#include "engine/application.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

#include <string>
#include <typeinfo>

namespace Quorvel::Utils {

/// Base of a component the application needs exactly one of, reachable before any scene placed
/// one: the first lookup finds it in the loaded scenes or creates an object carrying it.
template <typename T>
class SingletonMono : public engine::Component {
 public:
  /// The live instance: the registered one, else one found in the loaded scenes, else a new one
  /// on a new object named "[@<class name>]".
  static T* Instance() {
    if (T* registered = singleton.Get()) return registered;
    if (T* found = engine::Engine::Get().FindFirst<T>()) {
      singleton = found;
      return found;
    }
    engine::SceneObject* object = engine::CreateObject("[@" + engine::ShortTypeName(typeid(T)) + "]");
    T* created = object->AddComponent<T>();
    singleton = created;
    return created;
  }

  /// As Instance, but none at once outside play (tooling), without searching or creating.
  static T* instance() {
    if (!engine::Application::IsPlaying()) return nullptr;
    return Instance();
  }

  /// Whether a live instance is registered.
  static bool IsInstanceValid() { return static_cast<bool>(singleton); }

  /// Names the owning object after the class, as the editor does when the component is added.
  void Reset() { Object().SetName(engine::ShortTypeName(typeid(T))); }

 protected:
  static inline engine::Ref<T> singleton;
};

}  // namespace Quorvel::Utils
