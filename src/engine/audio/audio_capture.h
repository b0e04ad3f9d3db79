#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// One voice beginning or ending in the mix, for tests to tell what sounded and when.
struct AudioVoiceEvent {
  enum class Kind { Start, End };
  Kind kind = Kind::Start;
  /// The mixer's id of the source the voice belongs to.
  std::uint32_t source = 0;
  /// The clip's name.
  std::string clip;
  /// The mix frame (on the audio clock) of the voice's first sample, or of its end.
  std::int64_t frame = 0;
  /// For a start: the clip frame played at `frame` (0 unless a scheduled start came late).
  std::int64_t clipOffset = 0;
  /// Started by PlayOneShot rather than Play or PlayScheduled.
  bool oneShot = false;
};

/// What the mixer produced while capturing: the stereo output and the voice events.
/// Frames are absolute on the audio clock; samples start at `firstFrame`.
struct AudioCapture {
  std::int64_t firstFrame = 0;
  /// Interleaved stereo output, after the limiter.
  std::vector<float> samples;
  std::vector<AudioVoiceEvent> events;

  /// Frames captured.
  std::int64_t Frames() const { return static_cast<std::int64_t>(samples.size() / 2); }
  /// The output at clock frame `frame`, channel 0 (left) or 1 (right); 0 outside the capture.
  float At(std::int64_t frame, int channel = 0) const;
  /// The largest absolute sample in clock frames [from, to) (clamped to the capture).
  float Peak(std::int64_t from, std::int64_t to) const;
  /// The largest absolute sample of the whole capture.
  float Peak() const { return Peak(firstFrame, firstFrame + Frames()); }
  /// The first clock frame at or after `from` whose output exceeds `threshold` in either channel.
  std::optional<std::int64_t> FirstAbove(float threshold, std::int64_t from = INT64_MIN) const;
  /// The events of kind `kind`, optionally only those of clip `clip`.
  std::vector<AudioVoiceEvent> Events(AudioVoiceEvent::Kind kind, const std::string& clip = "") const;
};

}  // namespace engine
