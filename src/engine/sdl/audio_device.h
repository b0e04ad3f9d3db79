#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// The sound card, through SDL2: 48 kHz stereo float, pulling the mix from AudioMixer::Get() on
/// SDL's audio thread. While it is open the audio clock follows the samples it takes; without
/// it the engine's frames advance the mixer and the game runs silent. Open and close it on the
/// main thread.
class AudioDevice {
 public:
  /// Frames the device asks for at a time (about 21 ms): short enough for a tap to sound at once.
  static constexpr int kBufferFrames = 1024;

  AudioDevice() = default;
  /// Closes the device if open.
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// Opens the default output and starts pulling the mix. False, with one warning saying the
  /// game runs silent, when there is no device; calling again after a failure warns no more.
  bool Open();
  /// Stops pulling and closes; the engine's frames advance the mixer again.
  void Close();
  bool IsOpen() const { return device_ != 0; }
  /// The name of the output in use, or empty.
  const std::string& DeviceName() const { return name_; }

 private:
  std::uint32_t device_ = 0;
  bool subsystem_ = false;
  bool warned_ = false;
  std::string name_;
};

}  // namespace engine
