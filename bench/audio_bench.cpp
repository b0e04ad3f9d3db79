// What the mixer costs: sixteen voices mixed into 48 kHz stereo, one second of audio per
// iteration, so the time per iteration read against one second is the share of a core.
#include "engine/audio/audio_mixer.h"
#include "engine/audio/sound_bank.h"
#include "engine/resources.h"
#include "engine/testing/world.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::AudioClip;
using engine::AudioMixer;

constexpr int kVoices = 16;
constexpr int kDeviceBlock = 1024;

engine::AudioClipPtr Tone(int channels, double hz) {
  std::vector<float> samples;
  for (int i = 0; i < 2 * AudioClip::kSampleRate; i++) {
    const float s = 0.05f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * hz * i / AudioClip::kSampleRate));
    for (int c = 0; c < channels; c++) samples.push_back(s);
  }
  return AudioClip::Create("tone", channels, samples);
}

// Half the voices stereo, half mono, all looping; `moving` changes every volume each block, so
// every voice mixes through its volume glide (the slow path).
void MixOneSecond(benchmark::State& state, bool moving) {
  AudioMixer mixer;
  std::vector<std::uint32_t> sources;
  for (int v = 0; v < kVoices; v++) {
    sources.push_back(mixer.AddSource());
    mixer.Play(sources.back(), Tone(v % 2 == 0 ? 2 : 1, 220.0 + 30.0 * v), true, std::nullopt);
  }
  std::vector<float> out(2 * kDeviceBlock);
  int block = 0;
  const auto began = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (int done = 0; done < AudioClip::kSampleRate; done += kDeviceBlock) {
      if (moving) {
        for (std::uint32_t s : sources) mixer.SetGain(s, (block % 2 == 0) ? 0.9f : 0.6f, false);
      }
      mixer.Render(out.data(), std::min(kDeviceBlock, AudioClip::kSampleRate - done));
      block++;
    }
    benchmark::DoNotOptimize(out.data());
  }
  // One iteration is one second of audio, so 100 x its seconds is the percent of a core it takes.
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - began;
  state.counters["core_percent"] = 100.0 * spent.count() / static_cast<double>(state.iterations());
}

void BM_Mix16VoicesOneSecond(benchmark::State& state) { MixOneSecond(state, false); }
BENCHMARK(BM_Mix16VoicesOneSecond)->Unit(benchmark::kMillisecond);

void BM_Mix16VoicesOneSecondVolumesGliding(benchmark::State& state) { MixOneSecond(state, true); }
BENCHMARK(BM_Mix16VoicesOneSecondVolumesGliding)->Unit(benchmark::kMillisecond);

// Making a shipped sound set from its description, as the game does once per process.
void BM_SynthesiseSoundSet(benchmark::State& state, const char* path) {
  engine::testing::World world;
  const std::string text = engine::Resources::LoadText(path).value_or("");
  for (auto _ : state) benchmark::DoNotOptimize(engine::SoundBank::Parse(text, path));
}
BENCHMARK_CAPTURE(BM_SynthesiseSoundSet, effects, "audio/effects")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_SynthesiseSoundSet, music, "audio/music")->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
