/*
 * Checks delayed calls, value tweens and the fixed step setting by stepping a simulated engine
 * frame by frame. A test opens a World, schedules work through the static Tweens functions,
 * advances time and then looks at what the callbacks changed. A tween shows time 0 in its first
 * update, so reaching n frames of 1/60 s takes n + 1 steps, and the step counts below depend on
 * that. Scheduled tweens end with the engine run they were made in.
 */
#include "engine/testing/world.h"
#include "engine/time.h"
#include "tween/settings.h"
#include "tween/tweens.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::testing::World;
using tween::Tweens;

TEST(DelayedCall, FiresOnceItsDelayHasPassedCountingFromItsFirstUpdate) {
  World world;
  int calls = 0;
  Tweens::DelayedCall(0.1f, [&] { calls++; });
  // The first update shows time 0; six more frames of 1/60 s reach 0.1 s.
  world.Step(6);
  // Six steps show times 0 to 5/60 s, about 0.083 s, which is still short of 0.1 s. The seventh
  // reaches 6/60 s.
  EXPECT_EQ(calls, 0);
  world.Step(1);
  EXPECT_EQ(calls, 1);
  world.Step(30);
  EXPECT_EQ(calls, 1);
  // A call that has fired is dropped from the count, so nothing is left to update.
  EXPECT_EQ(Tweens::Count(), 0u);
}

TEST(DelayedCall, IsCancelledByNameAndOnlyThatName) {
  World world;
  std::vector<std::string> fired;
  Tweens::DelayedCall(0.2f, [&] { fired.push_back("a1"); })->SetId("a");
  Tweens::DelayedCall(0.3f, [&] { fired.push_back("a2"); })->SetId("a");
  Tweens::DelayedCall(0.2f, [&] { fired.push_back("b"); })->SetId("b");
  world.Step(2);
  // Only 1/60 s has been shown so far, so both calls named "a" are still waiting. Kill returns how
  // many it ended, whatever their delays, and 0 for a name nobody has.
  EXPECT_EQ(Tweens::Kill("a"), 2);
  EXPECT_EQ(Tweens::Kill("missing"), 0);
  world.RunFor(1.0);
  EXPECT_EQ(fired, std::vector<std::string>{"b"});
}

TEST(DelayedCall, ScaledCallsWaitDuringAPauseUnscaledOnesDoNot) {
  World world;
  int scaled = 0;
  int unscaled = 0;
  Tweens::DelayedCall(0.25f, [&] { scaled++; });
  Tweens::DelayedCall(
      0.25f, [&] { unscaled++; }, true);
  // A scale of 0 stops scaled time while frames go on, so the 1 s run below exceeds the 0.25 s
  // delay only for the call made with true.
  engine::Time::SetTimeScale(0.0f);
  world.RunFor(1.0);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(unscaled, 1);
  engine::Time::SetTimeScale(1.0f);
  world.RunFor(0.5);
  EXPECT_EQ(scaled, 1);
}

TEST(CallAfterFrames, RunsInTheRequestedFrame) {
  World world;
  std::int64_t firedIn = 0;
  world.Step(3);
  const std::int64_t now = engine::Time::FrameCount();
  // The frame is counted from the one in which the call is made, here after three steps, not from
  // the start of the run.
  Tweens::CallAfterFrames(2, [&] { firedIn = engine::Time::FrameCount(); });
  world.Step(5);
  EXPECT_EQ(firedIn, now + 2);
}

TEST(ValueTween, MovesFromTheValueAtItsBeginningToTheEnd) {
  World world;
  float value = 10.0f;
  bool completed = false;
  auto t = Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 20.0f, 0.5f);
  t->OnComplete([&] { completed = true; });
  value = 12.0f;  // read when it begins, not when it was made
  world.Step(1);
  EXPECT_FLOAT_EQ(value, 12.0f);
  world.Step(15);  // 0.25 s into it
  // Half of the 0.5 s has passed: 12 + (20 - 12) * 0.5 = 16. Starting from the 10 held at creation
  // would give 15.
  EXPECT_NEAR(value, 16.0f, 1e-4);
  EXPECT_FALSE(completed);
  world.Step(15);
  EXPECT_FLOAT_EQ(value, 20.0f);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(t->IsActive());
}

TEST(ValueTween, EasesAndHonoursItsDelay) {
  World world;
  float value = 0.0f;
  auto t = Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
  t->SetDelay(0.5f).SetEase(tween::Ease::InQuad);
  // Thirty steps show 29/60 s, just under the 0.5 s delay. The next one reaches it, and the tween
  // begins with its value unchanged.
  world.Step(1 + 29);
  EXPECT_FLOAT_EQ(value, 0.0f);
  EXPECT_FALSE(t->HasBegun());
  world.Step(1);
  EXPECT_TRUE(t->HasBegun());
  world.Step(30);
  EXPECT_NEAR(value, 0.25f, 1e-3);  // half way, squared
}

TEST(Tween, PauseHoldsAndPlayResumes) {
  World world;
  int calls = 0;
  auto call = Tweens::DelayedCall(0.1f, [&] { calls++; });
  // Paused before its first update, the call collects none of the 1 s that follows. After Play,
  // 0.2 s is enough for its full 0.1 s.
  call->Pause();
  world.RunFor(1.0);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(call->IsPlaying());
  call->Play();
  world.RunFor(0.2);
  EXPECT_EQ(calls, 1);
}

TEST(Tween, KillWithCompleteRunsTheEndCallbacksOnce) {
  World world;
  std::vector<std::string> calls;
  auto t = Tweens::Interval(5.0f);
  t->OnStart([&] { calls.push_back("start"); }).OnComplete([&] { calls.push_back("complete"); }).OnKill([&] {
    calls.push_back("kill");
  });
  world.Step(2);
  // The interval is far from its 5 s end, so "complete" can only come from this call. The second
  // Kill must add nothing to the list.
  t->Kill(true);
  t->Kill(true);
  world.Step(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete", "kill"}));
}

TEST(Tween, AFailingCallbackIsLoggedAndTheOthersStillRun) {
  World world;
  int later = 0;
  // The throwing call is made first, so the later one firing shows that the exception does not cut
  // the update short.
  Tweens::DelayedCall(0.0f, [] { throw std::runtime_error("boom"); });
  Tweens::DelayedCall(0.0f, [&] { later++; });
  world.Step(2);
  EXPECT_EQ(later, 1);
  EXPECT_TRUE(world.Logged("tween: OnComplete callback failed: boom"));
}

TEST(Tween, ANewEngineRunStartsWithoutTheTweensOfTheLastOne) {
  int calls = 0;
  {
    World first;
    Tweens::DelayedCall(0.5f, [&] { calls++; });
    // Two steps show 1/60 s, which leaves the 0.5 s call pending when the first World ends. The 1
    // s run in the second World would fire it if it had survived.
    first.Step(2);
    EXPECT_EQ(Tweens::Count(), 1u);
  }
  World second;
  Tweens::DelayedCall(10.0f, [] {});
  second.RunFor(1.0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Tweens::Count(), 1u);
}

TEST(Settings, FixedTimeStepRefusesNonsense) {
  World world;
  const float before = tween::Settings::FixedTimeStep();
  EXPECT_FLOAT_EQ(before, 1.0f / 60.0f);
  tween::Settings::SetFixedTimeStep(-1.0f);
  EXPECT_FLOAT_EQ(tween::Settings::FixedTimeStep(), before);
  EXPECT_EQ(world.Logs().CountContaining("fixed time step must be above 0"), 1u);
  tween::Settings::SetFixedTimeStep(0.02f);
  EXPECT_FLOAT_EQ(tween::Settings::FixedTimeStep(), 0.02f);
  // The setting is static rather than part of this World, so the old step is put back for the
  // tests that follow.
  tween::Settings::SetFixedTimeStep(before);
}

}  // namespace
