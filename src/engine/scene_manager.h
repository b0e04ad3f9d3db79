#pragma once

#include "engine/event.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Scene;

/// Scenes are made by builder functions registered by name. Loading one destroys the objects of
/// the loaded scene (not those kept across scenes) and builds the new one.
class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  static void Register(std::string name, Builder builder);
  static bool IsRegistered(const std::string& name);
  /// Loads `name` at the end of this frame; false, with an error, for an unknown name.
  static bool LoadScene(const std::string& name);
  /// A load was asked for and has not finished yet.
  static bool IsLoading();
  /// The loaded scene (an empty, unnamed one before any load).
  static Scene& ActiveScene();

  /// Raised after a scene was built and its components created, before they start.
  static Event<Scene&>& OnSceneLoaded();
};

}  // namespace engine
