#include "engine/sdl/audio_device.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/log.h"

#include <SDL2/SDL.h>

#include <utility>

namespace engine {
namespace {

void Pull(void* /*userdata*/, Uint8* stream, int bytes) {
  const int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
  AudioMixer::Get().Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

AudioDevice::~AudioDevice() { Close(); }

AudioDevice::Opened AudioDevice::OpenPaused() {
  Opened opened;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    opened.error = SDL_GetError();
    return opened;
  }
  SDL_AudioSpec want{};
  want.freq = AudioClip::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = AudioMixer::kChannels;
  want.samples = kBufferFrames;
  want.callback = Pull;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants, so the mixer stays at 48 kHz.
  opened.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (opened.device == 0) {
    opened.error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return opened;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  opened.driver = driver ? driver : "";
  opened.rate = have.freq;
  opened.channels = have.channels;
  opened.samples = have.samples;
  return opened;
}

bool AudioDevice::Finish(const Opened& opened) {
  if (opened.device == 0) {
    if (!warned_) Log::Warning("Audio: no output device (" + opened.error + "); the game runs silent");
    warned_ = true;
    return false;
  }
  device_ = opened.device;
  name_ = opened.driver;
  // The mixer stops advancing with the frames before the callback can run.
  AudioMixer::Get().SetDeviceDriven(true);
  SDL_PauseAudioDevice(device_, 0);
  Log::Info("Audio: output open (" + name_ + ", " + std::to_string(opened.rate) + " Hz, " +
            std::to_string(opened.channels) + " channels, " + std::to_string(opened.samples) + " frames a buffer)");
  return true;
}

AudioDevice::Opened AudioDevice::JoinOpener() {
  SDL_WaitThread(opener_, nullptr);
  opener_ = nullptr;
  return std::move(opened_);
}

bool AudioDevice::Open() {
  if (device_ != 0) return true;
  if (opener_ != nullptr) return Finish(JoinOpener());
  return Finish(OpenPaused());
}

void AudioDevice::StartOpening() {
  if (device_ != 0 || opener_ != nullptr) return;
  openerDone_.store(false);
  auto run = [](void* data) {
    auto* self = static_cast<AudioDevice*>(data);
    self->opened_ = OpenPaused();
    self->openerDone_.store(true, std::memory_order_release);
    return 0;
  };
  opener_ = SDL_CreateThread(run, "audio opener", this);
  if (opener_ == nullptr) Finish(OpenPaused());
}

bool AudioDevice::FinishOpening() {
  if (opener_ != nullptr && openerDone_.load(std::memory_order_acquire)) return Finish(JoinOpener());
  return device_ != 0;
}

void AudioDevice::Close() {
  if (opener_ != nullptr) {
    // Opened while nobody waited: closed at once, never pulling.
    const Opened opened = JoinOpener();
    if (opened.device != 0) {
      SDL_CloseAudioDevice(opened.device);
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  if (device_ != 0) {
    // SDL_CloseAudioDevice waits for a callback in progress, so the mixer is ours again after it.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    AudioMixer::Get().SetDeviceDriven(false);
    // An open device holds the audio subsystem; a failed opening has released it already.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  name_.clear();
}

}  // namespace engine
