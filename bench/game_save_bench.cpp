/*
 * Times a full save of the player's record in two modes, beside a plain durable write of the same
 * bytes, and prints how many times slower the device-mode save is. Each benchmark builds its own
 * World and fills the record that GameSave hands out by reference, which the save call then picks
 * up without arguments. The main function runs them through a reporter that keeps the medians and
 * reads two back by name.
 */
#include "engine/log.h"
#include "engine/testing/world.h"
#include "foundation/xml_serializer.h"
#include "kept_times.h"
#include "platform/save_store.h"
#include "progression/game_save.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Both strings must equal the registered function names: KeptTimes answers 0 for a name it does
// not hold, and the closing line is then left out.
constexpr const char* kSave = "BM_SaveGameData";
constexpr const char* kPlain = "BM_PlainWriteFsyncRename";

// A record as a player has it after some play: several bats, everything set.
void Play(GameData& data) {
  data.coins = 1234;
  data.stage = 7;
  data.bestScore = 98765;
  data.selectedBat = "b4";
  data.lastStageLogged = 6;
  data.bats = {"b0", "b2", "b4", "b5"};
  data.gotNewbiePrize = true;
  data.dirty = true;
}

// What the game does on every coin change: serialize, seal, write atomically.
void SaveOnEveryChange(benchmark::State& state, bool devMode) {
  engine::testing::World::Options options;
  options.devMode = devMode;
  engine::testing::World world(options);
  GameData& data = GameSave::CurrentGameData();
  Play(data);
  for (auto _ : state) {
    // The first pass saves 1235 coins, the next 1236, so successive saves differ in content.
    data.coins++;
    if (!GameSave::SaveGameData()) break;
  }
  if (world.Logs().CountLevel(engine::LogLevel::Error) > 0) state.SkipWithError("the save logged an error");
}

// Device mode: one committed SQLite transaction inside Prefs.
void BM_SaveGameData(benchmark::State& state) { SaveOnEveryChange(state, false); }
BENCHMARK(BM_SaveGameData)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Dev mode: temp file, fsync, rename, fsync of the folder.
void BM_SaveGameDataDevFiles(benchmark::State& state) { SaveOnEveryChange(state, true); }
BENCHMARK(BM_SaveGameDataDevFiles)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The floor under any durable save: the same bytes through write, fsync and rename.
void BM_PlainWriteFsyncRename(benchmark::State& state) {
  engine::testing::World world;
  Play(GameSave::CurrentGameData());
  // Saved once, untimed, to obtain the bytes that every pass below writes.
  GameSave::SaveGameData();
  const std::optional<std::string> bytes =
      platform::SaveStore::StoredBytes(GameSave::SavePath, XMLSerializer::SaveConfig());
  if (!bytes) {
    state.SkipWithError("nothing was stored");
    return;
  }
  // Both paths share a folder because rename cannot cross file systems.
  const fs::path temp = world.DataPath() / "plain.tmp";
  const fs::path target = world.DataPath() / "plain";
  for (auto _ : state) {
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The chain stops at the first failure, so a failed open never reaches write, and a short
    // write counts as failed.
    const bool ok =
        fd >= 0 && write(fd, bytes->data(), bytes->size()) == static_cast<ssize_t>(bytes->size()) && fsync(fd) == 0;
    if (fd >= 0) close(fd);
    if (!ok || rename(temp.c_str(), target.c_str()) != 0) {
      state.SkipWithError("the plain write failed");
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes->size());
}
BENCHMARK(BM_PlainWriteFsyncRename)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::KeptTimes kept;
  benchmark::RunSpecifiedBenchmarks(&kept);
  const double save = kept.Time(kSave, benchmark::kMicrosecond);
  const double plain = kept.Time(kPlain, benchmark::kMicrosecond);
  // A benchmark filtered out or failed leaves 0 here, so this also guards the division; 300
  // against 200 would print 1.50x.
  if (save > 0 && plain > 0) {
    std::printf("SaveGameData median %.1f us, plain write+fsync+rename median %.1f us: %.2fx\n", save, plain,
                save / plain);
  }
  benchmark::Shutdown();
  return 0;
}
