// The developer console in the game: opened with the backquote key and typed into through the
// window's keyboard events, and each of its commands run once, with bad words refused.
#include "dev_console/dev_console.h"

#include "dev_console/dev_commands.h"
#include "engine/application.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/scene_manager.h"
#include "engine/sdl/input_mapper.h"
#include "engine/time.h"
#include "game/game_controller.h"
#include "game/game_enums.h"
#include "game_scene_rig.h"
#include "platform/sim_ad_networks.h"
#include "progression/game_save.h"
#include "services/localization_controller.h"
#include "ui/label.h"
#include "ui/localization.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using gametest::GameScene;

// Keys and typed text as SDL reports them, through the window's input mapping.
class Keyboard {
 public:
  // Both size pairs are the engine screen's own width and height, so the mapper is handed the same
  // size twice. The scene is held by reference and has to outlive this object.
  explicit Keyboard(GameScene& scene) : scene_(scene) {
    mapper_.SetSizes(engine::Screen::Width(), engine::Screen::Height(), engine::Screen::Width(),
                     engine::Screen::Height());
  }
  // Sends key down, then the typed text if there is any, then key up, and steps the world once.
  // The whole press therefore falls inside one frame. Keys that type nothing, such as Return, Up
  // or Escape, are sent with no text event.
  void Key(SDL_Keycode key, const char* text = nullptr) {
    Send(SDL_KEYDOWN, key);
    if (text != nullptr) {
      SDL_Event typed{};
      typed.type = SDL_TEXTINPUT;
      // SDL's text field is a fixed-size array, so the copy is bounded by its size: longer text is
      // cut and still ends in a null.
      std::snprintf(typed.text.text, sizeof typed.text.text, "%s", text);
      mapper_.Handle(typed, scene_.World().GetEngine().InputEvents());
    }
    Send(SDL_KEYUP, key);
    scene_.World().Step();
  }
  // Each character a frame, spaces with the space bar, as a player types them.
  void Type(const std::string& text) {
    for (char c : text) {
      // The text event takes a C string, so each character is given its own terminator. Every
      // character but the space is sent under the key code of "a", and what it really is travels
      // in the text alone. "coins 500" takes nine presses and so nine frames.
      const char one[2] = {c, '\0'};
      Key(c == ' ' ? SDLK_SPACE : SDLK_a, one);
    }
  }

 private:
  void Send(Uint32 type, SDL_Keycode key) {
    // Zeroing the event leaves the fields not set here at 0, so a key arrives with no modifiers
    // held and not as a repeat.
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    mapper_.Handle(event, scene_.World().GetEngine().InputEvents());
  }
  GameScene& scene_;
  engine::sdl::InputMapper mapper_;
};

// Starting from "boot" means the title is not there yet when the scene is built; callers wait for
// it with AtTheTitle before they touch anything.
GameScene::Options FromBoot(bool devMode) {
  GameScene::Options options;
  options.scene = "boot";
  options.devMode = devMode;
  return options;
}

bool AtTheTitle(GameScene& scene) {
  return scene.World().RunUntil(
      [] {
        // The controller is checked for null on each try because the wait may begin before it
        // exists.
        return GameController::GetInstance() != nullptr &&
               GameController::GetInstance()->state == GameState::TitleScreen;
      },
      20.0);
}

// A missing object and an inactive one both give false. Where that difference matters, a test has
// to check with Find that the object exists.
bool Shown(GameScene& scene, const char* name) {
  engine::SceneObject* object = scene.World().Find(name);
  return object != nullptr && object->ActiveInHierarchy();
}

TEST(DevConsole, TheBackquoteKeyOpensItAndWhatIsTypedRunsWithoutReachingTheGame) {
  GameScene scene(FromBoot(true));  // dev mode shows the console
  ASSERT_TRUE(AtTheTitle(scene));
  ASSERT_TRUE(Shown(scene, "gmCommand"));
  EXPECT_FALSE(Shown(scene, "console"));
  Keyboard keys(scene);
  // The key comes with its text, as a real keyboard sends it, so the console has a "`" to leave
  // out of its input line.
  keys.Key(SDLK_BACKQUOTE, "`");
  ASSERT_TRUE(Shown(scene, "console"));
  EXPECT_TRUE(engine::Input::TextEntry());

  keys.Type("coins 500");
  auto* input = scene.Get<ui::Label>("command line");
  ASSERT_NE(input, nullptr);
  // The label holds the prompt "> " and the cursor "_" around the typed words, so an empty line
  // reads "> _".
  EXPECT_EQ(input->Text(), "> coins 500_");               // the backquote that opened it is not typed
  EXPECT_EQ(GameScene::State(), GameState::TitleScreen);  // the space typed started no run
  // Return runs the line. The effect is checked in the game's coins and on the coins label, then
  // in the log, where "Console> " marks the command and "Console: " its answer.
  keys.Key(SDLK_RETURN);
  EXPECT_EQ(GameScene::Game().coins, 500);
  EXPECT_EQ(scene.Get<ui::Label>("coins")->Text(), "500");
  EXPECT_TRUE(scene.World().Logged("Console> coins 500"));
  EXPECT_TRUE(scene.World().Logged("Console: coins 500"));
  EXPECT_EQ(input->Text(), "> _");
  // The log's last line is the answer; the statistics read the fixed step.
  auto* last = scene.Get<ui::Label>("line " + std::to_string(DevConsole::kLogLines));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->Text(), "Console: coins 500");
  // At a fixed step of 1/60 s a frame lasts 16.7 ms. The comparison stops after 22 characters, at
  // the "t", so the figures that follow are free to vary.
  EXPECT_EQ(scene.Get<ui::Label>("stats")->Text().substr(0, 22), "60.0 FPS   16.7 ms   t");
  // Gizmo labels name what can be tapped, where it is.
  bool namedShop = false;
  for (ui::Label* label : engine::Engine::Get().FindAll<ui::Label>()) {
    // The object name "gizmo" does not say which thing is labelled, so a match needs the text as
    // well.
    namedShop = namedShop || (label->Object().Name() == "gizmo" && label->Text() == "shop button");
  }
  EXPECT_TRUE(namedShop);

  // Up brings the command back; Tab shows warnings and errors only; Escape closes the console
  // and asks nothing more.
  keys.Key(SDLK_UP);
  EXPECT_EQ(input->Text(), "> coins 500_");
  // Backspace edits the recalled command, turning 500 into 50. The edited line is never run, as
  // Escape closes the console first.
  keys.Key(SDLK_BACKSPACE);
  EXPECT_EQ(input->Text(), "> coins 50_");
  keys.Key(SDLK_TAB);
  EXPECT_EQ(DevConsole::Current()->filter(), DevConsole::Filter::Warning);
  // The answer to the coins command is neither a warning nor an error, so the filter takes it off
  // the last line.
  EXPECT_NE(last->Text(), "Console: coins 500");
  keys.Key(SDLK_ESCAPE);
  EXPECT_FALSE(Shown(scene, "console"));
  EXPECT_FALSE(Shown(scene, "quit"));
  EXPECT_FALSE(engine::Input::TextEntry());
  keys.Key(SDLK_BACKQUOTE, "`");
  EXPECT_TRUE(Shown(scene, "console"));
  keys.Key(SDLK_BACKQUOTE, "`");
  EXPECT_FALSE(Shown(scene, "console"));
  // Closed, the space bar swings again: here, it starts a run.
  keys.Key(SDLK_SPACE, " ");
  scene.Play(0.2);
  EXPECT_NE(GameScene::State(), GameState::TitleScreen);
}

TEST(DevConsole, OutOfDevModeItStaysHidden) {
  GameScene scene(FromBoot(false));
  ASSERT_TRUE(AtTheTitle(scene));
  // Without this check a missing "gmCommand" would pass the next line too, since Shown gives false
  // for both.
  ASSERT_NE(scene.World().Find("gmCommand"), nullptr);
  EXPECT_FALSE(Shown(scene, "gmCommand"));
  Keyboard(scene).Key(SDLK_BACKQUOTE, "`");
  EXPECT_FALSE(Shown(scene, "console"));
  EXPECT_FALSE(engine::Input::TextEntry());
  // The command is refused as well as the key, so the console cannot be opened by going round the
  // keyboard.
  EXPECT_FALSE(DevCommands::Get().Run("console open").ok);
}

TEST(DevConsole, EachCommandDoesWhatItSays) {
  GameScene scene;
  ASSERT_TRUE(scene.Loaded());
  scene.Play(0.5);
  // The cases read this controller through the reference, and "scene game" expects another
  // instance in its place. That case has to stay last.
  GameController& game = GameScene::Game();
  struct Case {
    const char* line;
    // Null skips the comparison of the answer, as the screenshot case does.
    const char* answer;
    // Evaluated after the scene has played on for 0.5, so effects that land at the end of a frame
    // are in place.
    std::function<bool()> done;
  };
  // The cases share one scene and run in order, each leaving its state to the next: "ads fill on"
  // and "offline off" undo the case before them. Stages are typed from 1 but stored from 0, so
  // "stage 3" has to give 2.
  const std::vector<Case> cases = {
      {"help", "help - lists the commands", [] { return true; }},
      {"coins 1234", "coins 1234", [&] { return game.coins == 1234 && GameSave::CurrentGameData().coins == 1234; }},
      {"stage 3", "the next run starts at STAGE 3",
       [&] { return game.stage() == 2 && GameSave::CurrentGameData().stage == 2; }},
      {"bat b5", "bat b5 owned and in use", [&] { return game.isUsingBat("b5") && game.isBatOwned("b5"); }},
      {"timescale 0.5", "time scale 0.5", [] { return engine::Time::TimeScale() == 0.5f; }},
      {"ads fill off", "no ad load fills",
       [] { return platform::SimAdNetworks::Get().Profile().kinds[0][1].fillRate == 0.0f; }},
      {"ads fill on", "every ad load fills",
       [] { return platform::SimAdNetworks::Get().Profile().kinds[2][0].fillRate == 1.0f; }},
      {"offline on", "the device is offline",
       [] { return engine::Application::Reachability() == engine::NetworkReachability::NotReachable; }},
      {"offline off", "the device is online",
       [] { return engine::Application::Reachability() != engine::NetworkReachability::NotReachable; }},
      {"clock +25", "the device clock is 25 h off the real one",
       [] { return engine::Clock::Offset() == std::chrono::hours(25); }},
      {"screenshot shot.png", nullptr,
       [&] { return scene.World().GetEngine().AppFacts().screenshotRequest.filename() == "shot.png"; }},
      {"lang brazilian portuguese", "the language is brazilian portuguese (saved)",
       [] {
         // The language is held in two places, the UI's localization and the controller, and the
         // command has to change both.
         return ui::Localization::Language() == "brazilian portuguese" &&
                LocalizationController::GetInstance()->getCurrentLanguage() == "brazilian portuguese";
       }},
      {"scene game", "loading the scene game", [&] { return GameController::GetInstance() != &game; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // With the logs cleared, a line found below can only come from this case.
    scene.World().ClearLogs();
    const DevCommandResult result = DevCommands::Get().Run(c.line);
    EXPECT_TRUE(result.ok);
    ASSERT_FALSE(result.lines.empty());
    if (c.answer != nullptr) {
      EXPECT_EQ(result.lines.front(), c.answer);
    }
    EXPECT_TRUE(scene.World().Logged(std::string("Console> ") + c.line));
    EXPECT_TRUE(scene.World().Logged("Console: " + result.lines.front()));
    scene.Play(0.5);  // the time scale stays as set; a scene loads at the end of the frame
    EXPECT_TRUE(c.done());
  }
  // Help answers with one line for each registered command.
  EXPECT_EQ(DevCommands::Get().Run("help").lines.size(), DevCommands::Get().All().size());
}

TEST(DevConsole, BadWordsAreRefusedWithAClearLineAndChangeNothing) {
  GameScene scene;
  ASSERT_TRUE(scene.Loaded());
  scene.Play(0.5);
  const int coins = GameScene::Game().coins;
  struct Case {
    const char* line;
    const char* answer;
  };
  // Each number is tried past its limits: 1000000001 is one above the largest coin count, and the
  // twenty-digit one does not fit in 64 bits, so it must be refused and not wrapped. "1e3" would
  // be out of range even if read as 1000.
  const std::vector<Case> cases = {
      {"", "no command given; help lists them"},
      {"frobnicate 3", "unknown command \"frobnicate\"; help lists them"},
      {"coins", "coins is written \"coins N\""},
      {"coins 1 2", "coins is written \"coins N\""},
      {"coins abc", "coins wants a whole number from 0 to 1000000000, not \"abc\""},
      {"coins -1", "coins wants a whole number from 0 to 1000000000, not \"-1\""},
      {"coins 1000000001", "coins wants a whole number from 0 to 1000000000, not \"1000000001\""},
      {"coins 99999999999999999999", "coins wants a whole number from 0 to 1000000000, not \"99999999999999999999\""},
      {"stage 0", "stage wants a whole number from 1 to 10000, not \"0\""},
      {"stage 2.5", "stage wants a whole number from 1 to 10000, not \"2.5\""},
      {"bat b9", "bat wants a bat id from b0 to b8, not \"b9\""},
      {"timescale -1", "timescale wants a number from 0 to 10, not \"-1\""},
      {"timescale nan", "timescale wants a number from 0 to 10, not \"nan\""},
      {"timescale 1e3", "timescale wants a number from 0 to 10, not \"1e3\""},
      {"ads fill maybe", "ads is written \"ads fill on|off\""},
      {"ads show on", "ads is written \"ads fill on|off\""},
      {"offline yes", "offline wants on or off, not \"yes\""},
      {"clock tomorrow", "clock wants +H, hours from -878400 to +878400, not \"tomorrow\""},
      {"clock ++3", "clock wants +H, hours from -878400 to +878400, not \"++3\""},
      {"screenshot ../shot.png",
       "screenshot wants a plain file name (written in the data folder), not \"../shot.png\""},
      {"scene nowhere", "scene: there is no scene \"nowhere\""},
      {"lang klingon",
       "lang wants one of english, french, german, indonesian, japanese, korean, brazilian "
       "portuguese, russian, t.chinese, s.chinese, spanish, not \"klingon\""},
      {"lang",
       "lang wants one of english, french, german, indonesian, japanese, korean, brazilian portuguese, "
       "russian, t.chinese, s.chinese, spanish, not \"\""},
      {"log loud", "log: the console is not shown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    scene.World().ClearLogs();
    const DevCommandResult result = DevCommands::Get().Run(c.line);
    EXPECT_FALSE(result.ok);
    // A refusal is a single line, and it is logged once as a warning.
    ASSERT_EQ(result.lines.size(), 1u);
    EXPECT_EQ(result.lines.front(), c.answer);
    EXPECT_EQ(scene.World().Logs().Count(engine::LogLevel::Warning, std::string("Console: ") + c.answer), 1u);
  }
  // Some effects wait for the end of a frame, as a scene load does, so a few frames pass before
  // checking that nothing changed.
  scene.Play(0.2);
  EXPECT_EQ(GameScene::Game().coins, coins);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_EQ(engine::SceneManager::ActiveScene().Name(), "game");

  // During a run the stage and the bat stay as they are.
  scene.TapOn("tap area");
  ASSERT_TRUE(scene.PlayUntil(GameState::BallInFlight));
  // "stage 4" is within the range the command takes, so it is the run in progress that gets it
  // refused. Had it been accepted, stage() would read 3.
  EXPECT_EQ(DevCommands::Get().Run("stage 4").lines.front(), "stage: not during a run (quit to the title first)");
  EXPECT_EQ(DevCommands::Get().Run("bat b2").lines.front(), "bat: not during a run (quit to the title first)");
  EXPECT_EQ(GameScene::Game().stage(), 0);
  EXPECT_TRUE(GameScene::Game().isUsingBat("b0"));
}

}  // namespace
