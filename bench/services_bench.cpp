// The main thread's cost of an analytics event: the call returns once the event is queued; the
// writer thread formats and appends it, the poster thread posts it. Timed at the SDK and as the
// game sends it, through FirebaseManager's LogEvent with a parameter map (names checked, values
// typed). Each call is timed alone, so the figure printed is the median of single calls, beside
// that of an empty function call.

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/testing/world.h"
#include "platform/online_services.h"
#include "platform/services_profile.h"
#include "services/any_value_map.h"
#include "services/firebase_manager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <httplib.h>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using platform::services::OnlineServices;
using platform::services::Parameter;
using Clock = std::chrono::steady_clock;

// Few enough that the recorded events stay small; each repetition starts a new SDK.
constexpr benchmark::IterationCount kCalls = 20000;

std::map<std::string, double> medianNs;

__attribute__((noinline)) void EmptyCall(int value) { benchmark::DoNotOptimize(value); }

template <typename Call>
void TimeEachCall(benchmark::State& state, const char* name, Call call) {
  std::vector<double> ns;
  ns.reserve(static_cast<std::size_t>(state.max_iterations));
  int i = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    call(i++);
    ns.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count());
  }
  std::nth_element(ns.begin(), ns.begin() + static_cast<std::ptrdiff_t>(ns.size() / 2), ns.end());
  const double median = ns[ns.size() / 2];
  state.counters["median_ns"] = median;
  medianNs[name] = std::min(medianNs.count(name) ? medianNs[name] : median, median);
}

platform::services::ServicesOptions Options(const engine::testing::World& world, std::string collector) {
  platform::services::ServicesOptions options;
  options.dataDir = world.DataPath();
  options.analyticsUrl = std::move(collector);
  options.remoteConfigUrl = "";
  options.profile = std::make_shared<platform::services::ServicesProfile>();
  options.postQueueBound = 100000;
  return options;
}

void LogEvents(benchmark::State& state, const char* name, const std::string& collector) {
  engine::testing::World world;
  OnlineServices& sdk = OnlineServices::Start(Options(world, collector));
  sdk.GetAnalytics().SetAnalyticsCollectionEnabled(true);
  const std::vector<Parameter> parameters = {Parameter{"stage", std::int64_t{7}}, Parameter{"ratio", 0.5},
                                             Parameter{"bat", std::string("b4")}};
  TimeEachCall(state, name, [&](int) { sdk.GetAnalytics().LogEvent("stage_cleared", parameters); });
  // Past the timed loop: the SDK's end is not measured.
  OnlineServices::Reset();
}

void BM_EmptyCall(benchmark::State& state) { TimeEachCall(state, "empty call", EmptyCall); }
BENCHMARK(BM_EmptyCall)->Iterations(kCalls)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LogEvent(benchmark::State& state) { LogEvents(state, "LogEvent", ""); }
BENCHMARK(BM_LogEvent)->Iterations(kCalls)->Repetitions(5)->ReportAggregatesOnly(true);

// The same with a collector taking the posts on a loopback server.
void BM_LogEventPosting(benchmark::State& state) {
  httplib::Server collector;
  collector.Post(".*", [](const httplib::Request&, httplib::Response& response) { response.status = 200; });
  const int port = collector.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { collector.listen_after_bind(); });
  while (!collector.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  LogEvents(state, "LogEvent posting", "http://127.0.0.1:" + std::to_string(port) + "/collect");
  collector.stop();
  thread.join();
}
BENCHMARK(BM_LogEventPosting)->Iterations(kCalls)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FirebaseManagerLogEvent(benchmark::State& state) {
  using Quorvel::Utils::AnyValueMap;
  using Quorvel::Utils::FirebaseManager;
  engine::testing::World world;
  OnlineServices::Start(Options(world, "")).GetAnalytics().SetAnalyticsCollectionEnabled(true);
  FirebaseManager* firebase = nullptr;
  {
    engine::BuildScope build;
    firebase = engine::CreateObject("FirebaseManager")->AddComponent<FirebaseManager>();
  }
  // As the dependency check's continuation leaves it.
  firebase->isFirebaseAnalyticInitSuccess = true;
  const AnyValueMap parameters{
      {"stage", std::int64_t{7}}, {"ratio", 0.5f}, {"bat name", std::string("b4")}, {"hits", 3}};
  TimeEachCall(state, "FirebaseManager.LogEvent", [&](int) { firebase->LogEvent("stage cleared", parameters); });
  OnlineServices::Reset();
}
BENCHMARK(BM_FirebaseManagerLogEvent)->Iterations(kCalls)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  const auto empty = medianNs.find("empty call");
  for (const char* name : {"LogEvent", "LogEvent posting", "FirebaseManager.LogEvent"}) {
    const auto it = medianNs.find(name);
    if (it == medianNs.end() || empty == medianNs.end() || empty->second <= 0) continue;
    std::printf("%s: median %.0f ns a call (goal under 5000 ns), empty call %.0f ns: %.1fx\n", name, it->second,
                empty->second, it->second / empty->second);
  }
  benchmark::Shutdown();
  return 0;
}
