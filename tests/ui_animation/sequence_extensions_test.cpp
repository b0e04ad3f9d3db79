#include "ui_animation/sequence_extensions.h"

#include "engine/testing/world.h"
#include "engine/time.h"
#include "tween/tweens.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::testing::World;
using tween::Tweens;

TEST(SequenceExtensions, ZeroLengthStepsRunOneUpdateAfterTheStepBefore) {
  World world;
  std::vector<std::pair<std::string, std::int64_t>> ran;
  auto mark = [&](std::string name) { return [&ran, name] { ran.emplace_back(name, engine::Time::FrameCount()); }; };
  auto seq = Tweens::NewSequence();
  // The first callback of an empty sequence waits one step; an instant tween is followed by one.
  EXPECT_EQ(SequenceExtensions::AppendCallback2(seq, mark("first")), seq);
  EXPECT_EQ(SequenceExtensions::Append(seq, Tweens::Interval(0.0f)->OnStart(mark("instant")).shared_from_this()), seq);
  SequenceExtensions::AppendCallback2(seq, mark("second"));  // the sequence lasts already: no step
  SequenceExtensions::Append(seq, Tweens::Interval(0.5f));   // not instant: no step after it
  const float step = 1.0f / 60.0f;
  EXPECT_NEAR(seq->Duration(), step + step + 0.5f, 1e-6);
  EXPECT_EQ(seq->ItemCount(), 6u);  // step, first, instant, step, second, interval

  const std::int64_t begin = engine::Time::FrameCount() + 1;
  world.RunFor(1.0);
  ASSERT_EQ(ran.size(), 3u);
  EXPECT_EQ(ran[0], std::make_pair(std::string("first"), begin + 1));
  EXPECT_EQ(ran[1], std::make_pair(std::string("instant"), begin + 1));
  EXPECT_EQ(ran[2], std::make_pair(std::string("second"), begin + 2));
}

TEST(SequenceExtensions, MissingArgumentsChangeNothing) {
  World world;
  auto seq = Tweens::NewSequence();
  EXPECT_EQ(SequenceExtensions::Append(seq, nullptr), seq);
  EXPECT_EQ(seq->ItemCount(), 0u);
  EXPECT_EQ(SequenceExtensions::Append(nullptr, Tweens::Interval(1.0f)), nullptr);
  EXPECT_EQ(SequenceExtensions::AppendCallback2(nullptr, [] {}), nullptr);
}

}  // namespace
