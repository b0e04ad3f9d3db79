// One frame of 500 running tweens: toolkit tween components, and tweens of the tween library.
#include "engine/scene_object.h"
#include "engine/testing/world.h"
#include "engine/time.h"
#include "tween/tweens.h"
#include "ui/tween_position.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kTweens = 500;

// Each frame runs the engine's updates, of which the tweens are almost all.
void BM_Frame500ToolkitTweens(benchmark::State& state) {
  engine::testing::World world;
  for (int i = 0; i < kTweens; i++) {
    engine::SceneObject* o = engine::CreateObject("moving");
    auto* t = ui::TweenPosition::Begin(*o, 2.0f, {100.0f, 50.0f, 0.0f});
    t->SetStyle(ui::TweenStyle::PingPong);
  }
  world.Step(2);
  for (auto _ : state) world.GetEngine().Frame(engine::Time::kFixedStep);
}
BENCHMARK(BM_Frame500ToolkitTweens)->Unit(benchmark::kMicrosecond);

// The tween library's manager alone, as the engine calls it once per frame.
void BM_Update500LibraryTweens(benchmark::State& state) {
  engine::testing::World world;
  std::vector<float> values(kTweens, 0.0f);
  std::vector<std::shared_ptr<tween::Tween>> keep;
  for (int i = 0; i < kTweens; i++) {
    float* v = &values[static_cast<std::size_t>(i)];
    auto t = tween::Tweens::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1e6f);
    keep.push_back(t);
  }
  world.Step(2);
  for (auto _ : state) tween::Manager::Update(1.0f / 60.0f, 1.0f / 60.0f);
  benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_Update500LibraryTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
