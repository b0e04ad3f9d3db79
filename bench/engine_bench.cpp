// The frame's fixed cost: components with an empty Update and routines waiting on time.
#include "engine/engine.h"
#include "engine/routine.h"
#include "engine/testing/world.h"
#include "engine/time.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class Idle : public engine::Component {
 protected:
  void Update() override {}
};

engine::Routine Sleeper() {
  for (;;) co_await engine::Wait{3600.0};
}

void Populate(int components, int routines) {
  for (int i = 0; i < components; i++) {
    engine::SceneObject* o = engine::CreateObject("idle");
    Idle* idle = o->AddComponent<Idle>();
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
  world.Step();
  for (auto _ : state) world.GetEngine().Frame(engine::Time::kFixedStep);
  state.counters["components"] = static_cast<double>(world.GetEngine().ComponentCount());
  state.counters["routines"] = static_cast<double>(world.GetEngine().Routines().Count());
}
BENCHMARK(BM_Frame1000Components200Routines)->Unit(benchmark::kMicrosecond);

// Keeps each run's time per iteration so main can print the loaded frame against the empty one.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      const double ns = run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMicrosecond ? 1000.0 : 1.0);
      (run.benchmark_name().find("EmptyFrame") != std::string::npos ? empty_ : loaded_) = ns;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double empty_ = 0.0;
  double loaded_ = 0.0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.empty_ > 0.0 && reporter.loaded_ > 0.0) {
    std::printf("1000 components + 200 routines: %.1f us a frame, %.0f x an empty frame (%.2f us)\n",
                reporter.loaded_ / 1000.0, reporter.loaded_ / reporter.empty_, reporter.empty_ / 1000.0);
  }
  benchmark::Shutdown();
  return 0;
}
