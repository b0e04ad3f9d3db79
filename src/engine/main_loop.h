#pragma once

#include "engine/engine.h"

#include <cstdint>

namespace engine {

struct HeadlessRun {
  /// Frames to run at the fixed step; the run also ends when the application quits.
  std::int64_t frames = 600;
  /// Sleep so each fixed step takes as long on the wall clock (for watching a run).
  bool paceToWallClock = false;
};

/// Runs the loaded scene without a window. Answers the frames run. Ends by telling every
/// component that the application quits.
std::int64_t RunHeadless(Engine& engine, const HeadlessRun& run);

}  // namespace engine
