// slugger: the game's window, or a headless run when there is no display.
#include "app/autoplay_bot.h"
#include "app/play_summary.h"
#include "audio/audio_templates.h"
#include "dev_console/console_script.h"
#include "dev_console/dev_commands.h"
#include "engine/application.h"
#include "engine/clock.h"
#include "engine/draw_list.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/main_loop.h"
#include "engine/net/content_cache.h"
#include "engine/net/web_request.h"
#include "engine/sdl/audio_device.h"
#include "engine/sdl/backend.h"
#include "engine/sdl/offscreen_renderer.h"
#include "engine/sdl/text.h"
#include "engine/sdl/window.h"
#include "engine/settings.h"
#include "engine/storage.h"
#include "engine/system_language.h"
#include "foundation/xml_serializer.h"
#include "game/game_controller.h"
#include "platform/online_services.h"
#include "platform/save_store.h"
#include "platform/sim_activity.h"
#include "platform/sim_ad_networks.h"
#include "platform/sim_in_house_ads.h"
#include "scenes/demo_scene.h"
#include "scenes/game_scene.h"
#include "scenes/scene_art.h"
#include "scenes/ui_demo_scene.h"
#include "services/dlc_loader.h"
#include "ui/atlas.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: slugger [--seconds S | --frames N] [--seed N] [--fast] [--headless] [--size WxH]\n"
    "               [--data-dir DIR] [--resources DIR] [--dev] [--log FILE] [--clock-offset-hours H]\n"
    "               [--ads-profile FILE] [--device-profile FILE] [--inhouse-profile FILE]\n"
    "               [--services-profile FILE] [--lang NAME]\n"
    "               [--bot off|perfect|good|sloppy] [--shop] [--more-games] [--settings]\n"
    "               [--scene NAME]\n"
    "               [--screenshot FILE [--at SECONDS] [--after TEXT]] [--console \"CMD; CMD\"]\n"
    "               [--help]\n"
    "  --seconds S        stop after S seconds, 0 to 604800 (default: until the window closes;\n"
    "                     60 headless)\n"
    "  --frames N         stop after N frames, 0 to 36288000\n"
    "  --seed N           seed of the random generator, 0 to 18446744073709551615 (default 1)\n"
    "  --data-dir DIR     where settings and saves live (default $XDG_DATA_HOME/slugger,\n"
    "                     else ~/.local/share/slugger); when it cannot be written the game\n"
    "                     still plays, but progress is not saved\n"
    "  --resources DIR    read the game's resources from DIR (default: the ones it was built\n"
    "                     with)\n"
    "  --dev              development mode (also SLUGGER_DEV=1)\n"
    "  --lang NAME        the device's language for this run instead of the desktop's (LC_ALL,\n"
    "                     LC_MESSAGES, LANG): a language of the game (english, french, german,\n"
    "                     indonesian, japanese, korean, \"brazilian portuguese\", russian,\n"
    "                     t.chinese, s.chinese, spanish) or a locale such as ja_JP.UTF-8; the\n"
    "                     game takes it on a first start, before a language is stored\n"
    "  --log FILE         also write the log to FILE\n"
    "  --clock-offset-hours H  move the device clock by H hours, -878400 to 878400\n"
    "  --ads-profile FILE how the simulated ad networks behave (default resources/sim/ads.json)\n"
    "  --device-profile FILE  the simulated phone: number, country, screen density, installed\n"
    "                     apps, contacts (default resources/sim/device.json)\n"
    "  --inhouse-profile FILE  how the maker's own ads plug-in behaves and which apps it\n"
    "                     promotes (default resources/sim/inhouse.json)\n"
    "  --services-profile FILE  how the simulated online services behave: dependency check,\n"
    "                     fetch outcome, latency, throttling, start-up messages (default\n"
    "                     resources/sim/services.json)\n"
    "  --bot SKILL        let the bot play: off, perfect, good or sloppy (default: off in the\n"
    "                     window, perfect headless); good and sloppy bots also draw bats in\n"
    "                     the shop when they can afford one\n"
    "  --shop             open the bat shop from the title screen and stay there (no play)\n"
    "  --more-games       open the \"more games\" strip from the title screen and stay there (no play)\n"
    "  --settings         open the settings panel from the title screen and stay there (no play)\n"
    "  --scene NAME       start in another scene: boot (the default), game, demo, or ui_demo\n"
    "                     (the UI toolkit's demo)\n"
    "  --fast             headless: do not wait for the wall clock\n"
    "  --headless         run without a window even when a display is present\n"
    "  --size WxH         window (or headless screen) size in pixels, each side 16 to 8192\n"
    "                     (default 540x960)\n"
    "  --screenshot FILE  write the frame drawn at --at seconds as a PNG and stop\n"
    "  --at SECONDS       when to take the screenshot, 0 to 604800 (default 1)\n"
    "  --after TEXT       headless: count --at from the first log line holding TEXT, such as\n"
    "                     \"Change State To: Gameover\" (a miss); play up to --seconds for it\n"
    "  --console \"CMD; CMD\"  run developer console commands once the game has started, such\n"
    "                     as \"coins 500; stage 3\" (\"help\" lists them in the log)\n"
    "  --help             show this text\n"
    "Exit status: 0 when the run ends as asked, 1 when it cannot start or finish (the line\n"
    "before says why), 2 for a bad argument.\n";

struct Options {
  double seconds = -1.0;  // < 0: the mode's default
  long long frames = -1;  // < 0: by seconds
  std::filesystem::path dataDir;
  bool dev = false;
  std::optional<engine::SystemLanguage> language;
  std::filesystem::path logFile;
  std::filesystem::path adsProfile;
  std::filesystem::path resources;
  std::filesystem::path deviceProfile;
  std::filesystem::path inHouseProfile;
  std::filesystem::path servicesProfile;
  std::optional<BotSkill> bot;
  bool shop = false;
  bool moreGames = false;
  bool settings = false;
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
  std::string console;
};

// Bounds of the numeric arguments, as --help states them. Times stop at a week, so frame counts
// and clock sums stay far inside their types.
constexpr double kMaxSeconds = 604800.0;
constexpr long long kMaxFrames = 36288000;  // a week at 60 frames a second
constexpr double kMaxClockOffsetHours = 24.0 * 366.0 * 100.0;
constexpr int kMinSide = 16;
constexpr int kMaxSide = 8192;

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// A finite number within [least, most]; "inf", "nan" and overflows are refused.
bool ParseBounded(std::string_view text, double least, double most, double& out) {
  double value = 0.0;
  if (!ParseNumber(text, value) || !std::isfinite(value) || value < least || value > most) return false;
  out = value;
  return true;
}

bool ParseBounded(std::string_view text, long long least, long long most, long long& out) {
  long long value = 0;
  if (!ParseNumber(text, value) || value < least || value > most) return false;
  out = value;
  return true;
}

bool ParseSize(std::string_view text, int& width, int& height) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  int w = 0;
  int h = 0;
  if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
  if (w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide) return false;
  width = w;
  height = h;
  return true;
}

int BadArgument(const std::string& line) {
  std::fprintf(stderr, "slugger: %s\n%s", line.c_str(), kUsage);
  return 2;
}

// 0: run; 1: done (help shown); 2: bad arguments.
int ParseArguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; i++) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    const std::string_view value = hasValue ? std::string_view(argv[i + 1]) : std::string_view();
    // An option that takes a value, given one it cannot use: named with the value and its range.
    const auto badValue = [&](const char* wants) {
      if (!hasValue) return BadArgument(std::string(arg) + " wants " + wants + ", and none was given");
      return BadArgument(std::string(arg) + " wants " + wants + ", not \"" + std::string(value) + "\"");
    };
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 1;
    } else if (arg == "--fast") {
      options.fast = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--seconds") {
      if (!hasValue || !ParseBounded(value, 0.0, kMaxSeconds, options.seconds))
        return badValue("a number of seconds from 0 to 604800");
      i++;
    } else if (arg == "--seed") {
      if (!hasValue || !ParseNumber(value, options.seed))
        return badValue("a whole number from 0 to 18446744073709551615");
      i++;
    } else if (arg == "--frames") {
      if (!hasValue || !ParseBounded(value, 0LL, kMaxFrames, options.frames))
        return badValue("a whole number of frames from 0 to 36288000");
      i++;
    } else if (arg == "--bot") {
      if (!hasValue || !ParseBotSkill(value)) return badValue("off, perfect, good or sloppy");
      options.bot = ParseBotSkill(value);
      i++;
    } else if (arg == "--scene") {
      if (!hasValue || value.empty() || value.front() == '-') return badValue("a scene name");
      options.scene = std::string(value);
      i++;
    } else if (arg == "--shop") {
      options.shop = true;
    } else if (arg == "--settings") {
      options.settings = true;
    } else if (arg == "--more-games") {
      options.moreGames = true;
    } else if (arg == "--dev") {
      options.dev = true;
    } else if (arg == "--lang") {
      if (!hasValue || !engine::SystemLanguageFromName(value)) {
        return badValue(
            "a language (english, french, german, indonesian, japanese, korean, "
            "\"brazilian portuguese\", russian, t.chinese, s.chinese, spanish) or a locale");
      }
      options.language = engine::SystemLanguageFromName(value);
      i++;
    } else if (arg == "--data-dir" || arg == "--log" || arg == "--ads-profile" || arg == "--device-profile" ||
               arg == "--inhouse-profile" || arg == "--services-profile" || arg == "--resources" ||
               arg == "--screenshot") {
      if (!hasValue || value.empty() || value.front() == '-') return badValue("a path");
      std::filesystem::path& target = arg == "--log"                ? options.logFile
                                      : arg == "--data-dir"         ? options.dataDir
                                      : arg == "--resources"        ? options.resources
                                      : arg == "--screenshot"       ? options.screenshot
                                      : arg == "--device-profile"   ? options.deviceProfile
                                      : arg == "--inhouse-profile"  ? options.inHouseProfile
                                      : arg == "--services-profile" ? options.servicesProfile
                                                                    : options.adsProfile;
      target = std::filesystem::path(std::string(value));
      i++;
    } else if (arg == "--clock-offset-hours") {
      if (!hasValue || !ParseBounded(value, -kMaxClockOffsetHours, kMaxClockOffsetHours, options.clockOffsetHours))
        return badValue("a number of hours from -878400 to 878400");
      i++;
    } else if (arg == "--size") {
      if (!hasValue || !ParseSize(value, options.width, options.height))
        return badValue("WxH, each side a whole number from 16 to 8192");
      i++;
    } else if (arg == "--at") {
      if (!hasValue || !ParseBounded(value, 0.0, kMaxSeconds, options.at))
        return badValue("a number of seconds from 0 to 604800");
      i++;
    } else if (arg == "--console") {
      if (!hasValue || value.empty()) return badValue("console commands, such as \"coins 500; stage 3\"");
      if (value.size() > DevCommandText::kMaxLength) return badValue("at most 4096 characters of commands");
      const std::vector<std::string> commands = DevCommandText::SplitScript(value);
      if (commands.empty()) return badValue("console commands, such as \"coins 500; stage 3\"");
      for (const std::string& command : commands) {
        const std::string name = DevCommandText::Words(command).front();
        if (DevCommands::Get().Find(name) == nullptr) {
          return BadArgument("--console: there is no command \"" + name + "\" (\"help\" lists them)");
        }
      }
      options.console = std::string(value);
      i++;
    } else if (arg == "--after") {
      if (!hasValue || value.empty()) return badValue("a text");
      options.after = std::string(value);
      i++;
    } else {
      return BadArgument("unknown argument \"" + std::string(arg) + "\"");
    }
  }
  if (options.frames >= 0 && options.seconds >= 0) return BadArgument("give --seconds or --frames, not both");
  if (options.at >= 0 && options.screenshot.empty()) return BadArgument("--at needs --screenshot");
  if (!options.after.empty() && options.screenshot.empty()) return BadArgument("--after needs --screenshot");
  if (options.at < 0) options.at = 1.0;
  return 0;
}

// Why progress could not be kept in `folder`, or none when it can: the folder is made when
// missing, and a scratch file is written in it and removed again.
std::optional<std::string> WhyNotWritable(const std::filesystem::path& folder) {
  std::string reason;
  if (!engine::CreatePrivateFolders(folder, reason))
    return "cannot make the data folder " + folder.string() + ": " + reason;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return folder.string() + " is not a folder";
  const std::filesystem::path probe = folder / (".write-check-" + std::to_string(getpid()));
  const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return "cannot write in " + folder.string() + ": " + std::strerror(errno);
  const bool wrote = write(fd, "x", 1) == 1;
  const int writeError = errno;
  close(fd);
  std::filesystem::remove(probe, ec);
  if (!wrote) return "cannot write in " + folder.string() + ": " + std::strerror(writeError);
  return std::nullopt;
}

// The lines the stores write when the data folder takes no write (or holds nothing to read).
bool IsStorageFailure(std::string_view line) {
  for (const std::string_view start : {"Prefs: could not ", "Prefs: no store attached", "SaveStore: could not save ",
                                       "LocalNotifications: cannot write ", "Deserialize - Do not have the file"}) {
    if (line.starts_with(start)) return true;
  }
  return false;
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

// The run's scene could not give a game: one line on why, and the run failed.
bool GameCouldNotStart() {
  const std::string& problem = scenes::GameSceneProblem();
  if (problem.empty()) return false;
  std::fprintf(stderr, "slugger: the game cannot start: %s (see the log)\n", problem.c_str());
  return true;
}

// Whether the setting DLC_BASE_URL names a server rather than the shipped folder.
bool ContentFromServer() {
  const std::string base = engine::Settings::Get("DLC_BASE_URL").value_or("");
  return base.starts_with("http://") || base.starts_with("https://");
}

int RunHeadless(const Options& options, engine::Engine& engine, const PlayCounter& counter, bool saving) {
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
  // A shot is taken as fast as frames go, unless the content comes from a server: then the
  // frames keep to the wall clock, so that --at lines up with the server's answers.
  run.paceToWallClock = !options.fast && (!shot || ContentFromServer());
  const std::int64_t frames = engine::RunHeadless(engine, run);
  engine.SetRenderer(nullptr);
  if (after) engine::Log::RemoveSink(after);
  if (GameCouldNotStart()) return 1;
  if (after) {
    if (!after->SeenAt()) {
      std::fprintf(stderr, "slugger: no log line held \"%s\" within %g seconds\n", options.after.c_str(), playFor);
      return 1;
    }
  }
  if (shot && !written) return 1;
  if (shot) std::printf("Screenshot written to %s.\n", options.screenshot.string().c_str());
  if (GameController::GetInstance() != nullptr) {
    std::printf("%s\n", PlaySummaryJson(counter.Counts(), frames, engine.TimeFacts().unscaledElapsed, saving).c_str());
  } else {
    std::printf("Headless run finished after %lld frames.\n", static_cast<long long>(frames));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto programStart = std::chrono::steady_clock::now();
  // Whichever way main ends, a run of repeated console lines held back is still told.
  struct FlushConsoleAtEnd {
    FlushConsoleAtEnd() = default;
    FlushConsoleAtEnd(const FlushConsoleAtEnd&) = delete;
    FlushConsoleAtEnd& operator=(const FlushConsoleAtEnd&) = delete;
    ~FlushConsoleAtEnd() { engine::Log::FlushConsole(); }
  } flushConsoleAtEnd;
  Options options;
  if (const int parsed = ParseArguments(argc, argv, options); parsed != 0) return parsed == 1 ? 0 : 2;
  std::error_code ec;
  if (!options.resources.empty() && !std::filesystem::is_directory(options.resources / "game", ec)) {
    return BadArgument("--resources wants a folder of the game's resources (with game/ in it), not \"" +
                       options.resources.string() + "\"");
  }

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

  // A data folder that takes no writes costs the player's progress, not the game: say so once.
  const std::filesystem::path dataDir =
      options.dataDir.empty() ? engine::Application::DefaultDataPath() : options.dataDir;
  const std::optional<std::string> whyNotSaved = WhyNotWritable(dataDir);
  if (whyNotSaved) {
    engine::Log::Warning("slugger: progress will not be saved: " + *whyNotSaved);
    // Every save then fails the same way, a few lines each time; the line above told it once,
    // and --log keeps the details.
    engine::Log::SetConsoleFilter([](engine::LogLevel, std::string_view line) { return !IsStorageFailure(line); });
  }

  engine::EngineConfig config;
  config.seed = options.seed;
  // Empty for the default folder: the engine narrows that one, being the game's own.
  config.dataPath = options.dataDir;
  config.resourcesPath = options.resources;
  // Other resources keep the built atlases unless they bring their own.
  if (!options.resources.empty() && !std::filesystem::is_directory(options.resources / "streaming", ec)) {
    config.streamingAssetsPath = SLUGGER_STREAMING_DIR;
  }
  const char* devEnv = std::getenv("SLUGGER_DEV");
  config.devMode = options.dev || (devEnv != nullptr && std::string_view(devEnv) == "1");
  config.systemLanguage = options.language;
  config.screenWidth = options.width;
  config.screenHeight = options.height;
  engine::Engine engine(config);
  // The online services' threads end before the engine does; what they recorded is written first.
  struct ServicesEnd {
    ~ServicesEnd() { platform::services::OnlineServices::Reset(); }
  } servicesEnd;
  // The save key is derived and the sounds are made while the window opens and the first
  // frames draw; in the window nothing waits for the sounds.
  if (!whyNotSaved) platform::SaveStore::PrepareKey(XMLSerializer::SaveConfig(), !options.headless);
  audio::StartMakingSoundSets(!options.headless);

  const bool fontsOk = engine::sdl::CheckFonts();
  if (!options.headless) {
    std::string whyNot;
    engine::sdl::WindowConfig windowConfig;
    windowConfig.width = options.width;
    windowConfig.height = options.height;
    windowConfig.icon = engine::Application::ResourcesPath() / "icons" / "app_icon.png";
    window = engine::sdl::Window::Open(windowConfig, &whyNot);
    if (window == nullptr) {
      std::printf("Running headless: %s.\n", whyNot.c_str());
      audio::StartMakingSoundSets(false);
    }
  }
  // Without fonts every label would be blank: a window or a screenshot is no use then.
  if (!fontsOk && (window != nullptr || !options.screenshot.empty())) {
    std::fprintf(stderr, "slugger: the game cannot start: its fonts are missing (see the log)\n");
    return 1;
  }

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
  if (!options.inHouseProfile.empty() && !platform::SimInHouseAds::Get().LoadProfileFile(options.inHouseProfile)) {
    std::fprintf(stderr, "slugger: cannot use the in-house ads profile %s (see the log)\n",
                 options.inHouseProfile.string().c_str());
    return 2;
  }
  if (!options.servicesProfile.empty() &&
      !platform::services::OnlineServices::Get().LoadProfileFile(options.servicesProfile)) {
    std::fprintf(stderr, "slugger: cannot use the services profile %s (see the log)\n",
                 options.servicesProfile.string().c_str());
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
  // The content cache over this run's data folder, scanned from now on; headless, its requests
  // too end when made, for the same reason, except from a server: its answers take their own
  // time, and the loading curtain shows the download meanwhile.
  engine::ContentCacheOptions contentCache;
  contentCache.folder = engine::ContentCache::FolderFor(engine::Application::DataPath());
  contentCache.synchronous = window == nullptr && !ContentFromServer();
  DLCLoader::UseContentCache(std::make_shared<engine::ContentCache>(std::move(contentCache)));
  RegisterScenes();
  const std::string& scene = options.scene;
  if (!engine::SceneManager::IsRegistered(scene)) {
    return BadArgument("--scene wants boot, game, demo or ui_demo, not \"" + scene + "\"");
  }
  const auto counter = std::make_shared<PlayCounter>();
  engine::Log::AddSink(counter);
  // The bot is a player kept across scene loads; off, it only watches.
  engine::SceneObject* botObject = engine::CreateObject("AutoplayBot");
  engine::KeepAcrossScenes(botObject);
  AutoplayBot* bot = botObject->AddComponent<AutoplayBot>();
  bot->skill = options.bot.value_or(window == nullptr ? BotSkill::Perfect : BotSkill::Off);
  bot->openShop = options.shop;
  bot->openMoreGames = options.moreGames;
  bot->openSettings = options.settings;
  bot->visitShop = AutoplayBot::VisitsShopByDefault(bot->skill);
  if (!options.console.empty()) {
    engine::SceneObject* scriptObject = engine::CreateObject("ConsoleScript");
    engine::KeepAcrossScenes(scriptObject);
    scriptObject->AddComponent<ConsoleScript>()->script = options.console;
  }
  if (!engine.LoadSceneNow(scene)) {
    std::fprintf(stderr, "slugger: the game cannot start: the scene \"%s\" did not load\n", scene.c_str());
    return 1;
  }
  if (window == nullptr) return RunHeadless(options, engine, *counter, !whyNotSaved);

  engine::sdl::WindowRun run;
  run.seconds = options.seconds > 0 ? options.seconds : 0.0;
  run.frames = options.frames;
  run.programStart = programStart;
  run.afterFirstFrame = [&audioDevice] { audioDevice.StartOpening(); };
  bool titleShown = false;
  // The title counts as shown once it is drawn with its art, which streams in with the atlas.
  bool artIn = false;
  const engine::EventToken artToken = ui::Atlas::OnDynamicallyLoaded().Add([&artIn](ui::Atlas& atlas) {
    if (atlas.Name() == scenes::art::kGameAtlasName) artIn = true;
  });
  run.afterEachFrame = [&audioDevice, &titleShown, &artIn, programStart] {
    audioDevice.FinishOpening();
    const GameController* game = GameController::GetInstance();
    if (!titleShown && artIn && game != nullptr && game->state == GameState::TitleScreen) {
      titleShown = true;
      const auto ms =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - programStart);
      engine::Log::Info("Window: the title shown " + std::to_string(ms.count()) + " ms after start");
    }
  };
  run.screenshot = options.screenshot;
  run.screenshotAt = options.at;
  bool written = false;
  const std::int64_t frames = window->Run(engine, run, &written);
  ui::Atlas::OnDynamicallyLoaded().Remove(artToken);
  if (GameCouldNotStart()) return 1;
  if (!options.screenshot.empty()) {
    if (!written) {
      engine::Log::Error("Screenshot: cannot write " + options.screenshot.string());
      return 1;
    }
    std::printf("Screenshot written to %s.\n", options.screenshot.string().c_str());
  }
  std::printf("Window closed after %lld frames (%lld drawn).\n", static_cast<long long>(frames),
              static_cast<long long>(window->FramesDrawn()));
  return 0;
}
