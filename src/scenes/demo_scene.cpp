/*
 * Builds a small scene in which two components talk only through a static event. The pitcher's
 * routine raises OnPitch with a count and a random speed, and the catcher logs each pitch with the
 * engine's time and frame.
 */
#include "scenes/demo_scene.h"

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/event.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "screens/rotate_by.h"

#include <cstdio>
#include <string>

namespace scenes {
namespace {

class DemoPitcher : public engine::Component {
 public:
  static inline engine::Event<int, float> OnPitch;

 protected:
  void OnStart() override { StartRoutine(Pitch()); }

 private:
  engine::Routine Pitch() {
    for (int pitch = 1;; pitch++) {
      // Waiting comes first, which lets the catcher, created after the pitcher, subscribe before
      // pitch 1.
      co_await engine::Wait{1.0};
      OnPitch.Raise(pitch, engine::Random::Range(110.0f, 150.0f));
    }
  }
};

class DemoCatcher : public engine::Component {
 protected:
  void OnEnable() override {
    // The handler captures this while the event is static and outlives the catcher, so OnDisable
    // must remove it with the same token.
    token_ = DemoPitcher::OnPitch.Add([this](int pitch, float speed) { Catch(pitch, speed); });
  }
  void OnDisable() override { DemoPitcher::OnPitch.Remove(token_); }

 private:
  void Catch(int pitch, float speed) {
    char line[96];
    // Longer text would be cut to 95 characters and the terminator.
    std::snprintf(line, sizeof line, "Demo: pitch %d at %.0f km/h, t = %.2f s, frame %lld", pitch,
                  static_cast<double>(speed), engine::Time::Elapsed(),
                  static_cast<long long>(engine::Time::FrameCount()));
    engine::Log::Info(line);
  }

  engine::EventToken token_;
};

}  // namespace

void RegisterDemoScene() {
  engine::SceneManager::Register("demo", [](engine::Scene&) {
    engine::CreateObject("Pitcher")->AddComponent<DemoPitcher>();
    engine::CreateObject("Catcher")->AddComponent<DemoCatcher>();
    engine::SceneObject* ball = engine::CreateObject("Ball");
    ball->GetTransform().SetLocalPosition({0.0f, 5.0f, 0.0f});
    ball->AddComponent<RotateBy>()->euler = {0.0f, 0.0f, 90.0f};
  });
}

}  // namespace scenes
