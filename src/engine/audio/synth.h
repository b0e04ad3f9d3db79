#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_description.h"

#include <vector>

namespace engine {

/// Makes clips from descriptions: band-limited oscillators, ADSR envelopes, filters, FM and
/// noise, summed and scaled to the wanted peak. The same description always gives the same samples.
class Synth {
 public:
  /// Sounds longer than this are cut (a guard against descriptions gone wrong).
  static constexpr double kMaxSeconds = 60.0;

  /// The clip of `sound`, named after it; none, with an error, when it has no layers or makes no sound.
  /// Up to `threads` share the work (0: one per usable core), each at least half a second of the
  /// sound; the samples do not depend on how many.
  static AudioClipPtr Render(const SoundDescription& sound, int threads = 0);
  /// The RMS of the loudest 50 ms of `samples` (interleaved `channels`), or of all when shorter.
  static double LoudestRms(const std::vector<float>& samples, int channels);
};

}  // namespace engine
