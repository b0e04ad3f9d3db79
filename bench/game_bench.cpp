// Headless play with the bot, as `slugger --headless --fast` plays: one minute of game time per
// iteration. Goal: an hour of play in under 7.2 s, that is a minute in under 120 ms.
#include "app/autoplay_bot.h"
#include "engine/engine.h"
#include "engine/net/web_request.h"
#include "engine/scene_object.h"
#include "engine/testing/world.h"
#include "scenes/game_scene.h"

#include <benchmark/benchmark.h>

namespace {

void BM_HeadlessPlayOneMinute(benchmark::State& state) {
  engine::testing::World world;
  engine::WebRequest::SetSynchronous(true);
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
  engine::WebRequest::SetSynchronous(false);
}
BENCHMARK(BM_HeadlessPlayOneMinute)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
