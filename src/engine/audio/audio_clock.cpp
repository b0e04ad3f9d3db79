#include "engine/audio/audio_clock.h"

#include "engine/audio/audio_mixer.h"
#include "engine/engine.h"

namespace engine {

namespace {

AudioMixer& Mixer() {
  AudioMixer& mixer = AudioMixer::Get();
  // Reading the clock in a new engine binds the mixer to it first, so no stale time is read.
  if (Engine::Exists() && Engine::IsMainThread()) mixer.HookIntoFrame();
  return mixer;
}

}  // namespace

double AudioClock::Now() { return Mixer().Clock(); }

std::int64_t AudioClock::Frames() { return Mixer().ClockFrames(); }

}  // namespace engine
