#pragma once

#include "engine/audio/audio_capture.h"
#include "engine/audio/audio_clip.h"
#include "engine/event.h"
#include "engine/ref.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

/// Sums the voices of every audio source into 48 kHz stereo float and keeps the audio clock.
///
/// Two threads meet here. The main thread gives commands (add a source, play, stop, volume);
/// they wait in an inbox until the next Render applies them all at one block boundary. Render
/// runs on the device's thread when a device pulls the mix, else on the main thread, once per
/// frame, for the frame's worth of samples. The inbox, the notices going back (voices that ended)
/// and the capture share one lock, held only to swap or append, never while mixing.
///
/// The clock counts the frames rendered: it is what a scheduled start is measured against, and
/// with a device it follows the samples the device took. Headless, with no capture of samples,
/// nobody hears the mix: the voices and the clock move on without summing a sample, so
/// sounds end and loops turn on the same frames as when mixed.
class AudioMixer {
 public:
  static constexpr int kChannels = 2;
  /// Frames over which a volume or mute change glides, so a change never clicks (5 ms).
  static constexpr int kGainRampFrames = 240;
  /// Frames over which a scheduled voice that started late fades in (it joins mid-clip).
  static constexpr int kDeclickFrames = 64;
  /// The largest block mixed in one go; longer requests are mixed in pieces.
  static constexpr int kMaxBlockFrames = 1024;
  /// The limiter passes the mix unchanged below this level and bends it smoothly above it...
  static constexpr float kLimiterKnee = 0.8f;
  /// ... towards this one, which it never passes, so the output never clips.
  static constexpr float kLimiterCeiling = 0.99f;

  AudioMixer();
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  /// The mixer the engine's audio sources play through and the device pulls. Lives for the process.
  static AudioMixer& Get();

  // --- Main thread ----------------------------------------------------------------------------

  /// A new source, silent until played; answers its id (never 0).
  std::uint32_t AddSource();
  /// Ends the source and every voice of it.
  void RemoveSource(std::uint32_t source);
  /// The source's volume (clamped to [0, 1]) and mute; a change glides over kGainRampFrames.
  void SetGain(std::uint32_t source, float volume, bool mute);
  /// Whether the source's main voice starts over when it reaches the end of its clip.
  void SetLoop(std::uint32_t source, bool loop);
  /// Plays `clip` as the source's main voice, replacing the one it had, from clock frame
  /// `startFrame` or, with none, from the next frame mixed. A start already past when the
  /// mixer sees it joins the clip where it would be by now, so chained starts stay exact.
  void Play(std::uint32_t source, AudioClipPtr clip, bool loop, std::optional<std::int64_t> startFrame);
  /// Ends the source's main voice and its one-shots.
  void Stop(std::uint32_t source);
  /// Plays `clip` once on the source, beside whatever it plays; `volumeScale` multiplies the source's volume.
  void PlayOneShot(std::uint32_t source, AudioClipPtr clip, float volumeScale);
  /// Whether the source's main voice is playing or scheduled.
  bool IsPlaying(std::uint32_t source);

  /// Headless: renders the frames due after `seconds` more of time, mixing them only when a
  /// capture keeps samples (or SetMixingUnheard is on). Does nothing while a device pulls the mix
  /// or while paused, except taking in the notices of ended voices.
  void Advance(double seconds);
  /// Headless frames are mixed even when nobody hears them, as before they were skipped; for
  /// measuring what skipping saves. Off by default.
  void SetMixingUnheard(bool on) { mixUnheard_.store(on, std::memory_order_release); }
  /// Takes in the notices of ended voices (IsPlaying does this itself).
  void Drain();
  /// A device pulls the mix from now on (true), or the engine's frames advance it (false).
  void SetDeviceDriven(bool on);

  /// Hooks Advance into the running engine's frames. The first call in a new engine forgets what
  /// the last engine left (Reset) and keeps a small object "[@AudioMixer]" across scenes, whose
  /// destruction unhooks again and whose pause hook pauses the mix.
  void HookIntoFrame();
  /// Forgets every source and voice, restarts the clock at 0 and ends the capture. While a
  /// device pulls the mix it waits (at most half a second) for the device to take the reset.
  void Reset();

  /// Starts keeping everything mixed from now on (samples and voice events; only the events
  /// when `samples` is false, and then headless frames stay unmixed), dropping an earlier
  /// capture. In a running engine it lasts until that engine is gone (the next one resets the mixer).
  void StartCapture(bool samples = true);
  /// Stops keeping; what was kept stays readable.
  void StopCapture();
  /// A copy of what was kept since StartCapture.
  AudioCapture Capture();

  // --- Any thread -----------------------------------------------------------------------------

  /// Frames mixed since the last Reset: the audio clock.
  std::int64_t ClockFrames() const { return clock_.load(std::memory_order_acquire); }
  /// The audio clock in seconds.
  double Clock() const { return static_cast<double>(ClockFrames()) / AudioClip::kSampleRate; }
  /// Mixes `frames` stereo frames into `out` (overwritten), after applying the commands given
  /// since the last call. The device's callback calls this; `out` may be null when `frames` is 0.
  void Render(float* out, int frames);
  /// Whether a device pulls the mix.
  bool DeviceDriven() const { return deviceDriven_.load(std::memory_order_acquire); }
  /// While paused the output is silence and nothing advances, the clock included.
  void SetPaused(bool paused) { paused_.store(paused, std::memory_order_release); }
  bool Paused() const { return paused_.load(std::memory_order_acquire); }

 private:
  struct Command {
    enum class Op : std::uint8_t { AddSource, RemoveSource, Gain, Loop, Play, Stop, OneShot, Reset };
    Op op = Op::AddSource;
    std::uint32_t source = 0;
    std::uint64_t voice = 0;
    AudioClipPtr clip;
    float value = 0.0f;
    bool flag = false;
    std::optional<std::int64_t> frame;
  };
  // A voice that ended, going back to the main thread with its clip, so no clip is freed on the
  // device's thread.
  struct Notice {
    std::uint32_t source = 0;
    std::uint64_t voice = 0;
    AudioClipPtr clip;
  };
  struct RenderSource {
    float gain = 1.0f;  // at the start of the next block
    float target = 1.0f;
    float step = 0.0f;  // per frame while rampLeft > 0
    int rampLeft = 0;
  };
  struct Voice {
    std::uint64_t id = 0;
    std::uint32_t source = 0;
    RenderSource* owner = nullptr;
    AudioClipPtr clip;
    std::optional<std::int64_t> startFrame;
    std::int64_t position = 0;  // next clip frame
    float scale = 1.0f;
    int declickLeft = 0;
    bool started = false;
    bool loop = false;
    bool oneShot = false;
  };
  struct MainSource {
    std::uint64_t mainVoice = 0;
    bool playing = false;
  };

  void Push(Command command);
  // Render side.
  void Apply(Command& command);
  void EndVoice(std::size_t index, std::int64_t frame);
  // Applies the commands and renders `frames` into `out`; when nobody hears them (`heard`
  // false) and no capture keeps samples, moves everything on as far without summing a sample.
  void RenderBlocks(float* out, int frames, bool heard);
  void MixBlock(float* out, int frames);
  // Mixes what voice `v` plays of a block of `frames` starting at clock frame `blockStart` (only
  // moves it on when `mixing` is false); answers whether it ended, and then at which frame in voiceEnd_.
  bool MixVoice(Voice& v, std::int64_t blockStart, int frames, bool mixing);

  // Main side (main thread only).
  std::unordered_map<std::uint32_t, MainSource> main_;
  std::uint32_t nextSource_ = 1;
  std::uint64_t nextVoice_ = 1;
  double headlessTime_ = 0.0;
  std::int64_t headlessFrames_ = 0;
  std::vector<float> scratch_;
  std::vector<Notice> drained_;
  Ref<Component> driver_;
  EventToken frameToken_;

  // Shared, under lock_.
  std::mutex lock_;
  std::vector<Command> inbox_;
  std::vector<Notice> notices_;
  bool capturing_ = false;
  bool captureSamples_ = false;
  AudioCapture capture_;

  // Render side (whichever thread renders; one at a time).
  std::unordered_map<std::uint32_t, RenderSource> sources_;
  std::vector<Voice> voices_;
  std::vector<Command> applying_;
  std::vector<Notice> ended_;
  std::vector<AudioVoiceEvent> events_;
  std::vector<float> mix_;
  std::int64_t voiceEnd_ = 0;
  bool renderCapturing_ = false;

  std::atomic<std::int64_t> clock_{0};
  std::atomic<bool> deviceDriven_{false};
  std::atomic<bool> paused_{false};
  std::atomic<bool> mixUnheard_{false};
  // Resets asked for (main thread) and the last one the render side applied, which a Reset
  // waits for while a device renders.
  std::uint64_t resetsAsked_ = 0;
  std::atomic<std::uint64_t> resetsDone_{0};

  friend class AudioMixerDriver;
};

}  // namespace engine
