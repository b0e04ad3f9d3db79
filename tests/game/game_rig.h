#pragma once

// The gameplay core on a headless world: the court from its authored points, the authored stage
// generator and bat profiles, a ball template with one trail, the screens the core drives (the
// game view over a rig of real widgets), the
// mediation over the simulated networks (videos fill at once unless told otherwise), and the
// notification service. Taps go through the engine's input, frame by frame.

#include "../platform/prompt_ad_profile.h"
#include "../screens/game_view_rig.h"
#include "ads/ad_mediation_controller.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/scene_object.h"
#include "engine/testing/world.h"
#include "engine/time.h"
#include "game/ball_controller.h"
#include "game/ball_factory.h"
#include "game/ball_trail.h"
#include "game/bat_controller.h"
#include "game/court_layout.h"
#include "game/game_controller.h"
#include "game/game_data_loader.h"
#include "game/stages_generator.h"
#include "platform/sim_ad_networks.h"
#include "progression/game_save.h"
#include "screens/day_two_view_controller.h"
#include "screens/game_view_controller.h"
#include "screens/get_coin_controller.h"
#include "services/notification_controller.h"
#include "services/platform_settings.h"
#include "services/slugger_platform.h"
#include "ui/sprite.h"
#include "ui/trail_renderer.h"
#include "ui_animation/ui_tweener_animation.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace game_testing {

inline constexpr const char* kBallTemplate = "test/ball";
inline constexpr const char* kTrailTemplate = "test/trail";

/// Registers a trail and a ball template like the scene's: the ball's sprite on a child, one trail.
inline void registerBallTemplates() {
  engine::Resources::RegisterTemplate(kTrailTemplate, [](engine::Transform* parent) {
    engine::SceneObject* object = engine::CreateObject("trail", parent);
    auto* trail = object->AddComponent<BallTrail>();
    trail->trail = object->AddComponent<ui::TrailRenderer>();
    return object;
  });
  engine::Resources::RegisterTemplate(kBallTemplate, [](engine::Transform* parent) {
    engine::SceneObject* object = engine::CreateObject("ball", parent);
    auto* ball = object->AddComponent<BallController>();
    ball->p_trail = kTrailTemplate;
    ball->animation = object->AddComponent<UITweenerAnimation>();
    ball->sprite = engine::CreateObject("sprite", &object->GetTransform())->AddComponent<ui::Sprite>();
    if (engine::SceneObject* trail = engine::Resources::Instantiate(kTrailTemplate, &object->GetTransform())) {
      ball->trails.emplace_back(trail->GetComponent<BallTrail>());
    }
    return object;
  });
}

/// A court whose field is 1000 wide (-500 ... 500), visible field 1080 wide, release at y 400
/// and sweet spot at y -576: the authored one.
inline Court buildCourt() {
  std::optional<CourtLayout> layout = loadCourtLayout();
  EXPECT_TRUE(layout.has_value());
  return layout ? layout->build(nullptr) : Court{};
}

struct GameRigOptions {
  engine::testing::World::Options world;
  /// Rewarded videos fill; false: no network ever fills one.
  bool videos = true;
  /// Set on the save before the controller starts (for example the saved stage).
  std::function<void(GameData&)> save;
  /// Set on the controller's settings before it is created.
  std::function<void(GameController&)> configure;
};

class GameRig {
 public:
  explicit GameRig(GameRigOptions options = {}) : world(options.world) {
    platform::AdProfile profile = platform::testing::PromptAdProfile();
    if (!options.videos) {
      for (auto& row : profile.kinds) {
        for (auto& kind : row) kind.fillRate = 0.0f;
      }
    }
    platform::SimAdNetworks::Get().SetProfile(profile);
    {
      engine::BuildScope build;
      ConfigureSluggerPlatformSettings(*engine::CreateObject("PlatformSettings")->AddComponent<PlatformSettings>());
    }
    {
      engine::BuildScope build;
      amc = engine::CreateObject("AdMediationController")->AddComponent<AdMediationController>();
      amc->appConfig = AppConfig{};
      amc->appConfig->adMediationProfile.adNetworkProfiles = {
          AdNetworkProfile{PlatformType::GooglePlay, AdNetworkType::AppLovin, 1}};
    }
    world.Step(1);
    if (options.save) options.save(GameSave::CurrentGameData());
    registerBallTemplates();
    view = engine::CreateObject("GameViewController")->AddComponent<GameViewController>();
    ui.build(*view);
    {
      engine::BuildScope build;
      engine::CreateObject("NotificationController")->AddComponent<NotificationController>();
      coinPopUp = engine::CreateObject("GetCoinController")->AddComponent<GetCoinController>();
      dayTwo = engine::CreateObject("DayTwoViewController")->AddComponent<DayTwoViewController>();
      auto* generator = engine::CreateObject("StagesGenerator")->AddComponent<StagesGenerator>();
      EXPECT_TRUE(generator->loadSettings(kStagesGeneratorPath));
      auto* factory = engine::CreateObject("BallFactory")->AddComponent<BallFactory>();
      factory->p_ballController = kBallTemplate;
      engine::SceneObject* batObject = engine::CreateObject("bat");
      bat = batObject->AddComponent<BatController>();
      bat->sprite = batObject->AddComponent<ui::Sprite>();
      bat->t_bat = batObject->AddComponent<UITweenerAnimation>();
      bat->animator = bat->t_bat;
      game = engine::CreateObject("GameController")->AddComponent<GameController>();
      game->stageGenerator = generator;
      game->gameViewController = view;
      game->court = buildCourt();
      game->ballFactory = factory;
      game->batController = bat;
      // The shop's mechanics are tested at a price of their own; the shipped price is balance.
      game->batPrice = 170;
      view->dayTwoViewController = dayTwo;
      if (options.configure) options.configure(*game);
    }
    world.Step(1);
  }

  BallController* ball() const { return game->currentBall(); }

  /// Runs until the state is `state`.
  bool runUntilState(GameState state, double maxSeconds = 30.0) {
    return world.RunUntil([&] { return game->state == state; }, maxSeconds);
  }
  /// Runs until `seconds` of game time have passed: strong hits slow the game down for a while.
  void runForGameTime(double seconds) {
    const double until = engine::Time::Elapsed() + seconds;
    world.RunUntil([&] { return engine::Time::Elapsed() >= until; }, 60.0);
  }
  /// Runs until the state is `state`, within `seconds` of game time.
  bool runUntilStateInGameTime(GameState state, double seconds) {
    const double until = engine::Time::Elapsed() + seconds;
    world.RunUntil([&] { return game->state == state || engine::Time::Elapsed() >= until; }, 60.0);
    return game->state == state;
  }
  /// Runs until the current ball is coming towards the bat.
  bool runUntilComing(double maxSeconds = 30.0) {
    return world.RunUntil(
        [&] { return game->state == GameState::BallInFlight && ball() && ball()->flightStatus == FlightType::Input; },
        maxSeconds);
  }
  /// Places the coming ball at pitch position `y` and taps; the tap is seen by the next frame.
  void swingAt(float y) {
    ball()->y = y;
    ball()->y_offset = 0.0f;
    world.Tap();
    world.Step(1);
  }
  /// Waits for the next ball and hits it at `y` (just before the sweet spot by default).
  void hitNext(float y = 0.995f) {
    ASSERT_TRUE(runUntilComing());
    swingAt(y);
  }
  /// Waits for the next ball and lets it get past the bat.
  void missNext() {
    ASSERT_TRUE(runUntilComing());
    ball()->y = 1.25f;
    world.Step(1);
  }
  /// Starts a run, hits `hits` pitches and lets the next one get past.
  void runToMiss(int hits) {
    ASSERT_TRUE(game->requestStartGame());
    for (int i = 0; i < hits; i++) hitNext();
    missNext();
  }
  /// From the title screen, starts a run and waits for its first ball.
  void startRun() {
    ASSERT_TRUE(game->requestStartGame());
    ASSERT_TRUE(runUntilComing());
  }

  engine::testing::World world;
  AdMediationController* amc = nullptr;
  GameController* game = nullptr;
  GameViewController* view = nullptr;
  DayTwoViewController* dayTwo = nullptr;
  GetCoinController* coinPopUp = nullptr;
  BatController* bat = nullptr;
  view_testing::ViewRig ui;

  // What the screens show, read from the view's widgets.
  const std::string& text(const engine::Ref<ui::Label>& label) const { return label->Text(); }
  bool titleScreen() const { return view->tapToStart->ActiveSelf(); }
  bool gameStarted() const { return view_testing::shown(view->ani_menu.Get(), "game_start"); }
  bool askForContinue() const { return view_testing::shown(view->ani_askForContinue.Get(), "open"); }
  bool gameOverScreen() const { return view_testing::shown(view->ani_menu.Get(), "gameover_open"); }
  bool bossShown() const { return view->pb_boss->Object().ActiveSelf(); }
  /// Where the bars are going (they ease there).
  float stageProgress() const { return view->tv_stage->to; }
  float bossProgress() const { return view->tv_boss->to; }
  /// Coins flying from hits (a fountain's first coin appears at once).
  std::size_t flyingCoins() const { return view->t_gainCoin->ChildCount(); }
};

/// The save of stage 1, so no tutorial hold applies.
inline GameRigOptions atStage(int stage, bool videos = true) {
  GameRigOptions options;
  options.videos = videos;
  options.save = [stage](GameData& data) { data.stage = stage; };
  return options;
}

}  // namespace game_testing
