/*
 * Builds an engine on a frozen clock and drives it frame by frame for a test. The log capture is a
 * member, so it is in place before the constructor body starts the engine. Input helpers hand
 * events to the engine, and a later Step, RunFor or RunUntil lets a frame act on them.
 */
#include "engine/testing/world.h"

#include "engine/clock.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/time.h"

#include <cmath>
#include <string>
#include <utility>

namespace engine::testing {
namespace {}  // namespace

World::World() : World(Options{}) {}

World::World(const Options& options) {
  if (options.dataPath.empty()) tempFolder_ = std::make_unique<TempFolder>();
  dataPath_ = tempFolder_ ? tempFolder_->Path() : options.dataPath;
  Clock::Reset();
  Clock::Freeze(options.clockStart);

  EngineConfig config;
  config.dataPath = dataPath_;
  config.resourcesPath = options.resourcesPath;
  config.devMode = options.devMode;
  config.systemLanguage = options.systemLanguage;
  config.platform = options.platform;
  config.seed = options.seed;
  config.screenWidth = options.screenWidth;
  config.screenHeight = options.screenHeight;
  engine_ = std::make_unique<Engine>(config);
}

World::~World() {
  // The engine goes first, so its shutdown still sees the frozen clock; the clock is process-wide
  // and must be reset for the next test.
  engine_.reset();
  Clock::Reset();
}

void World::Step(std::int64_t frames) {
  for (std::int64_t i = 0; i < frames; i++) engine_->Frame(Time::kFixedStep);
}

void World::RunFor(double seconds) {
  // Rounds up to whole frames: 0.04 s is 2.4 steps, so 3 frames. The small subtraction keeps a
  // quotient a hair above 3 from becoming 4.
  const auto frames = static_cast<std::int64_t>(std::ceil(seconds / Time::kFixedStep - 1e-9));
  Step(frames);
}

bool World::RunUntil(const std::function<bool()>& done, double maxSeconds) {
  const auto maxFrames = static_cast<std::int64_t>(std::ceil(maxSeconds / Time::kFixedStep));
  for (std::int64_t i = 0; i < maxFrames; i++) {
    if (done()) return true;
    Step();
  }
  // Asked once more so that a condition met by the last permitted frame still counts.
  return done();
}

void World::Tap(glm::vec2 screenPosition) {
  engine_->InputEvents().PointerDown(screenPosition);
  engine_->InputEvents().PointerUp(screenPosition);
}

void World::Tap() { Tap({static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.5f}); }

void World::PressKey(Key key) {
  engine_->InputEvents().KeyDown(key);
  engine_->InputEvents().KeyUp(key);
}

void World::Type(std::string text) { engine_->InputEvents().Text(std::move(text)); }

SceneObject* World::Find(std::string_view name, const SceneObject* under) const {
  for (Scene* scene : {&engine_->ActiveScene(), &engine_->KeptScene()}) {
    for (SceneObject* object : scene->Objects()) {
      if (object->Name() != name) continue;
      // IsChildOf accepts the transform itself, so `under` can be its own match.
      if (under == nullptr || object->GetTransform().IsChildOf(under->GetTransform())) return object;
    }
  }
  return nullptr;
}

}  // namespace engine::testing
