// Headless play with the bot, as `slugger --headless --fast` plays: one minute of game time per
// iteration. Goal: an hour of play in under 7.2 s, that is a minute in under 120 ms.
//
// Beside it the same play with every frame mixed although nobody hears it, as headless runs
// mixed before they skipped it, and the ratio of the two medians; then an hour of play's saves:
// the entries written against the saves asked for.
#include "app/autoplay_bot.h"
#include "engine/audio/audio_mixer.h"
#include "engine/engine.h"
#include "engine/net/web_request.h"
#include "engine/scene_object.h"
#include "engine/testing/world.h"
#include "kept_times.h"
#include "platform/save_store.h"
#include "progression/game_save.h"
#include "scenes/game_scene.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kSkipping = "BM_HeadlessPlayOneMinute";
constexpr const char* kMixing = "BM_HeadlessPlayOneMinuteMixingUnheard";

void PlayMinutes(benchmark::State& state, bool mixUnheard) {
  engine::testing::World world;
  engine::WebRequest::SetSynchronous(true);
  engine::AudioMixer::Get().SetMixingUnheard(mixUnheard);
  world.GetEngine().SetDrawing(false);  // as a headless run that takes no screenshot
  scenes::RegisterGameScenes();
  engine::SceneObject* bot = engine::CreateObject("AutoplayBot");
  engine::KeepAcrossScenes(bot);
  bot->AddComponent<AutoplayBot>()->skill = BotSkill::Good;
  if (!world.LoadScene("game")) {
    state.SkipWithError("no game scene");
    return;
  }
  for (auto _ : state) {
    world.Step(60 * 60);
    world.ClearLogs();  // the captured log would grow over the whole benchmark
  }
  state.counters["times_real_time"] =
      benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  engine::AudioMixer::Get().SetMixingUnheard(false);
  engine::WebRequest::SetSynchronous(false);
}

void BM_HeadlessPlayOneMinute(benchmark::State& state) { PlayMinutes(state, false); }
BENCHMARK(BM_HeadlessPlayOneMinute)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_HeadlessPlayOneMinuteMixingUnheard(benchmark::State& state) { PlayMinutes(state, true); }
BENCHMARK(BM_HeadlessPlayOneMinuteMixingUnheard)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// An hour of the perfect bot's play, which saves the most: every hit sets coins and, as the
// score climbs, the best score.
void BM_SavesInAnHourOfPlay(benchmark::State& state) {
  for (auto _ : state) {
    engine::testing::World world;
    engine::WebRequest::SetSynchronous(true);
    world.GetEngine().SetDrawing(false);
    scenes::RegisterGameScenes();
    engine::SceneObject* bot = engine::CreateObject("AutoplayBot");
    engine::KeepAcrossScenes(bot);
    bot->AddComponent<AutoplayBot>()->skill = BotSkill::Perfect;
    if (!world.LoadScene("game")) {
      state.SkipWithError("no game scene");
      return;
    }
    const std::uint64_t writes = platform::SaveStore::Writes();
    const std::uint64_t asked = GameSave::SavesAsked();
    for (int minute = 0; minute < 60; minute++) {
      world.Step(60 * 60);
      world.ClearLogs();
    }
    state.counters["writes_per_hour"] = static_cast<double>(platform::SaveStore::Writes() - writes);
    state.counters["saves_asked_per_hour"] = static_cast<double>(GameSave::SavesAsked() - asked);
    engine::WebRequest::SetSynchronous(false);
  }
}
BENCHMARK(BM_SavesInAnHourOfPlay)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::KeptTimes kept;
  benchmark::RunSpecifiedBenchmarks(&kept);
  const double skipping = kept.Time(kSkipping, benchmark::kMillisecond);
  const double mixing = kept.Time(kMixing, benchmark::kMillisecond);
  if (skipping > 0 && mixing > 0) {
    std::printf("Headless minute median %.1f ms, mixing what nobody hears %.1f ms: %.2fx faster\n", skipping, mixing,
                mixing / skipping);
  }
  const double writes = kept.Counter("writes_per_hour");
  const double asked = kept.Counter("saves_asked_per_hour");
  if (writes > 0 && asked > 0) {
    std::printf("An hour of play: %.0f entries written for %.0f saves asked: %.2fx fewer writes\n", writes, asked,
                asked / writes);
  }
  benchmark::Shutdown();
  return 0;
}
