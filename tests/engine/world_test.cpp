/*
 * Exercises the simulated engine environment: stepping frames, moving clocks, feeding input and
 * reporting device facts. Each test builds its own World, drives it, and then reads the outcome
 * through the engine's static classes, so the World comes first in every test. Input given to the
 * World reaches components through their per-frame Update, which is why a step must follow it.
 */
#include "engine/testing/world.h"

#include "engine/application.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/screen.h"
#include "engine/time.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using engine::testing::World;

class TapCounter : public engine::Component {
 public:
  int taps = 0;
  int spaces = 0;
  glm::vec2 last{0.0f};

 protected:
  void Update() override {
    // Update runs once per frame, so a press reported for two frames would be counted twice.
    if (engine::Input::PrimaryPressedThisFrame()) {
      taps++;
      last = engine::Input::PrimaryPosition();
    }
    if (engine::Input::KeyPressedThisFrame(engine::Key::Space)) spaces++;
  }
};

TEST(World, StepsAFixedFrameAndMovesTheClocksOnRequest) {
  World world;
  world.RunFor(1.0);
  EXPECT_EQ(engine::Time::FrameCount(), 60);
  EXPECT_NEAR(engine::Time::Elapsed(), 1.0, 1e-9);
  EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 1.0f / 60.0f);
  // The scale applies to the step that follows: the scaled delta drops to 0.5/60 while the
  // unscaled one stays at 1/60.
  engine::Time::SetTimeScale(0.5f);
  world.Step();
  EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.5f / 60.0f);
  EXPECT_FLOAT_EQ(engine::Time::UnscaledDeltaTime(), 1.0f / 60.0f);
  world.AdvanceRealtime(100.0);
  // 60 frames plus one step make 61/60 seconds; the extra 100 go to the realtime clock alone.
  EXPECT_NEAR(engine::Time::RealtimeSinceStartup(), 100.0 + 61.0 / 60.0, 1e-9);
  EXPECT_NEAR(engine::Time::UnscaledElapsed(), 61.0 / 60.0, 1e-9);

  const auto before = engine::Clock::Now();
  world.Step(10);
  EXPECT_EQ(engine::Clock::Now(), before);  // the device clock is frozen in tests
  world.AdvanceClock(std::chrono::hours(25));
  EXPECT_EQ(engine::Clock::Now() - before, std::chrono::hours(25));
}

TEST(World, TapsAndKeysAreSeenForOneFrame) {
  World world;
  auto* counter = engine::CreateObject("input")->AddComponent<TapCounter>();
  world.Tap({100, 200});
  world.PressKey(engine::Key::Space);
  world.Step(3);
  EXPECT_EQ(counter->taps, 1);
  EXPECT_EQ(counter->spaces, 1);
  EXPECT_EQ(counter->last, glm::vec2(100, 200));
  EXPECT_FALSE(engine::Input::PrimaryHeld());
}

TEST(World, FactsComeFromItsOptions) {
  World::Options options;
  options.devMode = true;
  options.screenWidth = 540;
  options.screenHeight = 960;
  World world(options);
  EXPECT_TRUE(engine::Application::IsDevMode());
  EXPECT_EQ(engine::Application::Platform(), engine::PlatformKind::Android);
  EXPECT_EQ(engine::Screen::Width(), 540);
  EXPECT_EQ(engine::Screen::Orientation(), engine::ScreenOrientation::Portrait);
  EXPECT_EQ(engine::Application::DataPath(), world.DataPath());
  EXPECT_TRUE(std::filesystem::is_directory(world.DataPath()));
}

TEST(World, RemovesItsTemporaryDataFolder) {
  // Declared outside the inner scope so that the path outlives the World it came from.
  std::filesystem::path folder;
  {
    World world;
    folder = world.DataPath();
  }
  EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
