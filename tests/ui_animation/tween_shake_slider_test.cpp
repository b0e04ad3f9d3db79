/*
 * Drives a shake tween and a slider tween through simulated frames and checks what the object or
 * the slider shows at chosen moments. Each test configures the tween first, resets it to its
 * beginning, plays it and then advances the World, since values move only as frames are stepped.
 */
#include "engine/engine.h"
#include "engine/testing/world.h"
#include "ui/slider.h"
#include "ui_animation/tween_shake.h"
#include "ui_animation/tween_slider.h"

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::testing::World;

TEST(TweenShake, JittersWithinItsAmplitudeAndEndsExactlyAtTheOrigin) {
  World world;
  engine::SceneObject* camera = engine::CreateObject("camera");
  auto* shake = camera->AddComponent<TweenShake>();
  shake->from = 20.0f;
  shake->to = 0.0f;
  shake->SetDuration(0.5f);
  shake->ResetToBeginning();
  EXPECT_EQ(camera->GetTransform().LocalPosition(), glm::vec3(0.0f));
  shake->PlayForward();

  std::vector<glm::vec3> seen;
  for (int i = 0; i < 25; i++) {
    world.Step();
    seen.push_back(camera->GetTransform().LocalPosition());
    // The allowed jitter shrinks linearly with the factor: at 0.25 the limit is 20 * 0.75 = 15,
    // plus the slack of 0.7.
    const float amplitude = 20.0f * (1.0f - shake->Factor());
    EXPECT_LE(std::fabs(seen.back().x), amplitude + 0.7f);
    EXPECT_LE(std::fabs(seen.back().y), amplitude + 0.7f);
    EXPECT_EQ(seen.back().z, 0.0f);
  }
  EXPECT_NE(seen[3], seen[4]);  // a new draw on every sample
  world.RunFor(0.2);
  EXPECT_EQ(camera->GetTransform().LocalPosition(), glm::vec3(0.0f));

  shake->SetDelay(0.0f);
  // Playing back from the end raises the amplitude from 0 again. The reset must still land on the
  // origin, although factor 0 stands for the full amplitude.
  shake->PlayReverse();
  world.Step(3);
  EXPECT_NE(camera->GetTransform().LocalPosition(), glm::vec3(0.0f));
  shake->SetForward(true);
  shake->ResetToBeginning();
  EXPECT_EQ(camera->GetTransform().LocalPosition(), glm::vec3(0.0f));
}

TEST(TweenSlider, FillsOncePerWholeNumberAndEndsFullOrEmpty) {
  for (const bool zeroWhenFull : {false, true}) {
    World world;
    engine::SceneObject* object = engine::CreateObject("exp");
    auto* slider = object->AddComponent<ui::Slider>();
    auto* tween = object->AddComponent<TweenSlider>();
    std::vector<int> trips;
    tween->OnRoundTrip = [&trips](int n) { trips.push_back(n); };
    tween->from = 0.0f;
    tween->to = 3.0f;
    tween->b_setZeroWhenFull = zeroWhenFull;
    tween->SetDuration(1.5f);
    tween->ResetToBeginning();
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    tween->PlayForward();
    // Halfway through 1.5 s the tween is at 1.5, so one whole fill is counted and the slider shows
    // the fraction 0.5.
    world.RunFor(0.75);
    EXPECT_NEAR(slider->Value(), 0.5f, 0.05f);
    EXPECT_EQ(trips, std::vector<int>{1});
    world.RunFor(0.8);
    EXPECT_EQ(trips, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(slider->Value(), zeroWhenFull ? 0.0f : 1.0f);
  }
}

}  // namespace
