#include "engine/log.h"
#include "engine/prefs.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// A fresh folder per run, removed afterwards; errors from the store fail the run instead of going unseen.
class BenchStore {
 public:
  BenchStore() {
    engine::Log::SetConsole(false);
    engine::Log::AddSink(log_);
    std::string pattern = (fs::temp_directory_path() / "slugger-prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
    store_ = std::make_unique<engine::PrefsStore>(dir_ / "prefs.db");
  }
  ~BenchStore() {
    store_.reset();
    engine::Log::RemoveSink(log_);
    engine::Log::SetConsole(true);
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  BenchStore(const BenchStore&) = delete;
  BenchStore& operator=(const BenchStore&) = delete;

  engine::PrefsStore& Store() { return *store_; }
  bool Failed() const { return dir_.empty() || log_->CountLevel(engine::LogLevel::Error) > 0; }

 private:
  fs::path dir_;
  std::shared_ptr<engine::CaptureSink> log_ = std::make_shared<engine::CaptureSink>();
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
