#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/temp_folder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <string>

namespace {

namespace fs = std::filesystem;

// A fresh folder per run, removed afterwards; errors from the store fail the run instead of going unseen.
class BenchStore {
 public:
  BenchStore() : store_(std::make_unique<engine::PrefsStore>(folder_ / "prefs.db")) {}
  ~BenchStore() { store_.reset(); }
  BenchStore(const BenchStore&) = delete;
  BenchStore& operator=(const BenchStore&) = delete;

  engine::PrefsStore& Store() { return *store_; }
  bool Failed() const { return folder_.Path().empty() || log_->CountLevel(engine::LogLevel::Error) > 0; }

 private:
  engine::testing::LogCapture log_;
  engine::testing::TempFolder folder_{"slugger-prefs-bench"};
  std::unique_ptr<engine::PrefsStore> store_;
};

// One committed write of a key that already exists, as when the player changes a setting.
void BM_SetIntExistingKey(benchmark::State& state) {
  BenchStore bench;
  engine::PrefsStore& store = bench.Store();
  store.SetInt("highScore", 0);
  int value = 0;
  for (auto _ : state) store.SetInt("highScore", ++value);
  if (bench.Failed()) state.SkipWithError("the store logged an error");
}
BENCHMARK(BM_SetIntExistingKey)->Unit(benchmark::kMicrosecond);

void BM_GetIntExistingKey(benchmark::State& state) {
  BenchStore bench;
  engine::PrefsStore& store = bench.Store();
  store.SetInt("highScore", 1234);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("highScore"));
  if (bench.Failed() || store.GetInt("highScore") != 1234) state.SkipWithError("the store did not answer the value");
}
BENCHMARK(BM_GetIntExistingKey)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
