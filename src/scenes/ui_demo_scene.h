#pragma once

namespace scenes {

/// Registers "ui_demo": a title screen drawn with the UI toolkit from the game's atlas (the field,
/// a pitched ball with its trail, a pulsing "tap to start", sparkles, the HUD with a progress bar
/// and a coin button, and a bat shop that the round button slides in and out).
void RegisterUiDemoScene();

}  // namespace scenes
