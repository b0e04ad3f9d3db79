#pragma once

#include <cstdint>

namespace engine {

/// Frame times. Headless runs step a fixed 1/60 s and keep a virtual real-time clock, so a run
/// repeats exactly from its seed and inputs; the window steps by the wall clock.
class Time {
 public:
  static constexpr double kFixedStep = 1.0 / 60.0;

  /// Scaled seconds of this frame (unscaled × time scale).
  static float DeltaTime();
  static float UnscaledDeltaTime();
  /// Scaled seconds since start.
  static double Elapsed();
  /// Unscaled seconds of all frames since start.
  static double UnscaledElapsed();
  /// Real seconds since start; also moves while the application is in the background.
  static double RealtimeSinceStartup();
  static float TimeScale();
  /// Negative scales count as 0.
  static void SetTimeScale(float scale);
  /// Frames run so far; 1 during the first frame.
  static std::int64_t FrameCount();
};

struct TimeState {
  double delta = 0.0;
  double unscaledDelta = 0.0;
  double elapsed = 0.0;
  double unscaledElapsed = 0.0;
  double realtime = 0.0;
  float timeScale = 1.0f;
  std::int64_t frameCount = 0;
};

}  // namespace engine
