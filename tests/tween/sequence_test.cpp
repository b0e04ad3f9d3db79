/*
 * Builds tween sequences, advances a simulated world frame by frame and checks which items ran, in
 * what order and on which frame. Callbacks made by a Recorder note their name and the frame count,
 * and the tests compare those notes with frames worked out at 60 a second. Items have to be added
 * before the first step, because a running sequence refuses more.
 */
#include "engine/testing/world.h"
#include "engine/time.h"
#include "tween/tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::testing::World;
using tween::Tweens;

// The callbacks keep a pointer to their Recorder, so it must stay in place and outlive every run
// of the sequence that holds them.
struct Recorder {
  std::vector<std::pair<std::string, std::int64_t>> events;
  tween::Tween::Callback Mark(std::string name) {
    return [this, name] { events.emplace_back(name, engine::Time::FrameCount()); };
  }
};

TEST(Sequence, RunsItsItemsAtTheirTimes) {
  World world;
  Recorder rec;
  float value = 0.0f;
  auto seq = Tweens::NewSequence();
  seq->AppendCallback(rec.Mark("begin"))
      .Append(Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f))
      .AppendCallback(rec.Mark("moved"))
      .AppendInterval(0.25f)
      .AppendCallback(rec.Mark("end"));
  seq->OnComplete(rec.Mark("complete"));
  // The tween of 0.5 s and the interval of 0.25 s; callbacks take no time.
  EXPECT_FLOAT_EQ(seq->Duration(), 0.75f);
  // The sequence first runs in the next frame. From there 0.5 s is 30 frames and 0.75 s is 45,
  // where "end" and "complete" share a frame in that order.
  const std::int64_t start = engine::Time::FrameCount() + 1;
  world.RunFor(2.0);
  ASSERT_EQ(rec.events.size(), 4u);
  EXPECT_EQ(rec.events[0], std::make_pair(std::string("begin"), start));
  EXPECT_EQ(rec.events[1], std::make_pair(std::string("moved"), start + 30));
  EXPECT_EQ(rec.events[2], std::make_pair(std::string("end"), start + 45));
  EXPECT_EQ(rec.events[3], std::make_pair(std::string("complete"), start + 45));
  EXPECT_FLOAT_EQ(value, 1.0f);
  // Nested tweens belong to the sequence, not to the manager.
  EXPECT_EQ(Tweens::Count(), 0u);
}

// Join starts its item together with the one appended before it, here at 0, so "joined", "first"
// and "second" share that time and run in the order they were added. "quarter" was added before
// the last two but runs last, at 0.25 s.
TEST(Sequence, InsertAndJoinPlaceItemsByTimeAndEqualTimesByOrder) {
  World world;
  Recorder rec;
  auto seq = Tweens::NewSequence();
  seq->Append(Tweens::Interval(0.5f))
      .Join(Tweens::Interval(0.1f)->OnStart(rec.Mark("joined")).shared_from_this())
      .InsertCallback(0.25f, rec.Mark("quarter"))
      .InsertCallback(0.0f, rec.Mark("first"))
      .InsertCallback(0.0f, rec.Mark("second"));
  // One big step crosses every item: they still run in time order.
  world.Step(1);
  tween::Manager::Update(1.0f, 1.0f);
  std::vector<std::string> names;
  for (auto& [name, frame] : rec.events) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"joined", "first", "second", "quarter"}));
  EXPECT_TRUE(seq->IsComplete() || !seq->IsActive());
}

TEST(Sequence, RefusesItemsOnceRunningAndTweensThatRunOrSitElsewhere) {
  World world;
  auto inner = Tweens::Interval(0.2f);
  auto first = Tweens::NewSequence();
  first->Append(inner);
  auto second = Tweens::NewSequence();
  // A refused item leaves the sequence as it was, so the count stays 0.
  second->Append(inner);  // already in `first`
  EXPECT_EQ(second->ItemCount(), 0u);
  inner->Kill();  // nested: ignored
  EXPECT_TRUE(inner->IsActive());
  world.Step(2);
  first->AppendInterval(1.0f);  // already running
  EXPECT_EQ(first->ItemCount(), 1u);
  // This interval runs by itself for two frames before it is offered to a sequence, which is the
  // other ground for refusal.
  auto running = Tweens::Interval(1.0f);
  world.Step(2);
  auto third = std::make_shared<tween::Sequence>();
  third->Append(running);
  EXPECT_EQ(third->ItemCount(), 0u);
  // One message from `second`, for a tween held elsewhere, and one from `third`, for a tween
  // already running.
  EXPECT_EQ(world.Logs().CountContaining("cannot join one"), 2u);
  EXPECT_EQ(world.Logs().CountContaining("takes no more items"), 1u);
  EXPECT_EQ(world.Logs().CountContaining("ends with its sequence"), 1u);
}

TEST(Sequence, KillingItStopsItsRemainingItems) {
  World world;
  Recorder rec;
  auto seq = Tweens::NewSequence();
  seq->AppendInterval(0.2f).AppendCallback(rec.Mark("late")).SetId("intro");
  // Three frames are about 0.05 s, well before the callback at 0.2 s.
  world.Step(3);
  EXPECT_EQ(Tweens::Kill("intro"), 1);
  world.RunFor(1.0);
  EXPECT_TRUE(rec.events.empty());
}

TEST(Sequence, ACallbackMayKillItsOwnSequence) {
  World world;
  Recorder rec;
  auto seq = Tweens::NewSequence();
  // Both callbacks sit at time 0 and would run in the same update, so the kill must take effect
  // between two items and not only at the next frame.
  seq->AppendCallback([&] { seq->Kill(); }).AppendCallback(rec.Mark("after"));
  world.Step(3);
  EXPECT_FALSE(seq->IsActive());
  EXPECT_TRUE(rec.events.empty());
}

TEST(Sequence, ASequenceInsideASequenceRunsOnTheOuterTimelineAfterTheOuterDelay) {
  World world;
  Recorder rec;
  auto inner = std::make_shared<tween::Sequence>();
  inner->AppendInterval(0.25f).AppendCallback(rec.Mark("inner"));
  auto outer = Tweens::NewSequence();
  outer->AppendCallback(rec.Mark("outer")).Append(inner).AppendCallback(rec.Mark("done"));
  outer->SetDelay(0.5f);
  // The delay is not part of the duration. It moves the whole timeline, so "outer" runs after 30
  // frames and the inner callback 0.25 s later, at 45.
  EXPECT_FLOAT_EQ(outer->Duration(), 0.25f);
  const std::int64_t start = engine::Time::FrameCount() + 1;
  world.RunFor(1.5);
  ASSERT_EQ(rec.events.size(), 3u);
  EXPECT_EQ(rec.events[0], std::make_pair(std::string("outer"), start + 30));
  EXPECT_EQ(rec.events[1], std::make_pair(std::string("inner"), start + 45));
  EXPECT_EQ(rec.events[2], std::make_pair(std::string("done"), start + 45));
  EXPECT_TRUE(inner->IsComplete());
}

}  // namespace
