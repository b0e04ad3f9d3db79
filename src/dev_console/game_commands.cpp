/*
 * Defines the commands that let a developer steer the running game from the console: progress,
 * time, simulated ads and connection, scenes, language and the console itself.
 * RegisterGameCommands puts them into a DevCommands registry, most of them through Add, which
 * wraps a handler so that the number of words is checked first. A handler then parses its words,
 * looks up the object it needs, and answers with a refusal or with a line saying what is now in
 * force. Handlers keep no state of their own; they change the game's shared objects.
 */
#include "dev_console/game_commands.h"

#include "dev_console/dev_commands.h"
#include "dev_console/dev_console.h"
#include "engine/application.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/number_text.h"
#include "engine/scene_manager.h"
#include "game/game_controller.h"
#include "game/game_data_loader.h"
#include "game/game_view.h"
#include "platform/ad_profile.h"
#include "platform/sim_ad_networks.h"
#include "progression/game_data.h"
#include "progression/shop_item.h"
#include "screens/game_freeze.h"
#include "services/localization_controller.h"
#include "ui/localization.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;
using Result = DevCommandResult;

// 878400 hours. The refusal in ClockCommand spells this number out, so the two must change
// together. In seconds it is 3162240000, more than a 32-bit integer holds but well within the
// 64-bit count used there.
constexpr double kMaxClockHours = 24.0 * 366.0 * 100.0;
// TimeScale's refusal and the help text also name this limit.
constexpr double kMaxTimeScale = 10.0;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The words a command takes, or why not: "coins wants N, a whole number from 0 to 1000000000".
std::optional<Result> WrongCount(const DevCommand& command, const Args& args, std::size_t count) {
  if (args.size() == count) return std::nullopt;
  // For "coins" without a number the answer is: coins is written "coins N".
  return Result::Refused(command.name + " is written \"" + command.usage + "\"");
}

GameController* Game() { return GameController::GetInstance(); }

// Every state but these two counts as a run, so a newly added menu state blocks the stage and bat
// commands until it is listed here.
bool InRun(const GameController& game) {
  return game.state != GameState::TitleScreen && game.state != GameState::ShopBat;
}

// Reads the registry when it runs, so commands added later are listed too, in the order they were
// added.
Result Help(DevCommands& commands) {
  Result result;
  for (const DevCommand& c : commands.All()) result.lines.push_back(c.usage + " - " + c.help);
  return result;
}

Result Coins(const Args& args) {
  // args[0] exists because Add has checked the count; the other handlers registered through Add
  // rely on this too. The range is tested before the value is narrowed to int.
  const std::optional<long long> n = DevCommandText::Whole(args[0], 0, GameData::kMaxCoins);
  if (!n) return Result::Refused("coins wants a whole number from 0 to 1000000000, not " + Quoted(args[0]));
  GameController* game = Game();
  if (game == nullptr) return Result::Refused("coins: no game is running");
  game->setCoins(static_cast<int>(*n));
  // A game without a view still takes the coins; only the button's refresh is left out.
  if (GameView* view = game->gameViewController.Get()) view->refreshBatRandomUnlockBtn();
  return Result::Done("coins " + std::to_string(*n));
}

Result StageCommand(const Args& args) {
  // The player counts stages from 1 and the game from 0, so the upper limit is one above kMaxStage
  // and "stage 5" is passed on as 4.
  const std::optional<long long> n = DevCommandText::Whole(args[0], 1, GameData::kMaxStage + 1);
  if (!n) return Result::Refused("stage wants a whole number from 1 to 10000, not " + Quoted(args[0]));
  GameController* game = Game();
  if (game == nullptr) return Result::Refused("stage: no game is running");
  if (!game->debug_jumpToStage(static_cast<int>(*n) - 1)) {
    return Result::Refused("stage: not during a run (quit to the title first)");
  }
  return Result::Done("the next run starts at STAGE " + std::to_string(*n));
}

Result Bat(const Args& args) {
  const std::string& id = args[0];
  // The length is tested first, so both characters exist when they are read. "b8" passes, while
  // "b9", "b10" and "B1" are refused.
  const bool wellFormed = id.size() == 2 && id[0] == 'b' && id[1] >= '0' && id[1] <= '8';
  if (!wellFormed) return Result::Refused("bat wants a bat id from b0 to b8, not " + Quoted(id));
  GameController* game = Game();
  if (game == nullptr) return Result::Refused("bat: no game is running");
  // Refused before anything is changed, so a run keeps the bat it was started with.
  if (InRun(*game)) return Result::Refused("bat: not during a run (quit to the title first)");
  // Tested before the bat is marked as owned, so an id without a profile does not end up among the
  // owned bats.
  if (!loadBatProfile(id)) return Result::Refused("bat: the bat " + id + " has no profile");
  game->setBatOwned(id);
  if (!game->setBat(id)) return Result::Refused("bat: the bat " + id + " cannot be used");
  // The shop shows what is owned and which bat is in use.
  for (ShopItem* slot : engine::Engine::Get().FindAll<ShopItem>(true)) {
    // Each slot is set up again from the game, since the change did not come from the shop; the
    // slot of the new bat is then selected as well.
    slot->init(*game);
    if (slot->ID == id) slot->selectItem(*game);
  }
  if (GameView* view = game->gameViewController.Get()) {
    view->setDMGLabels();
    view->refreshBatRandomUnlockBtn();
  }
  return Result::Done("bat " + id + " owned and in use");
}

Result TimeScale(const Args& args) {
  const std::optional<double> x = DevCommandText::Decimal(args[0], 0.0, kMaxTimeScale);
  if (!x) return Result::Refused("timescale wants a number from 0 to 10, not " + Quoted(args[0]));
  // Set through GameFreeze, which also knows about pauses; while the game is frozen the answer
  // says that the new speed has to wait.
  GameFreeze::SetTimeScale(static_cast<float>(*x));
  // Written from the double, not from the float passed on, so 0.1 is answered as 0.1 without a
  // float's rounding error.
  const std::string scale = engine::ShortestText(*x, engine::ShortestLayout::General);
  if (GameFreeze::Frozen()) return Result::Done("time scale " + scale + " once the game goes on (it is paused)");
  return Result::Done("time scale " + scale);
}

Result Ads(const Args& args) {
  // The second word is read only after "fill"; any other first word gives no value and ends in the
  // same refusal as a bad on or off.
  const std::optional<bool> on = args[0] == "fill" ? DevCommandText::OnOff(args[1]) : std::nullopt;
  if (!on) return Result::Refused("ads is written \"ads fill on|off\"");
  platform::SimAdNetworks& ads = platform::SimAdNetworks::Get();
  // Works on a copy and sets it back whole, so the profile's other settings are kept. The fill
  // rates are overwritten for all kinds of all networks: "off" followed by "on" leaves them at 1,
  // not at what they were before.
  platform::AdProfile profile = ads.Profile();
  for (auto& network : profile.kinds) {
    for (platform::AdKindProfile& kind : network) kind.fillRate = *on ? 1.0f : 0.0f;
  }
  ads.SetProfile(profile);
  return Result::Done(*on ? "every ad load fills" : "no ad load fills");
}

Result Offline(const Args& args) {
  const std::optional<bool> on = DevCommandText::OnOff(args[0]);
  if (!on) return Result::Refused("offline wants on or off, not " + Quoted(args[0]));
  platform::SimAdNetworks& ads = platform::SimAdNetworks::Get();
  platform::AdProfile profile = ads.Profile();
  // The simulated ads and the application's reachability are two separate settings, changed
  // together so that the ads and the rest of the game agree on whether there is a connection.
  profile.offline = *on;
  ads.SetProfile(profile);
  engine::Application::SetReachability(*on ? engine::NetworkReachability::NotReachable
                                           : engine::NetworkReachability::ReachableViaLocalArea);
  return Result::Done(*on ? "the device is offline" : "the device is online");
}

Result ClockCommand(const Args& args) {
  const std::optional<double> hours = DevCommandText::Decimal(args[0], -kMaxClockHours, kMaxClockHours);
  if (!hours) return Result::Refused("clock wants +H, hours from -878400 to +878400, not " + Quoted(args[0]));
  // Rounded to whole seconds: 0.5 hours is 1800 s, while 0.0001 hours is 0.36 s and moves nothing.
  engine::Clock::Advance(std::chrono::seconds(std::llround(*hours * 3600.0)));
  // The answer gives the clock's whole offset, not the step just asked for, so it includes earlier
  // moves.
  const double offset = static_cast<double>(engine::Clock::Offset().count()) / 3600.0;
  return Result::Done("the device clock is " + engine::ShortestText(offset, engine::ShortestLayout::General) +
                      " h off the real one");
}

Result Screenshot(const Args& args) {
  // The capture itself judges the name. A name with a space does not get this far, because it
  // arrives as two words and fails the count.
  if (!engine::Application::CaptureScreenshot(args[0])) {
    return Result::Refused("screenshot wants a plain file name (written in the data folder), not " + Quoted(args[0]));
  }
  return Result::Done("the next frame goes to " + (engine::Application::DataPath() / args[0]).string());
}

Result SceneCommand(const Args& args) {
  const std::string& name = args[0];
  // Checked apart from the loading, so that a mistyped name and a scene that cannot load at the
  // moment get different answers.
  if (!engine::SceneManager::IsRegistered(name)) return Result::Refused("scene: there is no scene " + Quoted(name));
  if (!engine::SceneManager::LoadScene(name)) return Result::Refused("scene: " + Quoted(name) + " cannot load now");
  return Result::Done("loading the scene " + name);
}

Result LogFilter(const Args& args) {
  // A closed console on an active object is still found, so the filter can be set before it is
  // opened.
  DevConsole* console = DevConsole::Current();
  if (console == nullptr) return Result::Refused("log: the console is not shown");
  const std::optional<DevConsole::Filter> filter = DevConsole::ParseFilter(args[0]);
  if (!filter) return Result::Refused("log wants all, warning or error, not " + Quoted(args[0]));
  console->setFilter(*filter);
  return Result::Done("the log shows " + DevConsole::FilterName(*filter));
}

Result Gizmos(const Args& args) {
  DevConsole* console = DevConsole::Current();
  if (console == nullptr) return Result::Refused("gizmos: the console is not shown");
  const std::optional<bool> on = DevCommandText::OnOff(args[0]);
  if (!on) return Result::Refused("gizmos wants on or off, not " + Quoted(args[0]));
  console->showGizmos(*on);
  return Result::Done(*on ? "gizmo labels on" : "gizmo labels off");
}

Result ConsoleView(const Args& args) {
  DevConsole* console = DevConsole::Current();
  if (console == nullptr) return Result::Refused("console: the console is not shown (the setting SHOW_DEV_CONSOLE)");
  if (args[0] == "open") {
    console->open();
  } else if (args[0] == "close") {
    console->close();
  } else {
    return Result::Refused("console wants open or close, not " + Quoted(args[0]));
  }
  // Read back from the console, so asking for the state it is already in is answered as done.
  return Result::Done(console->isOpen() ? "the console is open" : "the console is closed");
}

// "lang brazilian portuguese": a name may hold a space, so every word is the name.
Result Lang(const Args& args) {
  std::string name;
  // The words are joined with single spaces, so extra spaces between them do not matter.
  for (const std::string& word : args) name += (name.empty() ? "" : " ") + word;
  LocalizationController* localization = LocalizationController::GetInstance();
  if (localization == nullptr) return Result::Refused("lang: no localization in this scene");
  // "lang" without a name comes here too, which makes it a way to list the known languages.
  if (name.empty() || !localization->containLanguage(name)) {
    std::string known;
    for (const std::string& language : ui::Localization::KnownLanguages())
      known += (known.empty() ? "" : ", ") + language;
    return Result::Refused("lang wants one of " + known + ", not " + Quoted(name));
  }
  localization->setCurrentLanguage(name);
  return Result::Done("the language is " + name + " (saved)");
}

// A command taking `count` words, with the count checked before its handler runs.
void Add(DevCommands& commands, std::string name, std::string usage, std::string help, std::size_t count,
         Result (*run)(const Args&)) {
  DevCommand command{std::move(name), std::move(usage), std::move(help), nullptr};
  // The lambda copies `command` while its handler is still null, so the handler does not contain
  // itself. The copy supplies the name and usage for the refusal, and does not depend on where the
  // registry keeps its entries.
  command.handler = [command, count, run](const Args& args) {
    if (std::optional<Result> wrong = WrongCount(command, args, count)) return *wrong;
    return run(args);
  };
  commands.Register(std::move(command));
}

}  // namespace

void RegisterGameCommands(DevCommands& commands) {
  // The handler holds a reference to the registry it is stored in, so that registry must stay at
  // the same address for as long as the command can run.
  commands.Register({"help", "help", "lists the commands", [&commands](const Args&) { return Help(commands); }});
  Add(commands, "coins", "coins N", "sets the coins, 0 to 1000000000 (saved)", 1, Coins);
  Add(commands, "stage", "stage N", "the next run starts at STAGE N, 1 to 10000 (saved; between runs)", 1,
      StageCommand);
  Add(commands, "bat", "bat ID", "owns and equips a bat, b0 to b8 (saved; between runs)", 1, Bat);
  Add(commands, "timescale", "timescale X", "runs the game at X times its speed, 0 to 10", 1, TimeScale);
  // Two words, because "fill" counts as one of them.
  Add(commands, "ads", "ads fill on|off", "every simulated ad load fills, or none does", 2, Ads);
  Add(commands, "offline", "offline on|off", "the device loses or gets back its connection", 1, Offline);
  Add(commands, "clock", "clock +H", "moves the device clock by H hours (-H goes back)", 1, ClockCommand);
  Add(commands, "screenshot", "screenshot FILE", "writes the next frame as a PNG in the data folder", 1, Screenshot);
  // Registered without Add because the number of words varies with the language's name.
  commands.Register({"lang", "lang NAME", "switches the game's language, such as japanese or t.chinese (saved)", Lang});
  Add(commands, "scene", "scene NAME", "loads a scene: boot, game, demo or ui_demo", 1, SceneCommand);
  Add(commands, "log", "log all|warning|error", "the console's log shows lines of that level and above", 1, LogFilter);
  Add(commands, "console", "console open|close", "opens or closes this console (for a screenshot)", 1, ConsoleView);
  Add(commands, "gizmos", "gizmos on|off", "names the scene's objects where they are on screen", 1, Gizmos);
}
