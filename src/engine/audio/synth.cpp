#include "engine/audio/synth.h"

#include "engine/cores.h"
#include "engine/log.h"
#include "engine/random.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <thread>

namespace engine {
namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Pitch, vibrato, FM depth and filter sweeps move this often: smooth to the ear, cheap to compute.
constexpr int kControlFrames = 32;
constexpr double kMinAttack = 0.002;
constexpr double kMinRelease = 0.005;
constexpr double kVibratoFadeIn = 0.15;
// A one-shot ends where it falls below this share of its peak, then fades to exact silence.
constexpr float kTrimLevel = 1e-4f;
constexpr int kEndFadeFrames = 96;
// Below half a second a thread costs more than it saves.
constexpr std::int64_t kMinFramesPerThread = AudioClip::kSampleRate / 2;
constexpr std::int64_t kMaxThreads = 8;

// PolyBLEP: takes the step out of a naive saw or square edge, which would otherwise alias.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Wrap(double phase) { return phase - std::floor(phase); }

double Oscillate(SynthWave wave, double phase, double inc, float duty, double fm) {
  switch (wave) {
    case SynthWave::Sine:
      return std::sin(kTwoPi * phase + fm);
    case SynthWave::Triangle:
      // Shifted a quarter so that it starts at 0, like the sine.
      return 1.0 - 4.0 * std::abs(Wrap(phase + 0.25) - 0.5);
    case SynthWave::Saw:
      return 2.0 * phase - 1.0 - PolyBlep(phase, inc);
    case SynthWave::Square: {
      double v = phase < duty ? 1.0 : -1.0;
      v += PolyBlep(phase, inc) - PolyBlep(Wrap(phase + 1.0 - duty), inc);
      // A narrow pulse sits off centre; taking its mean out keeps the mix free of offset.
      return v - (2.0 * duty - 1.0);
    }
    case SynthWave::Noise:
      return 0.0;
  }
  return 0.0;
}

// Topology-preserving state-variable filter (trapezoidal integrators): stable under sweeps.
class Svf {
 public:
  void Set(double cutoff, double q) {
    const double g = std::tan(std::numbers::pi * std::clamp(cutoff, 20.0, 0.45 * kRate) / kRate);
    k_ = 1.0 / std::clamp(q, 0.1, 20.0);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  double Process(double v0, SynthFilterKind kind) {
    const double v3 = v0 - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (kind) {
      case SynthFilterKind::LowPass:
        return v2;
      case SynthFilterKind::HighPass:
        return v0 - k_ * v1 - v2;
      case SynthFilterKind::BandPass:
        return k_ * v1;  // unity gain at the centre, whatever the q
      case SynthFilterKind::None:
        break;
    }
    return v0;
  }

 private:
  double ic1_ = 0.0, ic2_ = 0.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0, k_ = 1.0;
};

// The envelope level `t` seconds into a note held for `gate` seconds. Decay and release are
// quadratic: they arrive at their level with zero slope, so nothing bends audibly at the joins.
double EnvelopeAt(double t, double gate, double attack, double decay, double sustain, double release) {
  auto held = [&](double x) {
    if (x < attack) return x / attack;
    if (x < attack + decay) {
      const double u = 1.0 - (x - attack) / decay;
      return sustain + (1.0 - sustain) * u * u;
    }
    return sustain;
  };
  if (t < gate) return held(t);
  const double u = 1.0 - (t - gate) / release;
  if (u <= 0.0) return 0.0;
  return held(gate) * u * u;
}

double LayerEnd(const SynthLayer& layer) {
  return std::max(layer.at, 0.0) + std::max(layer.length, 0.0) + std::max(layer.envelope.release, kMinRelease);
}

// Adds the layer's samples that fall in the frames [from, to) of `out`. A layer that starts
// earlier is run from its own start, so its state at `from` is the one a whole render reaches.
void RenderLayer(const SynthLayer& layer, int channels, std::vector<float>& out, std::int64_t from, std::int64_t to) {
  const double attack = std::max(layer.envelope.attack, kMinAttack);
  const double decay = std::max(layer.envelope.decay, 0.0);
  const double sustain = std::clamp(static_cast<double>(layer.envelope.sustain), 0.0, 1.0);
  const double release = std::max(layer.envelope.release, kMinRelease);
  const double gate = std::max(layer.length, 0.0);
  const auto start = static_cast<std::int64_t>(std::llround(std::max(layer.at, 0.0) * kRate));
  const auto total = static_cast<std::int64_t>(out.size()) / channels;
  const std::int64_t frames = std::min<std::int64_t>(
      {static_cast<std::int64_t>(std::ceil((gate + release) * kRate)), total - start, to - start});
  if (frames <= 0 || start + frames <= from) return;

  double left = 1.0, right = 1.0;
  if (channels == 2) {
    // Equal power: a sound moving across keeps its loudness.
    const double angle = (std::clamp(static_cast<double>(layer.pan), -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    left = std::cos(angle);
    right = std::sin(angle);
  }
  const double glideLog = layer.freqEnd > 0.0f && layer.glide > 0.0 ? std::log(layer.freqEnd / layer.freq) : 0.0;
  const double sweepLog = layer.filter.cutoffEnd > 0.0f && layer.filter.sweep > 0.0
                              ? std::log(layer.filter.cutoffEnd / layer.filter.cutoff)
                              : 0.0;
  const double detuneRatio = std::exp2(layer.detune / 1200.0);
  const bool filtered = layer.filter.kind != SynthFilterKind::None;

  Random::Generator noise(layer.seed);
  Svf filter;
  double phase = 0.0, phase2 = 0.0, modPhase = 0.0;
  double inc = 0.0, fmIndex = 0.0;
  for (std::int64_t k = 0; k < frames; k++) {
    const double t = static_cast<double>(k) / kRate;
    if (k % kControlFrames == 0) {
      double f = layer.freq;
      if (glideLog != 0.0) f *= std::exp(glideLog * std::min(t / layer.glide, 1.0));
      if (layer.vibratoDepth > 0.0f && t > layer.vibratoDelay) {
        const double fade = std::min((t - layer.vibratoDelay) / kVibratoFadeIn, 1.0);
        f *= std::exp2(layer.vibratoDepth / 12.0 * fade * std::sin(kTwoPi * layer.vibratoRate * t));
      }
      inc = std::min(f / kRate, 0.49);
      fmIndex = layer.fmIndex * (layer.fmDecay > 0.0 ? std::exp(-t / layer.fmDecay) : 1.0);
      if (filtered) {
        double cutoff = layer.filter.cutoff;
        if (sweepLog != 0.0) cutoff *= std::exp(sweepLog * std::min(t / layer.filter.sweep, 1.0));
        filter.Set(cutoff, layer.filter.q);
      }
    }

    double s;
    if (layer.wave == SynthWave::Noise) {
      s = noise.Value() * 2.0 - 1.0;
    } else {
      const double fm = layer.fmRatio > 0.0f ? fmIndex * std::sin(kTwoPi * modPhase) : 0.0;
      s = Oscillate(layer.wave, phase, inc, layer.duty, fm);
      if (layer.detune != 0.0f) s = 0.5 * (s + Oscillate(layer.wave, phase2, inc * detuneRatio, layer.duty, fm));
      phase = Wrap(phase + inc);
      phase2 = Wrap(phase2 + inc * detuneRatio);
      modPhase = Wrap(modPhase + inc * layer.fmRatio);
    }
    if (filtered) s = filter.Process(s, layer.filter.kind);
    s *= EnvelopeAt(t, gate, attack, decay, sustain, release) * layer.gain;

    if (start + k < from) continue;
    const auto at = static_cast<std::size_t>((start + k) * channels);
    if (channels == 1) {
      out[at] += static_cast<float>(s);
    } else {
      out[at] += static_cast<float>(s * left);
      out[at + 1] += static_cast<float>(s * right);
    }
  }
}

}  // namespace

double Synth::LoudestRms(const std::vector<float>& samples, int channels) {
  const auto ch = static_cast<std::size_t>(channels);
  const std::size_t frames = samples.size() / ch;
  const std::size_t window = std::min<std::size_t>(frames, kRate / 20);
  const std::size_t hop = std::max<std::size_t>(window / 5, 1);
  if (window == 0) return 0.0;
  double loudest = 0.0;
  for (std::size_t start = 0; start + window <= frames; start += hop) {
    double sum = 0.0;
    for (std::size_t i = start * ch; i < (start + window) * ch; i++) {
      const double s = samples[i];
      sum += s * s;
    }
    loudest = std::max(loudest, sum / static_cast<double>(window * ch));
  }
  return std::sqrt(loudest);
}

AudioClipPtr Synth::Render(const SoundDescription& sound, int threads) {
  if (sound.layers.empty()) {
    Log::Error("Synth: sound \"" + sound.name + "\" has no layers");
    return nullptr;
  }
  const int channels = sound.channels == 2 ? 2 : 1;
  double end = 0.0;
  for (const SynthLayer& layer : sound.layers) end = std::max(end, LayerEnd(layer));
  end = std::min(end, kMaxSeconds);
  const bool loop = sound.loopLength > 0.0;
  const auto loopFrames = static_cast<std::int64_t>(std::llround(std::min(sound.loopLength, kMaxSeconds) * kRate));
  const std::int64_t frames = std::max<std::int64_t>(static_cast<std::int64_t>(std::ceil(end * kRate)), loopFrames);

  std::vector<float> samples(static_cast<std::size_t>(frames * channels), 0.0f);
  // Long sounds are cut in spans of time, one per thread. Each span adds every layer in the same
  // order, so the samples are the same however many threads make them.
  if (threads <= 0) threads = UsableCores();
  const std::int64_t spans =
      std::clamp<std::int64_t>(std::min<std::int64_t>(threads, frames / kMinFramesPerThread), 1, kMaxThreads);
  auto renderSpan = [&](std::int64_t span) {
    const std::int64_t from = frames * span / spans;
    const std::int64_t to = frames * (span + 1) / spans;
    for (const SynthLayer& layer : sound.layers) RenderLayer(layer, channels, samples, from, to);
  };
  {
    std::vector<std::jthread> workers;
    for (std::int64_t span = 1; span < spans; span++) workers.emplace_back(renderSpan, span);
    renderSpan(0);
  }

  if (loop) {
    // What rings past the loop's end is heard again at its start, so the seam is inaudible.
    const auto loopSamples = static_cast<std::size_t>(loopFrames * channels);
    for (std::size_t i = loopSamples; i < samples.size(); i++) samples[i % loopSamples] += samples[i];
    samples.resize(loopSamples);
  }

  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  if (!(peak > 0.0f)) {
    Log::Error("Synth: sound \"" + sound.name + "\" makes no sound");
    return nullptr;
  }

  if (!loop) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < samples.size(); i++) {
      if (std::abs(samples[i]) > peak * kTrimLevel) last = i;
    }
    const std::size_t keptFrames = last / static_cast<std::size_t>(channels) + 1;
    samples.resize(keptFrames * static_cast<std::size_t>(channels));
    const std::size_t fade = std::min<std::size_t>(kEndFadeFrames, keptFrames);
    for (std::size_t f = 0; f < fade; f++) {
      const float g = static_cast<float>(f) / static_cast<float>(fade);
      for (int c = 0; c < channels; c++)
        samples[(keptFrames - 1 - f) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] *= g;
    }
  }

  float scale = std::clamp(sound.peak, 0.01f, 1.0f) / peak;
  if (sound.loudness < 0.0f) {
    const double level = LoudestRms(samples, channels);
    if (level > 0.0) scale = std::min(scale, static_cast<float>(std::pow(10.0, sound.loudness / 20.0) / level));
  }
  for (float& s : samples) s *= scale;
  return AudioClip::Create(sound.name, channels, std::move(samples));
}

}  // namespace engine
