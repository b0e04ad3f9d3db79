/*
 * Answers queries on a finished capture by turning absolute clock frames into indexes of the
 * interleaved stereo samples, where frame i holds samples 2i and 2i + 1.
 */
#include "engine/audio/audio_capture.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AudioCapture::At(std::int64_t frame, int channel) const {
  const std::int64_t i = frame - firstFrame;
  if (i < 0 || i >= Frames() || channel < 0 || channel > 1) return 0.0f;
  return samples[static_cast<std::size_t>(i * 2 + channel)];
}

// With firstFrame 100, asking for [90, 103) clamps to frames 0 to 3 and scans samples 0 to 5. An
// empty, reversed or wholly outside range gives 0.
float AudioCapture::Peak(std::int64_t from, std::int64_t to) const {
  const std::int64_t begin = std::max<std::int64_t>(from - firstFrame, 0);
  const std::int64_t end = std::min<std::int64_t>(to - firstFrame, Frames());
  float peak = 0.0f;
  for (std::int64_t i = begin * 2; i < end * 2; i++)
    peak = std::max(peak, std::abs(samples[static_cast<std::size_t>(i)]));
  return peak;
}

std::optional<std::int64_t> AudioCapture::FirstAbove(float threshold, std::int64_t from) const {
  // INT64_MIN is tested before subtracting, because taking a positive firstFrame from it would
  // overflow.
  const std::int64_t begin = std::max<std::int64_t>(from == INT64_MIN ? 0 : from - firstFrame, 0);
  for (std::int64_t i = begin; i < Frames(); i++) {
    const auto k = static_cast<std::size_t>(i * 2);
    if (std::abs(samples[k]) > threshold || std::abs(samples[k + 1]) > threshold) return firstFrame + i;
  }
  return std::nullopt;
}

std::vector<AudioVoiceEvent> AudioCapture::Events(AudioVoiceEvent::Kind kind, const std::string& clip) const {
  std::vector<AudioVoiceEvent> out;
  for (const AudioVoiceEvent& e : events) {
    if (e.kind == kind && (clip.empty() || e.clip == clip)) out.push_back(e);
  }
  return out;
}

}  // namespace engine
