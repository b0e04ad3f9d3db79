#pragma once

#include "ads/ad_mediation_controller.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/gui.h"
#include "engine/net/content_cache.h"
#include "engine/net/web_request.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/sdl/input_mapper.h"
#include "engine/testing/world.h"
#include "game/ball_controller.h"
#include "game/game_controller.h"
#include "game/game_enums.h"
#include "platform/ad_profile.h"
#include "platform/online_services.h"
#include "platform/sim_ad_networks.h"
#include "platform/sim_ad_overlay.h"
#include "scenes/game_scene.h"
#include "services/app_config.h"
#include "services/dlc_loader.h"
#include "ui/root.h"
#include "ui/widget.h"

#include <SDL2/SDL.h>
#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace gametest {

/// The real "game" scene, headless, played the way a player plays it: taps at screen points
/// through the engine's input, never a handler or a request of the controller.
class GameScene {
 public:
  struct Options {
    std::uint64_t seed = 1;
    bool devMode = false;
    /// The phone's language.
    engine::SystemLanguage language = engine::SystemLanguage::English;
    int width = 1080;
    int height = 1920;
    /// Empty: a fresh temporary folder.
    std::filesystem::path dataPath;
    /// Empty: the shipped resources.
    std::filesystem::path resourcesPath;
    /// Starts the device clock this much later (a later day of the same save).
    std::chrono::hours later{0};
    /// The scene to load first ("boot" starts as the program does).
    std::string scene = "game";
    /// How the simulated ad networks behave; none: the shipped profile.
    std::optional<platform::AdProfile> adProfile;
    /// The mediation's configuration instead of the shipped one (to pick the ad network).
    std::optional<AppConfig> adConfig;
    /// Ads as in the window: a finished ad waits for its close button, which takes taps.
    bool adsWindowed = false;
    /// Content downloads end when asked, as in a headless run; false: on workers, as in the window.
    bool contentSynchronous = true;
  };

  /// The shipped ad behaviour, except that every load fills: for tests that need a video ready.
  static platform::AdProfile AdsThatAlwaysFill() {
    platform::AdProfile p = platform::AdProfile::BuiltIn();
    for (auto& row : p.kinds) {
      for (auto& kind : row) kind.fillRate = 1.0f;
    }
    return p;
  }

  GameScene() : GameScene(Options{}) {}
  explicit GameScene(const Options& options) : world_(WorldOptions(options)) {
    // The services SDK lives for a process, as on the phone; each scene here has its own data
    // folder, so an earlier scene's SDK (with its folder) must not answer this one.
    platform::services::OnlineServices::Reset();
    engine::WebRequest::SetSynchronous(true);
    engine::ContentCacheOptions cache;
    cache.folder = engine::ContentCache::FolderFor(engine::Application::DataPath());
    cache.synchronous = options.contentSynchronous;
    DLCLoader::UseContentCache(std::make_shared<engine::ContentCache>(std::move(cache)));
    scenes::RegisterGameScenes();
    platform::SimAdNetworks& ads = platform::SimAdNetworks::Get();
    if (options.adProfile) ads.SetProfile(*options.adProfile);
    ads.SetWindowed(options.adsWindowed);
    loaded_ = world_.LoadScene(options.scene);
    // Before the mediation starts, which happens in the first frame.
    if (engine::SceneObject* mediation = world_.Find("AdMediationController"); mediation && options.adConfig) {
      if (auto* amc = mediation->GetComponent<AdMediationController>()) amc->appConfig = options.adConfig;
    }
    world_.Step();
  }
  ~GameScene() {
    platform::services::OnlineServices::Reset();
    engine::WebRequest::SetSynchronous(false);
    DLCLoader::UseContentCache(nullptr);
  }
  GameScene(const GameScene&) = delete;
  GameScene& operator=(const GameScene&) = delete;

  bool Loaded() const { return loaded_; }
  engine::testing::World& World() { return world_; }
  static GameController& Game() { return *GameController::GetInstance(); }
  static GameState State() { return GameController::GetInstance()->state; }

  /// The screen pixel at the centre of the object's first widget (itself or a child), as a
  /// player sees it; fails the test when there is no such object or widget.
  glm::vec2 PointOf(std::string_view name, const engine::SceneObject* under = nullptr) {
    engine::SceneObject* object = world_.Find(name, under);
    EXPECT_NE(object, nullptr) << "no object named " << name;
    if (object == nullptr) return {-1.0f, -1.0f};
    const ui::Widget* widget = object->GetComponentInChildren<ui::Widget>(true);
    EXPECT_NE(widget, nullptr) << name << " has no widget";
    return widget != nullptr ? ui::Root::ScreenCentreOf(*widget) : glm::vec2(-1.0f);
  }
  /// A tap at the centre of what is drawn as `name`, then `settle` seconds of play.
  void TapOn(std::string_view name, double settle = 0.5, const engine::SceneObject* under = nullptr) {
    world_.Tap(PointOf(name, under));
    world_.RunFor(settle);
  }
  /// A tap low on the screen, by the bat, where no button is: a swing during a pitch.
  void TapBat() {
    world_.Tap(
        {static_cast<float>(engine::Screen::Width()) * 0.5f, static_cast<float>(engine::Screen::Height()) * 0.15f});
  }
  void Space() { world_.PressKey(engine::Key::Space); }
  /// The space bar as the window hears it: through its input mapping, which makes it a press of
  /// the primary pointer where the pointer last was (the screen's centre before any mouse).
  void SpaceBar() {
    engine::sdl::InputMapper mapper;
    mapper.SetSizes(engine::Screen::Width(), engine::Screen::Height(), engine::Screen::Width(),
                    engine::Screen::Height());
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event event{};
      event.type = type;
      event.key.keysym.sym = SDLK_SPACE;
      mapper.Handle(event, world_.GetEngine().InputEvents());
    }
  }
  /// The first live object named `name` (inside `under`), or none.
  engine::SceneObject* Object(std::string_view name, const engine::SceneObject* under = nullptr) {
    return world_.Find(name, under);
  }
  /// The first `T` on the named object or under it, active or not; none without.
  template <typename T>
  T* Get(std::string_view name, const engine::SceneObject* under = nullptr) {
    engine::SceneObject* object = world_.Find(name, under);
    return object != nullptr ? object->GetComponentInChildren<T>(true) : nullptr;
  }
  /// A tap on the close button of the full-screen ad on screen, where a player sees it.
  void TapAdClose() {
    const engine::Rect close = platform::SimAdOverlay::CloseButton();
    world_.Tap(engine::Gui::CanvasToScreen((close.min + close.max) * 0.5f));
  }
  /// The full-screen ad on screen, or none.
  static std::optional<platform::SimAdOverlay::Shown> ShownAd() { return platform::SimAdNetworks::Get().ShownAd(); }
  void Play(double seconds) { world_.RunFor(seconds); }
  /// Plays until the state is `state`, at most `maxSeconds`; answers whether it got there.
  bool PlayUntil(GameState state, double maxSeconds = 30.0) {
    return world_.RunUntil([state] { return GameController::GetInstance()->state == state; }, maxSeconds);
  }
  /// Plays until the current ball is far enough down to be hit, and taps to swing at it.
  bool SwingAtNextBall(double maxSeconds = 30.0) {
    const bool ready = world_.RunUntil(
        [] {
          GameController* game = GameController::GetInstance();
          return game->state == GameState::BallInFlight && game->currentBall() != nullptr &&
                 (game->currentBall()->pause || game->currentBall()->y >= 0.99f);
        },
        maxSeconds);
    if (ready) TapBat();
    return ready;
  }
  /// Lets the current pitch pass the bat without a swing.
  bool LetBallPass(double maxSeconds = 30.0) {
    return world_.RunUntil(
        [] {
          const GameState s = GameController::GetInstance()->state;
          return s == GameState::AskForContinue || s == GameState::Gameover;
        },
        maxSeconds);
  }

 private:
  static engine::testing::World::Options WorldOptions(const Options& o) {
    engine::testing::World::Options w;
    w.seed = o.seed;
    w.devMode = o.devMode;
    w.systemLanguage = o.language;
    w.screenWidth = o.width;
    w.screenHeight = o.height;
    w.dataPath = o.dataPath;
    w.resourcesPath = o.resourcesPath;
    w.clockStart += o.later;
    return w;
  }

  engine::testing::World world_;
  bool loaded_ = false;
};

}  // namespace gametest
