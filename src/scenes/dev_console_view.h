#pragma once

#include "engine/scene_object.h"

namespace scenes {

/// The developer console's root object ("gmCommand"), kept across scenes: a DevConsole with its
/// view at the top of the screen (statistics, log lines, command line) and its gizmo labels,
/// drawn above everything. One per run: a second call answers the first one's object.
engine::SceneObject* BuildDevConsole();

}  // namespace scenes
