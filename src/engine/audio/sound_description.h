#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// The oscillators a synthesised layer can use.
enum class SynthWave { Sine, Triangle, Square, Saw, Noise };
/// The filter a layer passes through.
enum class SynthFilterKind { None, LowPass, HighPass, BandPass };

/// Attack, decay and release in seconds, sustain as a level in [0, 1]. The synthesiser never
/// goes below 2 ms of attack or 5 ms of release, so no note starts or ends with a click.
struct SynthEnvelope {
  double attack = 0.005;
  double decay = 0.1;
  float sustain = 1.0f;
  double release = 0.05;
};

/// A state-variable filter whose cutoff may sweep exponentially to `cutoffEnd` over `sweep` s.
struct SynthFilter {
  SynthFilterKind kind = SynthFilterKind::None;
  float cutoff = 1000.0f;
  float cutoffEnd = 0.0f;  // 0: no sweep
  double sweep = 0.0;
  float q = 0.707f;
};

/// One note of a sound: an oscillator with its pitch, envelope, filter and place in time.
struct SynthLayer {
  SynthWave wave = SynthWave::Sine;
  double at = 0.0;       // start, seconds into the sound
  double length = 0.1;   // seconds the note is held before its release
  float freq = 440.0f;   // Hz
  float freqEnd = 0.0f;  // 0: no glide; else Hz reached exponentially after `glide` s
  double glide = 0.0;
  float duty = 0.5f;  // square waves: the share of each period spent high
  float gain = 1.0f;
  float pan = 0.0f;  // stereo sounds: -1 left ... 1 right
  SynthEnvelope envelope;
  SynthFilter filter;
  float vibratoRate = 0.0f;   // Hz
  float vibratoDepth = 0.0f;  // semitones
  double vibratoDelay = 0.0;  // seconds before the vibrato fades in
  float detune = 0.0f;        // cents of a second oscillator beside the first; 0: none
  float fmRatio = 0.0f;       // sine modulator at freq * ratio; 0: no FM
  float fmIndex = 0.0f;
  double fmDecay = 0.0;    // seconds for the index to fall to 1/e; 0: steady
  std::uint64_t seed = 1;  // noise layers: the noise is the same every time
};

/// Everything needed to make one clip.
struct SoundDescription {
  std::string name;
  int channels = 1;
  /// The largest sample the clip may have.
  float peak = 0.5f;
  /// 0: the clip is scaled to reach `peak`. Else the level (dBFS, negative) its loudest 50 ms
  /// should have, as RMS; `peak` still caps it. Levels, unlike peaks, compare as the ear does.
  float loudness = 0.0f;
  /// 0: a one-shot, trimmed after its last sound. Else a loop this many seconds long, whose
  /// notes ringing past the end carry on at its start, so it loops without a seam.
  double loopLength = 0.0;
  std::vector<SynthLayer> layers;
};

}  // namespace engine
