#include "engine/sdl/audio_device.h"

#include <SDL2/SDL.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/log.h"

namespace engine {
namespace {

void Pull(void* /*userdata*/, Uint8* stream, int bytes) {
  const int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
  AudioMixer::Get().Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open() {
  if (device_ != 0) return true;
  auto fail = [this](const std::string& why) {
    if (!warned_) Log::Warning("Audio: no output device (" + why + "); the game runs silent");
    warned_ = true;
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return false;
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(SDL_GetError());
  subsystem_ = true;

  SDL_AudioSpec want{};
  want.freq = AudioClip::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = AudioMixer::kChannels;
  want.samples = kBufferFrames;
  want.callback = Pull;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants, so the mixer stays at 48 kHz.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) return fail(SDL_GetError());
  device_ = id;
  const char* driver = SDL_GetCurrentAudioDriver();
  name_ = driver ? driver : "";

  // The mixer stops advancing with the frames before the callback can run.
  AudioMixer::Get().SetDeviceDriven(true);
  SDL_PauseAudioDevice(device_, 0);
  Log::Info("Audio: output open (" + name_ + ", " + std::to_string(have.freq) + " Hz, " +
            std::to_string(have.channels) + " channels, " + std::to_string(have.samples) + " frames a buffer)");
  return true;
}

void AudioDevice::Close() {
  if (device_ != 0) {
    // SDL_CloseAudioDevice waits for a callback in progress, so the mixer is ours again after it.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    AudioMixer::Get().SetDeviceDriven(false);
  }
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
  name_.clear();
}

}  // namespace engine
