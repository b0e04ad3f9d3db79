#pragma once

namespace scenes {

/// Registers "boot" (it loads "game") and "game": the field, the court, the bat, the ball and
/// trail templates, the stage generator, the gameplay controller and the services it calls.
void RegisterGameScenes();

}  // namespace scenes
