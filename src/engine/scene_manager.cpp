/*
 * A static front for scene state that lives in the Engine. Builders are stored there by name, and
 * LoadScene only records the name of a registered one; IsLoading reports true for as long as that
 * name stays set.
 */
#include "engine/scene_manager.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

void SceneManager::Register(std::string name, Builder builder) {
  Engine::Get().sceneBuilders_[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) { return Engine::Get().sceneBuilders_.contains(name); }

bool SceneManager::LoadScene(const std::string& name) {
  Engine& e = Engine::Get();
  if (!e.sceneBuilders_.contains(name)) {
    Log::Error("SceneManager: no scene named \"" + name + "\"");
    return false;
  }
  // A second request made while one is pending replaces its name.
  e.pendingScene_ = name;
  return true;
}

bool SceneManager::IsLoading() { return Engine::Get().pendingScene_.has_value(); }

Scene& SceneManager::ActiveScene() { return Engine::Get().ActiveScene(); }

Event<Scene&>& SceneManager::OnSceneLoaded() { return Engine::Get().sceneLoaded_; }

}  // namespace engine
