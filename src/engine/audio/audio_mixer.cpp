#include "engine/audio/audio_mixer.h"

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_object.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace engine {

/// Ties the mixer to one engine: its lifetime tells a new engine from the last one, and the
/// application's pause pauses the mix.
class AudioMixerDriver : public Component {
 public:
  explicit AudioMixerDriver(AudioMixer* mixer) : mixer_(mixer) {}

 protected:
  void OnApplicationPause(bool paused) override { mixer_->SetPaused(paused); }
  void OnDestroy() override {
    if (mixer_->frameToken_) Engine::Get().OnFrameBegin().Remove(mixer_->frameToken_);
    mixer_->frameToken_ = {};
  }

 private:
  AudioMixer* mixer_;
};

namespace {

float Limit(float x) {
  constexpr float kKnee = AudioMixer::kLimiterKnee;
  constexpr float kRoom = AudioMixer::kLimiterCeiling - kKnee;
  const float a = std::abs(x);
  if (a <= kKnee) return x;
  // tanh keeps the slope at 1 where the knee starts and flattens out at the ceiling.
  return std::copysign(kKnee + kRoom * std::tanh((a - kKnee) / kRoom), x);
}

// Adds `frames` frames of `data` (mono or stereo) times `gain` into the stereo `mix`.
void MixRun(const float* data, int channels, int frames, float* mix, float gain) {
  if (channels == 1) {
    for (int i = 0; i < frames; i++) {
      const float s = data[i] * gain;
      mix[2 * i] += s;
      mix[2 * i + 1] += s;
    }
  } else {
    for (int i = 0; i < 2 * frames; i++) mix[i] += data[i] * gain;
  }
}

}  // namespace

AudioMixer::AudioMixer() {
  voices_.reserve(64);
  inbox_.reserve(64);
  applying_.reserve(64);
  notices_.reserve(64);
  ended_.reserve(64);
  mix_.assign(static_cast<std::size_t>(kMaxBlockFrames) * kChannels, 0.0f);
  scratch_.assign(static_cast<std::size_t>(kMaxBlockFrames) * kChannels, 0.0f);
}

AudioMixer::~AudioMixer() = default;

AudioMixer& AudioMixer::Get() {
  // Never destroyed: a device callback may still run while statics go away at exit.
  static AudioMixer* mixer = new AudioMixer();
  return *mixer;
}

// --- Main thread --------------------------------------------------------------------------------

void AudioMixer::Push(Command command) {
  std::lock_guard guard(lock_);
  inbox_.push_back(std::move(command));
}

std::uint32_t AudioMixer::AddSource() {
  const std::uint32_t id = nextSource_++;
  main_[id] = MainSource{};
  Command c;
  c.op = Command::Op::AddSource;
  c.source = id;
  Push(std::move(c));
  return id;
}

void AudioMixer::RemoveSource(std::uint32_t source) {
  main_.erase(source);
  Command c;
  c.op = Command::Op::RemoveSource;
  c.source = source;
  Push(std::move(c));
}

void AudioMixer::SetGain(std::uint32_t source, float volume, bool mute) {
  Command c;
  c.op = Command::Op::Gain;
  c.source = source;
  c.value = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  c.flag = mute;
  Push(std::move(c));
}

void AudioMixer::SetLoop(std::uint32_t source, bool loop) {
  Command c;
  c.op = Command::Op::Loop;
  c.source = source;
  c.flag = loop;
  Push(std::move(c));
}

void AudioMixer::Play(std::uint32_t source, AudioClipPtr clip, bool loop, std::optional<std::int64_t> startFrame) {
  if (!clip) {
    Stop(source);
    return;
  }
  auto it = main_.find(source);
  if (it == main_.end()) return;
  it->second = MainSource{nextVoice_++, true};
  Command c;
  c.op = Command::Op::Play;
  c.source = source;
  c.voice = it->second.mainVoice;
  c.clip = std::move(clip);
  c.flag = loop;
  c.frame = startFrame;
  Push(std::move(c));
}

void AudioMixer::Stop(std::uint32_t source) {
  auto it = main_.find(source);
  if (it == main_.end()) return;
  it->second = MainSource{};
  Command c;
  c.op = Command::Op::Stop;
  c.source = source;
  Push(std::move(c));
}

void AudioMixer::PlayOneShot(std::uint32_t source, AudioClipPtr clip, float volumeScale) {
  if (!clip || !main_.contains(source)) return;
  Command c;
  c.op = Command::Op::OneShot;
  c.source = source;
  c.voice = nextVoice_++;
  c.clip = std::move(clip);
  c.value = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
  Push(std::move(c));
}

bool AudioMixer::IsPlaying(std::uint32_t source) {
  Drain();
  auto it = main_.find(source);
  return it != main_.end() && it->second.playing;
}

void AudioMixer::Drain() {
  {
    std::lock_guard guard(lock_);
    drained_.swap(notices_);
  }
  for (const Notice& n : drained_) {
    auto it = main_.find(n.source);
    if (it != main_.end() && n.voice != 0 && it->second.mainVoice == n.voice) it->second.playing = false;
  }
  // The clips that ended are let go here, on the main thread.
  drained_.clear();
}

void AudioMixer::Advance(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0 || DeviceDriven() || Paused()) {
    Drain();
    return;
  }
  // Counting time rather than adding frames per call keeps the clock exact over odd deltas.
  headlessTime_ += seconds;
  const auto target = static_cast<std::int64_t>(std::floor(headlessTime_ * AudioClip::kSampleRate + 1e-6));
  std::int64_t due = target - headlessFrames_;
  headlessFrames_ = target;
  // No device hears these frames: unless a capture keeps them, they are not mixed at all.
  while (due > 0) {
    const int n = static_cast<int>(std::min<std::int64_t>(due, kMaxBlockFrames));
    RenderBlocks(scratch_.data(), n, false);
    due -= n;
  }
  Drain();
}

void AudioMixer::SetDeviceDriven(bool on) {
  deviceDriven_.store(on, std::memory_order_release);
  if (!on) {
    // The frames carry on from wherever the device left the clock.
    headlessFrames_ = ClockFrames();
    headlessTime_ = static_cast<double>(headlessFrames_) / AudioClip::kSampleRate;
  }
}

void AudioMixer::HookIntoFrame() {
  if (driver_ || !Engine::Exists()) return;
  // A new engine: whatever the last one left is gone with it.
  frameToken_ = {};
  Reset();
  SceneObject* object = CreateObject("[@AudioMixer]");
  KeepAcrossScenes(object);
  driver_ = object->AddComponent<AudioMixerDriver>(this);
  frameToken_ = Engine::Get().OnFrameBegin().Add([this](double delta) { Advance(delta); });
}

void AudioMixer::Reset() {
  main_.clear();
  headlessTime_ = 0.0;
  headlessFrames_ = 0;
  paused_.store(false, std::memory_order_release);
  {
    std::lock_guard guard(lock_);
    // A capture belongs to the engine it was started in; the next one starts none of its own.
    capturing_ = false;
    capture_ = AudioCapture{};
    Command c;
    c.op = Command::Op::Reset;
    c.voice = ++resetsAsked_;  // its number, which the render side echoes in resetsDone_
    inbox_.push_back(std::move(c));
  }
  if (!DeviceDriven()) {
    // Without a device nobody else renders, so the reset can take effect now.
    Render(nullptr, 0);
  } else {
    // The device takes it with its next buffer. Until then the clock still reads the old time,
    // and a start scheduled against that would wait for as long again.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (resetsDone_.load(std::memory_order_acquire) < resetsAsked_ && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (resetsDone_.load(std::memory_order_acquire) < resetsAsked_) {
      Log::Warning("Audio: the output did not take the mixer's reset in time; scheduled sounds may start late");
    }
  }
  Drain();
}

void AudioMixer::StartCapture(bool samples) {
  // Binding to the running engine first, so the reset of a new engine cannot end this capture.
  if (this == &Get() && Engine::Exists() && Engine::IsMainThread()) HookIntoFrame();
  std::lock_guard guard(lock_);
  capturing_ = true;
  captureSamples_ = samples;
  capture_ = AudioCapture{};
  capture_.firstFrame = ClockFrames();
}

void AudioMixer::StopCapture() {
  std::lock_guard guard(lock_);
  capturing_ = false;
}

AudioCapture AudioMixer::Capture() {
  std::lock_guard guard(lock_);
  return capture_;
}

// --- Render side --------------------------------------------------------------------------------

void AudioMixer::Render(float* out, int frames) { RenderBlocks(out, frames, true); }

void AudioMixer::RenderBlocks(float* out, int frames, bool heard) {
  bool keepSamples = false;
  {
    std::lock_guard guard(lock_);
    applying_.swap(inbox_);
    renderCapturing_ = capturing_;
    keepSamples = capturing_ && captureSamples_;
  }
  for (Command& c : applying_) Apply(c);
  applying_.clear();

  const bool mixing = heard || keepSamples || mixUnheard_.load(std::memory_order_acquire);
  const std::int64_t firstFrame = ClockFrames();
  const bool paused = Paused();
  for (int done = 0; done < frames;) {
    const int n = std::min(frames - done, kMaxBlockFrames);
    if (paused) {
      if (mixing) std::fill(out + 2 * done, out + 2 * (done + n), 0.0f);
    } else {
      MixBlock(mixing ? out + 2 * done : nullptr, n);
    }
    done += n;
  }

  std::lock_guard guard(lock_);
  for (Notice& n : ended_) notices_.push_back(std::move(n));
  ended_.clear();
  if (capturing_ && renderCapturing_) {
    if (keepSamples && captureSamples_) {
      if (capture_.samples.empty()) capture_.firstFrame = firstFrame;
      if (!paused && frames > 0) capture_.samples.insert(capture_.samples.end(), out, out + 2 * frames);
    }
    for (AudioVoiceEvent& e : events_) capture_.events.push_back(std::move(e));
  }
  events_.clear();
}

void AudioMixer::Apply(Command& c) {
  using Op = Command::Op;
  const std::int64_t now = ClockFrames();
  switch (c.op) {
    case Op::AddSource:
      sources_[c.source] = RenderSource{};
      break;
    case Op::RemoveSource:
    case Op::Stop:
      for (std::size_t i = voices_.size(); i-- > 0;) {
        if (voices_[i].source == c.source) EndVoice(i, now);
      }
      if (c.op == Op::RemoveSource) sources_.erase(c.source);
      break;
    case Op::Gain: {
      auto it = sources_.find(c.source);
      if (it == sources_.end()) break;
      RenderSource& s = it->second;
      s.target = c.flag ? 0.0f : c.value;
      const bool sounding = std::any_of(voices_.begin(), voices_.end(),
                                        [&c](const Voice& v) { return v.source == c.source && v.started; });
      if (!sounding || s.target == s.gain) {
        // Nothing is heard yet, so there is nothing to glide from.
        s.gain = s.target;
        s.rampLeft = 0;
      } else {
        s.step = (s.target - s.gain) / kGainRampFrames;
        s.rampLeft = kGainRampFrames;
      }
      break;
    }
    case Op::Loop:
      for (Voice& v : voices_) {
        if (v.source == c.source && !v.oneShot) v.loop = c.flag;
      }
      break;
    case Op::Play:
    case Op::OneShot: {
      auto it = sources_.find(c.source);
      if (it == sources_.end()) {
        ended_.push_back(Notice{c.source, c.voice, std::move(c.clip)});
        break;
      }
      if (c.op == Op::Play) {
        for (std::size_t i = voices_.size(); i-- > 0;) {
          if (voices_[i].source == c.source && !voices_[i].oneShot) EndVoice(i, now);
        }
      }
      Voice v;
      v.id = c.voice;
      v.source = c.source;
      v.owner = &it->second;
      v.clip = std::move(c.clip);
      v.startFrame = c.op == Op::Play ? c.frame : std::nullopt;
      v.loop = c.op == Op::Play && c.flag;
      v.oneShot = c.op == Op::OneShot;
      v.scale = c.op == Op::OneShot ? c.value : 1.0f;
      voices_.push_back(std::move(v));
      break;
    }
    case Op::Reset:
      for (std::size_t i = voices_.size(); i-- > 0;) EndVoice(i, now);
      sources_.clear();
      events_.clear();
      clock_.store(0, std::memory_order_release);
      resetsDone_.store(c.voice, std::memory_order_release);
      break;
  }
}

void AudioMixer::EndVoice(std::size_t index, std::int64_t frame) {
  Voice& v = voices_[index];
  if (v.started && renderCapturing_) {
    events_.push_back({AudioVoiceEvent::Kind::End, v.source, v.clip->Name(), frame, 0, v.oneShot});
  }
  ended_.push_back(Notice{v.source, v.id, std::move(v.clip)});
  if (index + 1 != voices_.size()) voices_[index] = std::move(voices_.back());
  voices_.pop_back();
}

void AudioMixer::MixBlock(float* out, int frames) {
  const std::int64_t blockStart = ClockFrames();
  const bool mix = out != nullptr;
  if (mix) std::fill(mix_.begin(), mix_.begin() + 2 * frames, 0.0f);
  for (std::size_t i = 0; i < voices_.size();) {
    if (MixVoice(voices_[i], blockStart, frames, mix)) {
      EndVoice(i, voiceEnd_);
    } else {
      i++;
    }
  }
  for (auto& [id, s] : sources_) {
    if (s.rampLeft == 0) continue;
    const int k = std::min(frames, s.rampLeft);
    s.gain += s.step * static_cast<float>(k);
    s.rampLeft -= k;
    if (s.rampLeft == 0) s.gain = s.target;
  }
  if (mix) {
    for (int i = 0; i < 2 * frames; i++) out[i] = Limit(mix_[i]);
  }
  clock_.store(blockStart + frames, std::memory_order_release);
}

bool AudioMixer::MixVoice(Voice& v, std::int64_t blockStart, int frames, bool mixing) {
  const AudioClip& clip = *v.clip;
  const std::int64_t length = clip.Frames();
  if (length == 0) {
    voiceEnd_ = blockStart;
    return true;
  }
  int offset = 0;
  if (!v.started) {
    if (v.startFrame) {
      const std::int64_t start = *v.startFrame;
      if (start >= blockStart + frames) return false;
      if (start >= blockStart) {
        offset = static_cast<int>(start - blockStart);
      } else {
        // Late (the device ran ahead of the command): join where the clip would be by now.
        v.position = blockStart - start;
        if (v.position >= length) {
          if (!v.loop) {
            voiceEnd_ = blockStart;
            return true;
          }
          v.position %= length;
        }
        v.declickLeft = kDeclickFrames;
      }
    }
    v.started = true;
    if (renderCapturing_) {
      events_.push_back(
          {AudioVoiceEvent::Kind::Start, v.source, clip.Name(), blockStart + offset, v.position, v.oneShot});
    }
  }

  const RenderSource& s = *v.owner;
  const int channels = clip.Channels();
  const float* data = clip.Samples().data();
  float* mix = mix_.data();
  while (offset < frames) {
    const int run = static_cast<int>(std::min<std::int64_t>(frames - offset, length - v.position));
    const float* from = data + v.position * channels;
    if (!mixing) {
      // The same steps as mixing takes, without the samples.
      v.declickLeft = std::max(0, v.declickLeft - run);
    } else if (s.rampLeft <= offset && v.declickLeft == 0) {
      const float gain = s.target * v.scale;
      // A silent voice still moves on, so unmuting joins it where it would be.
      if (gain != 0.0f) MixRun(from, channels, run, mix + 2 * offset, gain);
    } else {
      for (int k = 0; k < run; k++) {
        const int i = offset + k;
        float gain = (i < s.rampLeft ? s.gain + s.step * static_cast<float>(i + 1) : s.target) * v.scale;
        if (v.declickLeft > 0) {
          gain *= 1.0f - static_cast<float>(v.declickLeft) / (kDeclickFrames + 1);
          v.declickLeft--;
        }
        MixRun(from + k * channels, channels, 1, mix + 2 * i, gain);
      }
    }
    v.position += run;
    offset += run;
    if (v.position >= length) {
      if (!v.loop) {
        voiceEnd_ = blockStart + offset;
        return true;
      }
      v.position = 0;
    }
  }
  return false;
}

}  // namespace engine
