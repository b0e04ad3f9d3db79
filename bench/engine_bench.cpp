// The frame's fixed cost: components with an empty Update and routines waiting on time.
#include "engine/engine.h"
#include "engine/routine.h"
#include "engine/testing/world.h"
#include "engine/time.h"
#include "kept_times.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Times a bare engine frame against one carrying 1000 idle components and 200 sleeping routines,
// so the difference is the engine's own bookkeeping. Populate builds the load, each benchmark
// steps its own world, and main compares the two kept times.
class Idle : public engine::Component {
 protected:
  void Update() override {}
};

engine::Routine Sleeper() {
  // The loop starts another wait whenever one ends, so the routine never finishes and the load
  // stays constant.
  for (;;) co_await engine::Wait{3600.0};
}

void Populate(int components, int routines) {
  for (int i = 0; i < components; i++) {
    engine::SceneObject* o = engine::CreateObject("idle");
    Idle* idle = o->AddComponent<Idle>();
    // Only the first `routines` objects get one: with 1000 and 200, objects 0 to 199.
    if (i < routines) idle->StartRoutine(Sleeper());
  }
}

void BM_EmptyFrame(benchmark::State& state) {
  engine::testing::World world;
  world.Step();
  for (auto _ : state) world.GetEngine().Frame(engine::Time::kFixedStep);
}
BENCHMARK(BM_EmptyFrame);

void BM_Frame1000Components200Routines(benchmark::State& state) {
  engine::testing::World world;
  Populate(1000, 200);
  // One step before the loop keeps the first frame's work out of the timing.
  world.Step();
  for (auto _ : state) world.GetEngine().Frame(engine::Time::kFixedStep);
  state.counters["components"] = static_cast<double>(world.GetEngine().ComponentCount());
  state.counters["routines"] = static_cast<double>(world.GetEngine().Routines().Count());
}
BENCHMARK(BM_Frame1000Components200Routines)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::KeptTimes kept;
  benchmark::RunSpecifiedBenchmarks(&kept);
  // These strings must match the registered benchmark names.
  const double empty = kept.Time("BM_EmptyFrame", benchmark::kNanosecond);
  const double loaded = kept.Time("BM_Frame1000Components200Routines", benchmark::kNanosecond);
  // Both times must be positive, as `empty` is a divisor below.
  if (empty > 0.0 && loaded > 0.0) {
    std::printf("1000 components + 200 routines: %.1f us a frame, %.0f x an empty frame (%.2f us)\n", loaded / 1000.0,
                loaded / empty, empty / 1000.0);
  }
  benchmark::Shutdown();
  return 0;
}
