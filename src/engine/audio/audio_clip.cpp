/*
 * Checks the sample data before building a clip, so the constructor can divide by the channel
 * count and scan for the peak unguarded.
 */
#include "engine/audio/audio_clip.h"

#include "engine/log.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioClipPtr AudioClip::Create(std::string name, int channels, std::vector<float> samples) {
  if (channels != 1 && channels != 2) {
    Log::Error("AudioClip \"" + name + "\": " + std::to_string(channels) + " channels; only 1 or 2 are played");
    return nullptr;
  }
  // The channel check above must come first, or a count of 0 would divide by zero here.
  if (samples.size() % static_cast<std::size_t>(channels) != 0) {
    Log::Error("AudioClip \"" + name + "\": " + std::to_string(samples.size()) +
               " samples are not whole stereo frames");
    return nullptr;
  }
  for (float s : samples) {
    if (!std::isfinite(s)) {
      Log::Error("AudioClip \"" + name + "\": a sample is not a finite number");
      return nullptr;
    }
  }
  return std::make_shared<const AudioClip>(Key{}, std::move(name), channels, std::move(samples));
}

// Members initialise in declaration order, so frames_ must stay declared before samples_, whose
// initialiser moves the vector away. An empty clip keeps a peak of 0.
AudioClip::AudioClip(Key, std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels),
      frames_(static_cast<std::int64_t>(samples.size()) / channels),
      samples_(std::move(samples)) {
  for (float s : samples_) peak_ = std::max(peak_, std::abs(s));
}

}  // namespace engine
