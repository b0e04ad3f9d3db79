#pragma once

#include <cstdint>

namespace engine {

/// The audio clock: the audio mixed so far (with a device: handed to the device). It starts at
/// 0 with each engine and stands still while the application is paused. Main thread only.
class AudioClock {
 public:
  /// Seconds on the audio clock; AudioSource::PlayScheduled measures against it.
  static double Now();
  /// Frames on the audio clock, AudioClip::kSampleRate per second.
  static std::int64_t Frames();
};

}  // namespace engine
