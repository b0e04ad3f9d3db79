#pragma once

#include <string>

namespace scenes {

/// Registers "boot" (it loads "game") and "game": the field, the court, the bat, the ball and
/// trail templates, the stage generator, the gameplay controller and the services it calls.
void RegisterGameScenes();

/// Why the "game" scene built last holds no game (its court or stages would not load); empty
/// when it holds one, or none was built. Such a scene also asks the application to quit: with
/// nothing to play the run cannot go on, and the program reports this as a failed start.
const std::string& GameSceneProblem();

}  // namespace scenes
