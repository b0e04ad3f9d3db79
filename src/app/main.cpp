// slugger: until the game lands, this runs the engine demo scene without a window.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/main_loop.h"
#include "scenes/demo_scene.h"

namespace {

constexpr const char* kUsage =
    "usage: slugger [--seconds S] [--seed N] [--fast]\n"
    "  --seconds S  run for S seconds (default 5)\n"
    "  --seed N     seed of the random generator (default 1)\n"
    "  --fast       do not wait for the wall clock\n";

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 5.0;
  unsigned long long seed = 1;
  bool fast = false;
  for (int i = 1; i < argc; i++) {
    std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--fast") {
      fast = true;
    } else if (arg == "--seconds" && hasValue && ParseNumber(argv[i + 1], seconds) && seconds >= 0) {
      i++;
    } else if (arg == "--seed" && hasValue && ParseNumber(argv[i + 1], seed)) {
      i++;
    } else {
      std::fprintf(stderr, "slugger: bad argument \"%s\"\n%s", argv[i], kUsage);
      return 2;
    }
  }

  std::puts("Slugger is not playable yet: running the engine demo scene instead.");
  std::fflush(stdout);
  engine::EngineConfig config;
  config.seed = seed;
  engine::Engine engine(config);
  scenes::RegisterDemoScene();
  engine.LoadSceneNow("demo");
  engine::HeadlessRun run;
  run.frames = static_cast<std::int64_t>(seconds * 60.0 + 0.5);
  run.paceToWallClock = !fast;
  const std::int64_t frames = engine::RunHeadless(engine, run);
  std::printf("Engine demo finished after %lld frames.\n", static_cast<long long>(frames));
  return 0;
}
