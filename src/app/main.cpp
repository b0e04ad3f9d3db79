// slugger: the game's window, or a headless run when there is no display.
#include "app/autoplay_bot.h"
#include "app/play_summary.h"
#include "audio/audio_templates.h"
#include "engine/application.h"
#include "engine/clock.h"
#include "engine/draw_list.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/main_loop.h"
#include "engine/net/web_request.h"
#include "engine/sdl/audio_device.h"
#include "engine/sdl/backend.h"
#include "engine/sdl/offscreen_renderer.h"
#include "engine/sdl/text.h"
#include "engine/sdl/window.h"
#include "game/game_controller.h"
#include "platform/sim_activity.h"
#include "platform/sim_ad_networks.h"
#include "scenes/demo_scene.h"
#include "scenes/game_scene.h"
#include "scenes/ui_demo_scene.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr const char* kUsage =
    "usage: slugger [--seconds S | --frames N] [--seed N] [--fast] [--headless] [--size WxH]\n"
    "               [--data-dir DIR] [--dev] [--log FILE] [--clock-offset-hours H]\n"
    "               [--ads-profile FILE] [--device-profile FILE] [--bot off|perfect|good|sloppy]\n"
    "               [--shop] [--scene NAME]\n"
    "               [--screenshot FILE [--at SECONDS] [--after TEXT]] [--help]\n"
    "  --seconds S        stop after S seconds (default: until the window closes; 60 headless)\n"
    "  --frames N         stop after N frames\n"
    "  --seed N           seed of the random generator (default 1)\n"
    "  --data-dir DIR     where settings and saves live (default $XDG_DATA_HOME/slugger,\n"
    "                     else ~/.local/share/slugger)\n"
    "  --dev              development mode (also SLUGGER_DEV=1)\n"
    "  --log FILE         also write the log to FILE\n"
    "  --clock-offset-hours H  move the device clock by H hours\n"
    "  --ads-profile FILE how the simulated ad networks behave (default resources/sim/ads.json)\n"
    "  --device-profile FILE  the simulated phone: number, country, screen density, installed\n"
    "                     apps, contacts (default resources/sim/device.json)\n"
    "  --bot SKILL        let the bot play: off, perfect, good or sloppy (default: off in the\n"
    "                     window, perfect headless); good and sloppy bots also draw bats in\n"
    "                     the shop when they can afford one\n"
    "  --shop             open the bat shop from the title screen and stay there (no play)\n"
    "  --scene NAME       start in another scene (\"ui_demo\": the UI toolkit's demo)\n"
    "  --fast             headless: do not wait for the wall clock\n"
    "  --headless         run without a window even when a display is present\n"
    "  --size WxH         window (or headless screen) size in pixels (default 540x960)\n"
    "  --screenshot FILE  write the frame drawn at --at seconds as a PNG and stop\n"
    "  --at SECONDS       when to take the screenshot (default 1)\n"
    "  --after TEXT       headless: count --at from the first log line holding TEXT, such as\n"
    "                     \"Change State To: Gameover\" (a miss); play up to --seconds for it\n"
    "  --help             show this text\n";

struct Options {
  double seconds = -1.0;  // < 0: the mode's default
  long long frames = -1;  // < 0: by seconds
  std::filesystem::path dataDir;
  bool dev = false;
  std::filesystem::path logFile;
  std::filesystem::path adsProfile;
  std::filesystem::path deviceProfile;
  std::optional<BotSkill> bot;
  bool shop = false;
  std::string scene = "boot";
  double clockOffsetHours = 0.0;
  unsigned long long seed = 1;
  bool fast = false;
  bool headless = false;
  int width = 540;
  int height = 960;
  std::filesystem::path screenshot;
  double at = -1.0;
  std::string after;
};

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool ParseSize(std::string_view text, int& width, int& height) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  int w = 0;
  int h = 0;
  if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
  if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
  width = w;
  height = h;
  return true;
}

// 0: run; 1: done (help shown); 2: bad arguments.
int ParseArguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; i++) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    const std::string_view value = hasValue ? std::string_view(argv[i + 1]) : std::string_view();
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 1;
    } else if (arg == "--fast") {
      options.fast = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--seconds" && hasValue && ParseNumber(value, options.seconds) && options.seconds >= 0) {
      i++;
    } else if (arg == "--seed" && hasValue && ParseNumber(value, options.seed)) {
      i++;
    } else if (arg == "--frames" && hasValue && ParseNumber(value, options.frames) && options.frames >= 0) {
      i++;
    } else if (arg == "--bot" && hasValue && ParseBotSkill(value)) {
      options.bot = ParseBotSkill(value);
      i++;
    } else if (arg == "--scene" && hasValue && !value.empty() && value.front() != '-') {
      options.scene = std::string(value);
      i++;
    } else if (arg == "--shop") {
      options.shop = true;
    } else if (arg == "--dev") {
      options.dev = true;
    } else if ((arg == "--data-dir" || arg == "--log" || arg == "--ads-profile" || arg == "--device-profile") &&
               hasValue && !value.empty() && value.front() != '-') {
      std::filesystem::path& target = arg == "--log"           ? options.logFile
                                      : arg == "--data-dir"    ? options.dataDir
                                      : arg == "--ads-profile" ? options.adsProfile
                                                               : options.deviceProfile;
      target = std::filesystem::path(std::string(value));
      i++;
    } else if (arg == "--clock-offset-hours" && hasValue && ParseNumber(value, options.clockOffsetHours) &&
               std::abs(options.clockOffsetHours) <= 24.0 * 366.0 * 100.0) {
      i++;
    } else if (arg == "--size" && hasValue && ParseSize(value, options.width, options.height)) {
      i++;
    } else if (arg == "--screenshot" && hasValue && !value.empty() && value.front() != '-') {
      options.screenshot = std::filesystem::path(std::string(value));
      i++;
    } else if (arg == "--at" && hasValue && ParseNumber(value, options.at) && options.at >= 0) {
      i++;
    } else if (arg == "--after" && hasValue && !value.empty()) {
      options.after = std::string(value);
      i++;
    } else {
      std::fprintf(stderr, "slugger: bad argument \"%s\"\n%s", argv[i], kUsage);
      return 2;
    }
  }
  if (options.frames >= 0 && options.seconds >= 0) {
    std::fprintf(stderr, "slugger: give --seconds or --frames, not both\n%s", kUsage);
    return 2;
  }
  if (options.at >= 0 && options.screenshot.empty()) {
    std::fprintf(stderr, "slugger: --at needs --screenshot\n%s", kUsage);
    return 2;
  }
  if (!options.after.empty() && options.screenshot.empty()) {
    std::fprintf(stderr, "slugger: --after needs --screenshot\n%s", kUsage);
    return 2;
  }
  if (options.at < 0) options.at = 1.0;
  return 0;
}

void RegisterScenes() {
  scenes::RegisterDemoScene();
  scenes::RegisterUiDemoScene();
  scenes::RegisterGameScenes();
}

// Notes the time of the first log line that holds a text: a screenshot's moment, found by what
// happens rather than by a time that moves whenever the game's data does.
class FirstLine : public engine::LogSink {
 public:
  FirstLine(std::string text, engine::Engine& engine) : text_(std::move(text)), engine_(engine) {}
  void Write(engine::LogLevel, std::string_view line) override {
    if (!seenAt_ && line.find(text_) != std::string_view::npos) seenAt_ = engine_.TimeFacts().unscaledElapsed;
  }
  std::optional<double> SeenAt() const { return seenAt_; }

 private:
  std::string text_;
  engine::Engine& engine_;
  std::optional<double> seenAt_;
};

int RunHeadless(const Options& options, engine::Engine& engine, const PlayCounter& counter) {
  const bool shot = !options.screenshot.empty();
  engine.SetDrawing(shot);
  bool written = false;
  std::shared_ptr<FirstLine> after;
  if (!options.after.empty()) {
    after = std::make_shared<FirstLine>(options.after, engine);
    engine::Log::AddSink(after);
  }
  // With --after, the moment counts from that line; without, from the start.
  const auto shotDue = [&] {
    if (after == nullptr) return engine.TimeFacts().unscaledElapsed + 1e-9 >= options.at;
    return after->SeenAt() && engine.TimeFacts().unscaledElapsed + 1e-9 >= *after->SeenAt() + options.at;
  };
  // The draw list is cleared every frame even when nothing looks at it.
  engine.SetRenderer([&] {
    engine::DrawList& list = engine::DrawList::Frame();
    engine::sdl::WriteRequestedScreenshot(list, options.width, options.height);
    if (shot && !written && shotDue()) {
      written = engine::sdl::RenderToPng(list, options.width, options.height, options.screenshot);
      if (!written) engine::Log::Error("Screenshot: cannot write " + options.screenshot.string());
      engine::Application::Quit();
    }
    list.Clear();
  });
  engine::HeadlessRun run;
  const double playFor = options.seconds >= 0 ? options.seconds : 60.0;
  const double seconds = shot ? (after ? playFor + options.at : options.at + 1.0) : playFor;
  run.frames =
      !shot && options.frames >= 0 ? options.frames : static_cast<std::int64_t>(seconds * 60.0 + 0.5) + (shot ? 1 : 0);
  run.paceToWallClock = !options.fast && !shot;
  const std::int64_t frames = engine::RunHeadless(engine, run);
  engine.SetRenderer(nullptr);
  if (after) {
    engine::Log::RemoveSink(after);
    if (!after->SeenAt()) {
      std::fprintf(stderr, "slugger: no log line held \"%s\" within %g seconds\n", options.after.c_str(), playFor);
      return 1;
    }
  }
  if (shot && !written) return 1;
  if (shot) std::printf("Screenshot written to %s.\n", options.screenshot.string().c_str());
  if (GameController::GetInstance() != nullptr) {
    std::printf("%s\n", PlaySummaryJson(counter.Counts(), frames, engine.TimeFacts().unscaledElapsed).c_str());
  } else {
    std::printf("Headless run finished after %lld frames.\n", static_cast<long long>(frames));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto programStart = std::chrono::steady_clock::now();
  Options options;
  if (const int parsed = ParseArguments(argc, argv, options); parsed != 0) return parsed == 1 ? 0 : 2;

  // Declared first, so it outlives the engine that draws into it.
  std::unique_ptr<engine::sdl::Window> window;
  std::shared_ptr<engine::FileSink> logSink;
  if (!options.logFile.empty()) {
    logSink = std::make_shared<engine::FileSink>(options.logFile);
    if (!logSink->IsOpen()) {
      std::fprintf(stderr, "slugger: cannot write the log to %s\n", options.logFile.string().c_str());
      return 2;
    }
    engine::Log::AddSink(logSink);
  }
  engine::Clock::SetOffset(std::chrono::seconds(std::llround(options.clockOffsetHours * 3600.0)));
  // Labels measure and web textures decode through the window backend, window or not.
  engine::sdl::RegisterBackend();

  engine::EngineConfig config;
  config.seed = options.seed;
  config.dataPath = options.dataDir;
  const char* devEnv = std::getenv("SLUGGER_DEV");
  config.devMode = options.dev || (devEnv != nullptr && std::string_view(devEnv) == "1");
  config.screenWidth = options.width;
  config.screenHeight = options.height;
  engine::Engine engine(config);
  // The sounds are made while the window opens and the first frames draw.
  audio::StartMakingSoundSets();

  const bool fontsOk = engine::sdl::CheckFonts();
  if (!options.headless) {
    std::string whyNot;
    engine::sdl::WindowConfig windowConfig;
    windowConfig.width = options.width;
    windowConfig.height = options.height;
    windowConfig.icon = engine::Application::ResourcesPath() / "icons" / "app_icon.png";
    window = engine::sdl::Window::Open(windowConfig, &whyNot);
    if (window == nullptr) std::printf("Running headless: %s.\n", whyNot.c_str());
  }
  // Without fonts every label would be blank: a window or a screenshot is no use then.
  if (!fontsOk && (window != nullptr || !options.screenshot.empty())) return 1;

  platform::SimAdNetworks& ads = platform::SimAdNetworks::Get();
  if (!options.adsProfile.empty() && !ads.LoadProfileFile(options.adsProfile)) {
    std::fprintf(stderr, "slugger: cannot use the ads profile %s (see the log)\n", options.adsProfile.string().c_str());
    return 2;
  }
  if (!options.deviceProfile.empty() && !platform::SimActivity::Get().LoadProfileFile(options.deviceProfile)) {
    std::fprintf(stderr, "slugger: cannot use the device profile %s (see the log)\n",
                 options.deviceProfile.string().c_str());
    return 2;
  }
  // In the window a shown ad is an overlay to close by hand; headless it closes itself.
  ads.SetWindowed(window != nullptr);
  // Headless runs stay without a device, so they are reproducible; the mixer advances anyway.
  engine::AudioDevice audioDevice;
  // Headless, the console keeps to warnings and errors (--log has everything), so the run's
  // summary stands out.
  if (window == nullptr) engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  // Headless, a request is done when made: a run then repeats from its seed.
  engine::WebRequest::SetSynchronous(window == nullptr);
  RegisterScenes();
  const std::string& scene = options.scene;
  const auto counter = std::make_shared<PlayCounter>();
  engine::Log::AddSink(counter);
  // The bot is a player kept across scene loads; off, it only watches.
  engine::SceneObject* botObject = engine::CreateObject("AutoplayBot");
  engine::KeepAcrossScenes(botObject);
  AutoplayBot* bot = botObject->AddComponent<AutoplayBot>();
  bot->skill = options.bot.value_or(window == nullptr ? BotSkill::Perfect : BotSkill::Off);
  bot->openShop = options.shop;
  bot->visitShop = AutoplayBot::VisitsShopByDefault(bot->skill);
  if (!engine.LoadSceneNow(scene)) {
    engine::Log::Error("slugger: no scene \"" + scene + "\"");
    return 1;
  }
  if (window == nullptr) return RunHeadless(options, engine, *counter);

  engine::sdl::WindowRun run;
  run.seconds = options.seconds > 0 ? options.seconds : 0.0;
  run.frames = options.frames;
  run.programStart = programStart;
  run.afterFirstFrame = [&audioDevice] { audioDevice.StartOpening(); };
  run.afterEachFrame = [&audioDevice] { audioDevice.FinishOpening(); };
  run.screenshot = options.screenshot;
  run.screenshotAt = options.at;
  bool written = false;
  const std::int64_t frames = window->Run(engine, run, &written);
  if (!options.screenshot.empty()) {
    if (!written) {
      engine::Log::Error("Screenshot: cannot write " + options.screenshot.string());
      return 1;
    }
    std::printf("Screenshot written to %s.\n", options.screenshot.string().c_str());
  }
  std::printf("Window closed after %lld frames.\n", static_cast<long long>(frames));
  return 0;
}
