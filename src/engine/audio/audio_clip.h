#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
/// Clips are immutable once made and shared by whoever plays them (the mixer thread included).
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// A sound in memory: 32-bit float PCM at 48 kHz, mono or interleaved stereo.
class AudioClip {
 public:
  /// The one rate of every clip, the mixer and the device.
  static constexpr int kSampleRate = 48000;

  /// A clip of `samples` (interleaved when `channels` is 2). None, with an error naming the clip,
  /// for a channel count other than 1 or 2, a sample count that is not whole frames, or a sample
  /// that is not finite.
  static AudioClipPtr Create(std::string name, int channels, std::vector<float> samples);

  /// The name the clip was made under (its sound name for synthesised clips).
  const std::string& Name() const { return name_; }
  /// 1 (mono) or 2 (stereo, left first).
  int Channels() const { return channels_; }
  /// Sample frames (one sample per channel each).
  std::int64_t Frames() const { return frames_; }
  /// Length in seconds: Frames() / kSampleRate.
  double Length() const { return static_cast<double>(frames_) / kSampleRate; }
  /// The interleaved samples; Frames() * Channels() of them.
  const std::vector<float>& Samples() const { return samples_; }
  /// The largest absolute sample.
  float Peak() const { return peak_; }

  /// Use Create; public only for make_shared.
  struct Key {
   private:
    friend class AudioClip;
    Key() = default;
  };
  AudioClip(Key, std::string name, int channels, std::vector<float> samples);

 private:
  std::string name_;
  int channels_;
  std::int64_t frames_;
  std::vector<float> samples_;
  float peak_ = 0.0f;
};

}  // namespace engine
