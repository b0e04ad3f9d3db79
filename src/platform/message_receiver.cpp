/*
 * Finds one active scene object by name and passes a text call to its components through handles
 * gathered beforehand, reporting whether at least one took it.
 */
#include "platform/message_receiver.h"

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

#include <string>
#include <vector>

namespace platform {
namespace {

engine::SceneObject* FindActive(engine::Scene& scene, std::string_view name) {
  for (engine::SceneObject* object : scene.Objects()) {
    // Inactive objects are passed over, so a later active one of the same name can still be found.
    if (object->Name() == name && object->ActiveInHierarchy()) return object;
  }
  return nullptr;
}

}  // namespace

bool SendMessage(std::string_view objectName, std::string_view method, std::string_view argument) {
  engine::Engine& engine = engine::Engine::Get();
  engine::SceneObject* target = FindActive(engine.ActiveScene(), objectName);
  // Searched only when the active scene has no match, so an object there hides a kept one.
  if (target == nullptr) target = FindActive(engine.KeptScene(), objectName);
  if (target == nullptr) {
    engine::Log::Warning("SendMessage " + std::string(method) + ": no active object named \"" +
                         std::string(objectName) + "\"");
    return false;
  }
  // A receiver may destroy components of the object, so walk a snapshot of weak handles.
  std::vector<engine::Ref<engine::Component>> components;
  for (const auto& c : target->Components()) {
    if (c->IsAlive()) components.emplace_back(c.get());
  }
  bool taken = false;
  for (const engine::Ref<engine::Component>& ref : components) {
    // A component destroyed by an earlier receiver yields null and is skipped, as is one that is
    // no MessageReceiver; a true answer does not end the loop.
    auto* receiver = dynamic_cast<MessageReceiver*>(ref.Get());
    if (receiver != nullptr && receiver->ReceiveMessage(method, argument)) taken = true;
  }
  if (!taken) {
    engine::Log::Warning("SendMessage " + std::string(method) + ": \"" + std::string(objectName) +
                         "\" has no receiver for it");
  }
  return taken;
}

}  // namespace platform
