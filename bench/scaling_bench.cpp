// How the engine's lists grow: removing components, scene objects, widgets and tweens, adding
// tweens and tearing a scene down, each at 1x, 10x and 100x as many items. Each case reports its
// cost per item; at the end the growth from 1x to 100x is printed per case (the goal: at most 2),
// beside the teardown of 30,000 components (goal: under 15 ms) and the adding of 50,000 tweens
// (goal: under 5 ms). Before each timed step the caches are swept, so that 300 items do not sit
// in the cache while 30,000 cannot: every size meets memory alike and the growth is the cost of
// the lists alone.
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/testing/world.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "kept_times.h"
#include "tween/tweens.h"
#include "ui/panel.h"
#include "ui/sprite.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBase = 300;

class Idle : public engine::Component {
 protected:
  void Update() override {}
};

class Late : public engine::Component {
 protected:
  void AfterUpdate() override {}
};

class Plain : public engine::Component {};

using Clock = std::chrono::steady_clock;

// Twice the last-level cache of the machines we run on.
void SweepCaches() {
  static std::vector<unsigned char> sweep(std::size_t{64} << 20);
  for (std::size_t i = 0; i < sweep.size(); i += 64) sweep[i]++;
  benchmark::ClobberMemory();
}

void Report(benchmark::State& state, Clock::time_point start, std::int64_t items) {
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  state.SetIterationTime(seconds);
  state.counters["items"] = static_cast<double>(items);
}

// The oldest go first, as effects and dialogs do.
void BM_RemoveComponents(benchmark::State& state) {
  engine::testing::World world;
  const auto n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::vector<engine::Component*> items;
    for (int i = 0; i < n; i++) items.push_back(engine::CreateObject("o")->AddComponent<Idle>());
    SweepCaches();
    const Clock::time_point start = Clock::now();
    for (engine::Component* c : items) engine::DestroyNow(c);
    Report(state, start, n);
    world.Step();
  }
}

// Children of one parent, so each leaves a long list of siblings.
void BM_RemoveObjects(benchmark::State& state) {
  engine::testing::World world;
  engine::SceneObject* parent = engine::CreateObject("parent");
  const auto n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::vector<engine::SceneObject*> items;
    for (int i = 0; i < n; i++) items.push_back(engine::CreateObject("o", &parent->GetTransform()));
    SweepCaches();
    const Clock::time_point start = Clock::now();
    for (engine::SceneObject* o : items) engine::DestroyNow(o);
    Report(state, start, n);
    world.Step();
  }
}

void BM_RemoveWidgets(benchmark::State& state) {
  engine::testing::World world;
  engine::SceneObject* root = engine::CreateObject("root");
  root->AddComponent<ui::Panel>();
  const auto n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::vector<engine::SceneObject*> items;
    for (int i = 0; i < n; i++) {
      engine::SceneObject* o = engine::CreateObject("w", &root->GetTransform());
      o->AddComponent<ui::Sprite>()->SetDepth(i % 7);
      items.push_back(o);
    }
    world.Step();
    SweepCaches();
    const Clock::time_point start = Clock::now();
    for (engine::SceneObject* o : items) engine::DestroyNow(o);
    Report(state, start, n);
    world.Step();
  }
}

// Killed one by one, then the update that lets them go.
void BM_RemoveTweens(benchmark::State& state) {
  engine::testing::World world;
  const auto n = static_cast<int>(state.range(0));
  float value = 0.0f;
  for (auto _ : state) {
    std::vector<std::shared_ptr<tween::Tween>> items;
    for (int i = 0; i < n; i++) {
      items.push_back(
          tween::Tweens::To<float>([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 5.0f));
    }
    tween::Manager::Update(0.0f, 0.0f);
    SweepCaches();
    const Clock::time_point start = Clock::now();
    for (const auto& t : items) t->Kill();
    tween::Manager::Update(0.0f, 0.0f);
    Report(state, start, n);
  }
}

void BM_AddTweens(benchmark::State& state) {
  engine::testing::World world;
  const auto n = static_cast<int>(state.range(0));
  float value = 0.0f;
  for (auto _ : state) {
    SweepCaches();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < n; i++) {
      tween::Tweens::To<float>([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 5.0f);
    }
    Report(state, start, n);
    tween::Manager::KillAll();
  }
}

// Roots of 100 objects, each with three components (an Update, an AfterUpdate and a plain one),
// torn down as a scene load does: every root destroyed, then the frame's end frees them.
void BM_TeardownScene(benchmark::State& state) {
  engine::testing::World world;
  const auto n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int made = 0; made < n;) {
      engine::SceneObject* root = engine::CreateObject("root");
      for (int i = 0; i < 100 && made < n; i++, made += 3) {
        engine::SceneObject* o = engine::CreateObject("o", &root->GetTransform());
        o->AddComponent<Idle>();
        o->AddComponent<Late>();
        o->AddComponent<Plain>();
      }
    }
    world.Step();
    SweepCaches();
    const Clock::time_point start = Clock::now();
    for (engine::SceneObject* root : world.GetEngine().ActiveScene().RootObjects()) engine::DestroyNow(root);
    world.GetEngine().Frame(engine::Time::kFixedStep);
    Report(state, start, n);
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  // A fixed count: the sweep is not timed, and would otherwise repeat thousands of times at 1x.
  b->Arg(kBase)->Arg(kBase * 10)->Arg(kBase * 100)->Iterations(30)->UseManualTime()->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_RemoveComponents)->Apply(Sizes);
BENCHMARK(BM_RemoveObjects)->Apply(Sizes);
BENCHMARK(BM_RemoveWidgets)->Apply(Sizes);
BENCHMARK(BM_RemoveTweens)->Apply(Sizes);
BENCHMARK(BM_AddTweens)->Apply(Sizes)->Arg(50000);
BENCHMARK(BM_TeardownScene)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::KeptTimes kept;
  benchmark::RunSpecifiedBenchmarks(&kept);
  for (const auto& [name, byItems] : kept.Seconds()) {
    // Each case's argument is its number of items.
    auto per = [&byItems](std::int64_t n) {
      auto it = byItems.find(std::to_string(n));
      return it == byItems.end() ? 0.0 : it->second / static_cast<double>(n) * 1e9;
    };
    const double small = per(kBase);
    const double large = per(kBase * 100);
    std::printf("%-20s ns per item: %8.1f at 1x, %8.1f at 10x, %8.1f at 100x; growth %.2f (goal <= 2)\n", name.c_str(),
                small, per(kBase * 10), large, small > 0.0 ? large / small : 0.0);
  }
  if (const double teardown = kept.Time("BM_TeardownScene", benchmark::kMillisecond, "30000"); teardown > 0.0) {
    std::printf("teardown of 30,000 components: %.2f ms (goal < 15 ms)\n", teardown);
  }
  if (const double adding = kept.Time("BM_AddTweens", benchmark::kMillisecond, "50000"); adding > 0.0) {
    std::printf("adding 50,000 tweens: %.2f ms (goal < 5 ms)\n", adding);
  }
  benchmark::Shutdown();
  return 0;
}
