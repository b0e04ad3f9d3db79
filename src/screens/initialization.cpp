#include "screens/initialization.h"

#include "engine/scene_manager.h"

bool& Initialization::Inited() {
  static bool inited = false;
  return inited;
}

void Initialization::OnStart() {
  Inited() = true;
  engine::SceneManager::LoadScene("game");
}
