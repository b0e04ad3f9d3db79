#pragma once

class DevCommands;

/// Adds the game's commands to `commands`: help, coins, stage, bat, timescale, ads, offline,
/// clock, screenshot, scene, and the console's own log and gizmos.
void RegisterGameCommands(DevCommands& commands);
