#pragma once

#include <atomic>
#include <cstdint>
#include <string>

struct SDL_Thread;

namespace engine {

/// The sound card, through SDL2: 48 kHz stereo float, pulling the mix from AudioMixer::Get() on
/// SDL's audio thread. While it is open the audio clock follows the samples it takes; without
/// it the engine's frames advance the mixer and the game runs silent. Open, finish opening
/// and close it on the main thread.
class AudioDevice {
 public:
  /// Frames the device asks for at a time (about 21 ms): short enough for a tap to sound at once.
  static constexpr int kBufferFrames = 1024;

  AudioDevice() = default;
  /// Closes the device if open (waiting for an opening under way).
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// Opens the default output and starts pulling the mix. False, with one warning saying the
  /// game runs silent, when there is no device; calling again after a failure warns no more.
  bool Open();
  /// Starts opening the output on a thread of its own: finding a device can take a tenth of a
  /// second, which the frames need not wait for. Nothing when open or opening already.
  void StartOpening();
  /// Once an opening started by StartOpening is done, starts pulling the mix (or warns, as Open
  /// does). Never waits; call it on the main thread each frame. True while open.
  bool FinishOpening();
  /// Stops pulling and closes; the engine's frames advance the mixer again.
  void Close();
  bool IsOpen() const { return device_ != 0; }
  /// The name of the output in use, or empty.
  const std::string& DeviceName() const { return name_; }

 private:
  struct Opened {
    std::uint32_t device = 0;
    std::string error;
    std::string driver;
    int rate = 0;
    int channels = 0;
    int samples = 0;
  };
  // Initialises SDL's audio and opens the device, paused; any thread.
  static Opened OpenPaused();
  bool Finish(const Opened& opened);

  // Waits for the opener thread and answers what it opened.
  Opened JoinOpener();

  // An SDL thread, which frees SDL's per-thread state when it ends.
  SDL_Thread* opener_ = nullptr;
  std::atomic<bool> openerDone_ = false;
  Opened opened_;
  std::uint32_t device_ = 0;
  bool warned_ = false;
  std::string name_;
};

}  // namespace engine
