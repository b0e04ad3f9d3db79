// What start-up makes the main thread wait for: the shipped sound sets and the save key.
//
// Each pair prints the main thread's time beside its blocking form and the ratio of the medians:
// - the sound table: made on first use (the sets synthesised there and then) against filled as
//   the sets are made on a worker (the main thread only hands them over);
// - the first save: deriving its key there and then against a key prepared at start-up, with
//   100 ms of other start-up (the window opening, the first frames) in between;
// - the game's atlas up to its first drawn frame: decoded on the main thread and converted for
//   the raster on that frame, against fetched and decoded with its texels on a worker ahead.
#include "audio/app_audio_controller.h"
#include "audio/audio_templates.h"
#include "engine/application.h"
#include "engine/audio/sound_bank.h"
#include "engine/bounded_read.h"
#include "engine/cores.h"
#include "engine/draw_list.h"
#include "engine/net/web_request.h"
#include "engine/resources.h"
#include "engine/scene_object.h"
#include "engine/sdl/offscreen_renderer.h"
#include "engine/sdl/png.h"
#include "engine/testing/world.h"
#include "foundation/xml_serializer.h"
#include "kept_times.h"
#include "platform/save_store.h"
#include "progression/game_save.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clips = std::vector<engine::NamedClip>;

std::string Text(const char* path) { return engine::Resources::LoadText(path).value_or(""); }

// The sets made from their text, uncached, as a first start makes them.
Clips Make(const std::string& text, const char* path, int threads) {
  return engine::SoundBank::Parse(text, path, threads);
}

void BM_SoundTableMadeOnFirstUse(benchmark::State& state) {
  engine::testing::World world;
  const std::string music = Text(audio::kMusicSoundSet);
  const std::string effects = Text(audio::kEffectsSoundSet);
  for (auto _ : state) {
    auto* table = engine::CreateObject("sounds")->AddComponent<AppAudioController>();
    for (engine::NamedClip& c : Make(music, audio::kMusicSoundSet, 0)) table->bgmAudioClass.push_back({c.name, c.clip});
    for (engine::NamedClip& c : Make(effects, audio::kEffectsSoundSet, 0))
      table->audioClass.push_back({c.name, c.clip});
    benchmark::DoNotOptimize(table);
    state.PauseTiming();
    engine::DestroyNow(&table->Object());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SoundTableMadeOnFirstUse)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

void BM_SoundTableFilledAsMade(benchmark::State& state) {
  engine::testing::World world;
  const std::string music = Text(audio::kMusicSoundSet);
  const std::string effects = Text(audio::kEffectsSoundSet);
  const int threads = std::max(1, engine::UsableCores() - 1);
  for (auto _ : state) {
    std::promise<Clips> m;
    std::promise<Clips> e;
    auto* table = engine::CreateObject("sounds")->AddComponent<AppAudioController>();
    table->fillWhenMade(m.get_future().share(), e.get_future().share());
    benchmark::DoNotOptimize(table);
    // The worker's part, not the main thread's.
    state.PauseTiming();
    m.set_value(Make(music, audio::kMusicSoundSet, threads));
    e.set_value(Make(effects, audio::kEffectsSoundSet, threads));
    state.ResumeTiming();
    world.Step(1);  // the frame that takes them in
    state.PauseTiming();
    if (table->IsWaitingForSounds()) state.SkipWithError("the sets were not taken in");
    engine::DestroyNow(&table->Object());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SoundTableFilledAsMade)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

void FirstSave(benchmark::State& state, bool prepared) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      // A new data folder each time: a new salt, so a key nobody derived yet.
      engine::testing::World world;
      if (prepared) {
        platform::SaveStore::PrepareKey(XMLSerializer::SaveConfig());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      state.ResumeTiming();
      GameSave::CurrentGameData();  // loads, and on a first start writes the new save
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}

void BM_FirstSaveDerivingItsKey(benchmark::State& state) { FirstSave(state, false); }
BENCHMARK(BM_FirstSaveDerivingItsKey)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

void BM_FirstSaveWithKeyPrepared(benchmark::State& state) { FirstSave(state, true); }
BENCHMARK(BM_FirstSaveWithKeyPrepared)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

std::filesystem::path AtlasFile() { return engine::Application::StreamingAssetsPath() / "atlas" / "game_atlas.png"; }

// One frame with the atlas on a quad, on a small target: the cost is the texture's, not the pixels'.
void DrawOnce(engine::sdl::OffscreenRenderer& renderer, const std::shared_ptr<const engine::Image>& atlas) {
  engine::DrawList list;
  engine::DrawQuad quad;
  quad.image = atlas;
  quad.corners[0] = {-500, -500};
  quad.corners[1] = {500, -500};
  quad.corners[2] = {500, 500};
  quad.corners[3] = {-500, 500};
  list.Add(quad);
  renderer.Draw(list);
  benchmark::DoNotOptimize(renderer.Capture());
}

void BM_AtlasDecodedOnTheMainThread(benchmark::State& state) {
  engine::testing::World world;
  const engine::FileRead file = engine::ReadWholeFile(AtlasFile(), 64 << 20);
  if (!file) return state.SkipWithError("no game atlas: build the game_atlas target");
  const std::vector<std::uint8_t> bytes(file.bytes.begin(), file.bytes.end());
  engine::sdl::OffscreenRenderer renderer(108, 192);
  for (auto _ : state) DrawOnce(renderer, engine::sdl::DecodePng(bytes));
}
BENCHMARK(BM_AtlasDecodedOnTheMainThread)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

void BM_AtlasDecodedOnAWorker(benchmark::State& state) {
  engine::testing::World world;
  if (!std::filesystem::exists(AtlasFile())) return state.SkipWithError("no game atlas: build the game_atlas target");
  engine::sdl::OffscreenRenderer renderer(108, 192);
  std::shared_ptr<engine::WebRequest> request;
  for (auto _ : state) {
    state.PauseTiming();
    // The last one goes here, untimed: the main thread never waits for a worker's clean-up.
    request.reset();
    engine::RequestOptions options;
    options.decodeImage = true;
    request = engine::WebRequest::Send("file://" + AtlasFile().string(), options);
    request->WaitDone(std::chrono::seconds(30));
    state.ResumeTiming();
    DrawOnce(renderer, request->Texture());
  }
}
BENCHMARK(BM_AtlasDecodedOnAWorker)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// "<what>: main thread median ..., blocking ...", from the kept medians of the two benchmarks.
void PrintAgainst(const bench::KeptTimes& kept, const char* what, const char* now, const char* before) {
  const double n = kept.Time(now, benchmark::kMillisecond);
  const double b = kept.Time(before, benchmark::kMillisecond);
  if (n <= 0 || b <= 0) return;
  std::printf("%s: main thread median %.2f ms, blocking %.2f ms: %.1fx less\n", what, n, b, b / n);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::KeptTimes kept;
  benchmark::RunSpecifiedBenchmarks(&kept);
  PrintAgainst(kept, "Sound table", "BM_SoundTableFilledAsMade", "BM_SoundTableMadeOnFirstUse");
  PrintAgainst(kept, "First save", "BM_FirstSaveWithKeyPrepared", "BM_FirstSaveDerivingItsKey");
  PrintAgainst(kept, "Game atlas to its first frame", "BM_AtlasDecodedOnAWorker", "BM_AtlasDecodedOnTheMainThread");
  benchmark::Shutdown();
  return 0;
}
