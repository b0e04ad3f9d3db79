#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace tween {

class Tween;

/// Plays the tweens that are not inside a sequence. The engine drives it: on the first tween of
/// an engine run it hooks a kept "[Tweens]" object into the engine's frame begin, which updates
/// every tween once per frame with that frame's scaled and unscaled delta. When that object goes
/// (the engine ends), the tweens of that run are dropped without their callbacks. Main thread only.
class Manager {
 public:
  /// Makes `tween` play on its own from the next update; ignored when it is nested or killed.
  static void Add(std::shared_ptr<Tween> tween);
  /// One update: moves every playing tween by its delta; tweens added during it wait for the
  /// next one. The engine calls this; tests without an engine may too.
  static void Update(float scaledDelta, float unscaledDelta);
  /// Kills the tweens named `id`; answers how many.
  static int Kill(std::string_view id, bool complete = false);
  static void KillAll(bool complete = false);
  /// Tweens held (playing, paused or waiting for their first update).
  static std::size_t Count();
  /// Tweens held whose id is `id`.
  static std::size_t Count(std::string_view id);
};

}  // namespace tween
