#include "dev_console/console_script.h"

#include "dev_console/dev_commands.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"

void ConsoleScript::Update() {
  if (_done) return;
  // The boot scene only hands over; what the commands change lives in the next one.
  if (engine::SceneManager::ActiveScene().Name() == "boot" || engine::SceneManager::IsLoading()) return;
  _done = true;
  DevCommands::Get().RunScript(script);
}
