/*
 * Drives the engine through fixed steps, checking for a quit before each frame.
 */
#include "engine/main_loop.h"

#include "engine/time.h"

#include <chrono>
#include <thread>

namespace engine {

std::int64_t RunHeadless(Engine& engine, const HeadlessRun& run) {
  using Clock = std::chrono::steady_clock;
  const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(Time::kFixedStep));
  auto next = Clock::now();
  std::int64_t frames = 0;
  while (frames < run.frames && !engine.AppFacts().quitRequested) {
    engine.Frame(Time::kFixedStep);
    frames++;
    if (run.paceToWallClock) {
      // The deadline grows from the previous deadline, not from now, so the delay of one slow
      // frame is caught up.
      next += step;
      std::this_thread::sleep_until(next);
    }
  }
  engine.NotifyQuit();
  return frames;
}

}  // namespace engine
