// Pausing the game scene as a player does: Escape, the HUD's pause button and the panel's
// buttons through taps at their screen points, and the window losing focus or being minimised
// through the SDL events the window hears.
#include "audio/audio_controller.h"
#include "engine/application.h"
#include "engine/audio/audio_mixer.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/sdl/input_mapper.h"
#include "engine/time.h"
#include "game/ball_controller.h"
#include "game/game_controller.h"
#include "game/game_enums.h"
#include "game_scene_rig.h"
#include "screens/temp_setting_btn.h"
#include "ui/sprite.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gametest::GameScene;

bool Shown(GameScene& scene, const char* name) {
  engine::SceneObject* object = scene.World().Find(name);
  return object != nullptr && object->ActiveInHierarchy();
}

float BallY() { return GameScene::Game().currentBall()->y; }

// From the title into a run, past the tutorial's pitch, with the next ball on its way.
void StartRun(GameScene& scene) {
  ASSERT_TRUE(scene.Loaded());
  scene.TapOn("tap area");
  ASSERT_TRUE(scene.PlayUntil(GameState::BallInFlight));
  ASSERT_TRUE(scene.SwingAtNextBall());
  scene.Play(1.0);
  ASSERT_TRUE(scene.World().RunUntil(
      [] {
        GameController* game = GameController::GetInstance();
        return game->state == GameState::BallInFlight && game->currentBall() != nullptr &&
               game->currentBall()->y > 0.1f;
      },
      10.0));
}

// The window's events as SDL reports them, applied as the window applies them.
void WindowEvent(GameScene& scene, engine::sdl::FocusTracker& focus, SDL_WindowEventID id) {
  engine::sdl::InputMapper mapper;
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = static_cast<Uint8>(id);
  focus.Apply(mapper.Handle(event, scene.World().GetEngine().InputEvents()), scene.World().GetEngine());
}

TEST(Pause, EscapeOrThePauseButtonFreezesTheRunUntilResumeOrEscapeAgain) {
  GameScene scene;
  StartRun(scene);
  EXPECT_TRUE(engine::Application::EscapeHandledByGame());  // the window leaves Escape to the game
  ASSERT_TRUE(Shown(scene, "pause button"));

  for (const bool byButton : {false, true}) {
    SCOPED_TRACE(byButton ? "the pause button" : "Escape");
    if (byButton) {
      scene.World().Tap(scene.PointOf("pause button"));
    } else {
      scene.World().PressKey(engine::Key::Escape);
    }
    scene.Play(0.1);
    ASSERT_TRUE(Shown(scene, "pause"));
    EXPECT_FALSE(Shown(scene, "pause button"));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    const float y = BallY();
    scene.Play(5.0);  // long enough for the ball to pass the bat, were the game running
    EXPECT_EQ(BallY(), y);
    EXPECT_EQ(GameScene::State(), GameState::BallInFlight);

    if (byButton) {
      scene.World().PressKey(engine::Key::Escape);
    } else {
      // The tap on RESUME is no swing: the ball comes on.
      scene.World().Tap(scene.PointOf("resume", scene.World().Find("pause")));
    }
    scene.World().Step();
    EXPECT_FALSE(Shown(scene, "pause"));
    EXPECT_EQ(GameScene::State(), GameState::BallInFlight);
    EXPECT_GT(engine::Time::TimeScale(), 0.0f);
    scene.Play(0.1);
    EXPECT_GT(BallY(), y);
    EXPECT_TRUE(Shown(scene, "pause button"));
  }
  EXPECT_FALSE(engine::Application::QuitRequested());
  EXPECT_TRUE(scene.SwingAtNextBall());
}

// A paused run goes on exactly as one never paused: the same pitches, in the same places.
TEST(Pause, APausedRunGoesOnAsIfNeverPaused) {
  auto trace = [](bool pause) {
    GameScene scene;
    StartRun(scene);
    if (pause) {
      scene.World().PressKey(engine::Key::Escape);
      scene.Play(3.0);
      scene.World().PressKey(engine::Key::Escape);  // the game goes on from the end of the next frame
    }
    std::vector<float> positions;
    for (int i = 0; i < 240; i++) {
      scene.World().Step();
      if (BallController* ball = GameScene::Game().currentBall()) positions.push_back(ball->x * 1000.0f + ball->y);
    }
    return positions;
  };
  const std::vector<float> straight = trace(false);
  const std::vector<float> paused = trace(true);
  ASSERT_FALSE(straight.empty());
  EXPECT_EQ(paused, straight);
}

TEST(Pause, ThePanelsTogglesSwitchMusicAndSoundAndKeepTheSwitch) {
  GameScene scene;
  StartRun(scene);
  scene.World().Tap(scene.PointOf("pause button"));
  scene.Play(0.1);
  ASSERT_TRUE(Shown(scene, "pause"));
  struct Toggle {
    const char* name;
    const char* key;
    bool* on;
    const char* icon;
  };
  for (const Toggle& t : {Toggle{"music", "isMusicOn", &AudioController::IsMusicOn, "icon_music"},
                          Toggle{"sound", "isSoundOn", &AudioController::IsSoundOn, "icon_sound"}}) {
    SCOPED_TRACE(t.name);
    ASSERT_TRUE(*t.on);
    auto* toggle = scene.Get<TempSettingBtn>(t.name, scene.World().Find("pause"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->uis_btn->SpriteName(), std::string(t.icon) + "_on");
    scene.TapOn(t.name, 0.1, scene.World().Find("pause"));
    EXPECT_FALSE(*t.on);
    EXPECT_EQ(engine::Prefs::GetInt(t.key, 1), 0);
    EXPECT_EQ(toggle->uis_btn->SpriteName(), std::string(t.icon) + "_off");
    scene.TapOn(t.name, 0.1, scene.World().Find("pause"));
    EXPECT_TRUE(*t.on);
    EXPECT_EQ(engine::Prefs::GetInt(t.key, 0), 1);
    EXPECT_EQ(toggle->uis_btn->SpriteName(), std::string(t.icon) + "_on");
  }
  // The taps on the panel were no swings, and the game stayed frozen.
  EXPECT_EQ(GameScene::State(), GameState::BallInFlight);
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
}

TEST(Pause, QuitToTitleGivesTheRunUpAndTheNextRunStartsAfresh) {
  GameScene scene;
  StartRun(scene);
  ASSERT_GT(GameScene::Game().getScore(), 0);
  const int coins = GameScene::Game().coins;
  scene.World().PressKey(engine::Key::Escape);
  scene.Play(0.1);
  scene.TapOn("quit to title", 0.5, scene.World().Find("pause"));
  EXPECT_EQ(GameScene::State(), GameState::TitleScreen);
  EXPECT_FALSE(Shown(scene, "pause"));
  EXPECT_FALSE(Shown(scene, "pause button"));
  EXPECT_EQ(GameScene::Game().getScore(), 0);
  EXPECT_EQ(GameScene::Game().coins, coins);  // what the run earned is kept
  EXPECT_GT(engine::Time::TimeScale(), 0.0f);
  EXPECT_TRUE(scene.World().Logged("GameController: the run is given up"));
  scene.Play(3.0);
  EXPECT_EQ(GameScene::Game().currentBall(), nullptr);  // no pitch goes on behind the title
  EXPECT_EQ(GameScene::State(), GameState::TitleScreen);

  scene.TapOn("tap area");
  ASSERT_TRUE(scene.PlayUntil(GameState::BallInFlight));
  EXPECT_TRUE(scene.SwingAtNextBall());
  scene.Play(0.2);
  EXPECT_EQ(GameScene::State(), GameState::BallInFlight);
  EXPECT_FALSE(scene.World().Logged("Change State To: Gameover"));
}

// Losing the window's focus or minimising it freezes the game and pauses the mix; coming back
// lets it go on, and the click that brought the window back is no swing.
TEST(Pause, TheWindowInTheBackgroundFreezesTheGameAndItsSound) {
  struct Case {
    SDL_WindowEventID away;
    SDL_WindowEventID back;
  };
  for (const Case& c : {Case{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                        Case{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}}) {
    SCOPED_TRACE(c.away == SDL_WINDOWEVENT_FOCUS_LOST ? "focus" : "minimised");
    GameScene scene;
    StartRun(scene);
    engine::sdl::FocusTracker focus;
    WindowEvent(scene, focus, c.away);
    scene.World().Step();
    EXPECT_TRUE(engine::Application::IsPaused());
    EXPECT_TRUE(engine::AudioMixer::Get().Paused());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_FALSE(Shown(scene, "pause"));  // no panel: coming back goes straight on
    const float y = BallY();
    scene.Play(5.0);
    EXPECT_EQ(BallY(), y);

    WindowEvent(scene, focus, c.back);
    scene.TapBat();
    scene.World().Step();
    EXPECT_FALSE(engine::Application::IsPaused());
    EXPECT_FALSE(engine::AudioMixer::Get().Paused());
    EXPECT_EQ(GameScene::State(), GameState::BallInFlight);
    scene.Play(0.1);
    EXPECT_GT(BallY(), y);
    EXPECT_TRUE(scene.World().Logged("Pause: the game is in the background"));
    EXPECT_TRUE(scene.World().Logged("Pause: the game is back in front"));
  }
}

// The pause panel open and the window away: the game goes on only once both let go.
TEST(Pause, BackInFrontThePausePanelStillHoldsTheGame) {
  GameScene scene;
  StartRun(scene);
  engine::sdl::FocusTracker focus;
  scene.World().PressKey(engine::Key::Escape);
  scene.Play(0.1);
  WindowEvent(scene, focus, SDL_WINDOWEVENT_FOCUS_LOST);
  scene.Play(0.5);
  WindowEvent(scene, focus, SDL_WINDOWEVENT_FOCUS_GAINED);
  scene.Play(0.5);
  EXPECT_TRUE(Shown(scene, "pause"));
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  scene.World().PressKey(engine::Key::Escape);
  scene.Play(0.1);
  EXPECT_GT(engine::Time::TimeScale(), 0.0f);
}

TEST(Pause, EscapeOnTheTitleAsksBeforeQuitting) {
  GameScene scene;
  ASSERT_TRUE(scene.Loaded());
  scene.Play(0.5);
  scene.World().PressKey(engine::Key::Escape);
  scene.World().Step();
  ASSERT_TRUE(Shown(scene, "quit"));
  EXPECT_FALSE(engine::Application::QuitRequested());
  EXPECT_TRUE(scene.World().Logged("Quit: Escape on the title asks"));
  // "no" and Escape both close it; the title stays: a tap is the dialog's from the frame it opens.
  scene.TapOn("no", 0.2, scene.World().Find("quit"));
  EXPECT_FALSE(Shown(scene, "quit"));
  EXPECT_EQ(GameScene::State(), GameState::TitleScreen);
  scene.World().PressKey(engine::Key::Escape);
  scene.World().Step();
  ASSERT_TRUE(Shown(scene, "quit"));
  scene.World().PressKey(engine::Key::Escape);
  scene.World().Step();
  EXPECT_FALSE(Shown(scene, "quit"));
  EXPECT_FALSE(engine::Application::QuitRequested());

  scene.World().PressKey(engine::Key::Escape);
  scene.World().Step();
  scene.World().Tap(scene.PointOf("yes", scene.World().Find("quit")));
  scene.World().Step();
  EXPECT_TRUE(engine::Application::QuitRequested());
  EXPECT_TRUE(scene.World().Logged("Quit: confirmed"));
}

}  // namespace
