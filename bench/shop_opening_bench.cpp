// The bat shop's opening, as a player opens it from the title: its slide, the nine slots (their
// buttons coloured as they are pressed) flying into their cells, and the featured slot's
// sparkle with its materials and clipping, measured per frame as the engine's frame (the tweens'
// samples and the toolkit's updates) plus the UI's draw pass that fills the draw list. The
// median frame of the opening is printed beside the median frame of the open shop at rest, and
// their ratio. Goal: the opening's frame under 1 ms.
#include "engine/draw_list.h"
#include "engine/engine.h"
#include "engine/net/web_request.h"
#include "engine/scene_object.h"
#include "engine/testing/world.h"
#include "scenes/game_scene.h"
#include "ui/particle_system.h"
#include "ui/root.h"
#include "ui/system.h"
#include "ui/widget.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Frames of the opening (the last slot lands after about 40) and of the shop at rest.
constexpr int kFrames = 45;

void TapOn(engine::testing::World& world, std::string_view name, const engine::SceneObject* under = nullptr) {
  const engine::SceneObject* object = world.Find(name, under);
  const ui::Widget* widget = object != nullptr ? object->GetComponentInChildren<ui::Widget>(true) : nullptr;
  if (widget != nullptr) world.Tap(ui::Root::ScreenCentreOf(*widget));
}

// One frame and the draw pass, in milliseconds.
double TimedFrame(engine::testing::World& world, engine::DrawList& list) {
  const Clock::time_point began = Clock::now();
  world.Step();
  list.Clear();
  ui::System::Build(list);
  benchmark::DoNotOptimize(list.Size());
  return std::chrono::duration<double, std::milli>(Clock::now() - began).count();
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

void BM_ShopOpeningFrame(benchmark::State& state) {
  engine::testing::World world;
  engine::WebRequest::SetSynchronous(true);
  world.GetEngine().SetDrawing(false);  // the draw pass is timed here, with its own list
  scenes::RegisterGameScenes();
  if (!world.LoadScene("game")) {
    state.SkipWithError("no game scene");
    return;
  }
  world.RunFor(1.0);
  const engine::SceneObject* shop = world.Find("bat shop");
  const engine::SceneObject* sparkle = world.Find("sparkle");
  const ui::ParticleSystem* stars = sparkle != nullptr ? sparkle->GetComponent<ui::ParticleSystem>() : nullptr;
  if (stars == nullptr) {
    state.SkipWithError("the shop has no sparkle");
    return;
  }
  double shaded = 0.0;
  engine::DrawList list;
  std::vector<double> opening;
  std::vector<double> rest;
  for (auto _ : state) {
    TapOn(world, "shop button");
    double spent = 0.0;
    for (int i = 0; i < kFrames; i++) {
      const double ms = TimedFrame(world, list);
      opening.push_back(ms);
      spent += ms;
    }
    for (int i = 0; i < kFrames; i++) rest.push_back(TimedFrame(world, list));
    shaded = 0.0;
    for (std::size_t c = 0; c < list.Size(); c++) {
      const engine::DrawList::Command& command = list.Order()[c];
      if (command.kind == engine::DrawList::Command::Kind::Quad && list.Quad(command.index).shading != nullptr) {
        shaded += 1.0;
      }
    }
    if (shop == nullptr || !shop->ActiveSelf()) {
      state.SkipWithError("the shop did not open");
      break;
    }
    state.SetIterationTime(spent / 1000.0 / kFrames);
    TapOn(world, "back", shop);
    world.RunFor(1.0);
    world.ClearLogs();
  }
  const double open = Median(opening);
  const double still = Median(rest);
  state.counters["opening_ms"] = open;
  state.counters["rest_ms"] = still;
  state.counters["ratio"] = still > 0.0 ? open / still : 0.0;
  state.counters["sparkle_quads"] = shaded;
  engine::WebRequest::SetSynchronous(false);
}
// Each iteration also closes the shop and waits a second of frames, untimed.
BENCHMARK(BM_ShopOpeningFrame)->UseManualTime()->Iterations(60)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
