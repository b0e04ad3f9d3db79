#include "screens/initialization.h"

#include "engine/scene_manager.h"
#include "screens/scene_loader.h"

bool& Initialization::Inited() {
  static bool inited = false;
  return inited;
}

void Initialization::OnStart() {
  Inited() = true;
  // Behind the loader's curtain when the boot scene has one.
  if (SceneLoader::Instance() != nullptr) {
    SceneLoader::LoadScene("game");
  } else {
    engine::SceneManager::LoadScene("game");
  }
}
