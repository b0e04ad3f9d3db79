/*
 * Drives coroutines started on a component through a World that advances the engine frame by
 * frame. StartRoutine runs the body up to its first wait, and later steps resume it when that wait
 * is over. The routines report by appending to a shared list of strings or by bumping counters, so
 * the tests can check both the order of events and the frame they fall in. A step is 1/60 s, which
 * is where the step counts come from.
 */
#include "engine/routine.h"

#include "engine/engine.h"
#include "engine/testing/world.h"
#include "engine/time.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::testing::World;

class Host : public engine::Component {};

struct RoutineTest : ::testing::Test {
  // Comes first because members are initialised in declaration order, and the object and component
  // below are created in this world.
  World world;
  engine::SceneObject* object = engine::CreateObject("host");
  Host* host = object->AddComponent<Host>();
  std::vector<std::string> steps;
};

// The coroutine keeps the references, not copies, so the list and the frame variable must outlive
// its last resume.
engine::Routine WaitThenMark(double seconds, std::vector<std::string>& steps, std::int64_t& frame) {
  steps.push_back("start");
  co_await engine::Wait{seconds};
  frame = engine::Time::FrameCount();
  steps.push_back("done");
}

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitAndResumesOnTime) {
  world.Step();  // frame 1
  std::int64_t frame = 0;
  host->StartRoutine(WaitThenMark(0.5, steps, frame));
  EXPECT_EQ(steps, (std::vector<std::string>{"start"}));
  // Leads to frame 30, one short of the due frame 1 + 30 = 31.
  world.Step(29);
  EXPECT_EQ(steps.size(), 1u);
  world.Step();
  EXPECT_EQ(steps.back(), "done");
  EXPECT_EQ(frame, 31);  // 0.5 s = 30 steps after frame 1
}

TEST_F(RoutineTest, GameTimeStopsWithTheTimeScaleWhileRealTimeGoesOn) {
  // The lambda captures nothing and takes what it needs as parameters, since parameters are kept
  // in the coroutine's frame while captures would stay in the lambda object.
  auto routine = [](std::vector<std::string>& s) -> engine::Routine {
    co_await engine::WaitRealtime{0.25};
    s.push_back("real");
  };
  std::int64_t frame = 0;
  engine::Time::SetTimeScale(0.0f);
  host->StartRoutine(WaitThenMark(0.1, steps, frame));
  host->StartRoutine(routine(steps));
  // One second of real time passes the 0.25 s wait, but at scale 0 the 0.1 s game-time wait makes
  // no progress.
  world.RunFor(1.0);
  EXPECT_EQ(steps, (std::vector<std::string>{"start", "real"}));
  engine::Time::SetTimeScale(2.0f);
  world.Step(6);  // 6 steps at double speed = 0.2 s of game time
  EXPECT_EQ(steps.back(), "done");
}

TEST_F(RoutineTest, NextFrameFrameEndAndWaitUntil) {
  bool flag = false;
  auto routine = [](std::vector<std::string>& s, bool& f) -> engine::Routine {
    co_await engine::NextFrame{};
    s.push_back("next:" + std::to_string(engine::Time::FrameCount()));
    co_await engine::FrameEnd{};
    s.push_back("end:" + std::to_string(engine::Time::FrameCount()));
    // Awaited while frame 1 is already ending, so it waits for the end of frame 2 rather than
    // finishing again in the same frame.
    co_await engine::FrameEnd{};
    s.push_back("end:" + std::to_string(engine::Time::FrameCount()));
    co_await engine::WaitUntil{[&f] { return f; }};
    s.push_back("until:" + std::to_string(engine::Time::FrameCount()));
  };
  host->StartRoutine(routine(steps, flag));
  world.Step(5);
  // Set after frame 5, so the predicate is first true when it is tested in frame 6.
  flag = true;
  world.Step();
  EXPECT_EQ(steps, (std::vector<std::string>{"next:1", "end:1", "end:2", "until:6"}));
}

// What a predicate reads stays with the routine; a named wait awaited twice is over at once.
TEST_F(RoutineTest, WaitUntilReadsTheRoutinesLocalsAndANamedWaitEndsOnce) {
  auto flag = std::make_shared<bool>(false);
  std::weak_ptr<bool> watch = flag;
  auto routine = [](std::shared_ptr<bool> f, std::vector<std::string>& s) -> engine::Routine {
    // The predicate refers to f, the parameter copy in the coroutine's frame, so it stays valid
    // for as long as the routine is suspended.
    co_await engine::WaitUntil{[&f] { return *f; }};
    s.push_back("first");
    engine::WaitUntil named{[&f] { return *f; }};
    // The flag is already true here, yet the first await of the named wait still suspends: after
    // the step that adds "first", "second" has not been added.
    co_await named;
    s.push_back("second");
    co_await named;
    s.push_back("third");
  };
  host->StartRoutine(routine(flag, steps));
  // Stays valid after the reset below because the routine holds the remaining shared_ptr. When the
  // routine ends, its frame is freed and the weak_ptr expires.
  bool* raw = flag.get();
  flag.reset();
  world.Step(3);
  EXPECT_TRUE(steps.empty());
  *raw = true;
  world.Step();
  EXPECT_EQ(steps, (std::vector<std::string>{"first"}));
  world.Step(2);
  EXPECT_EQ(steps, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_TRUE(watch.expired());
}

engine::Routine Child(std::vector<std::string>& s) {
  s.push_back("child start");
  co_await engine::Wait{0.1};
  s.push_back("child end");
}

engine::Routine Parent(std::vector<std::string>& s) {
  s.push_back("parent start");
  co_await Child(s);
  s.push_back("parent after child");
  co_await Child(s);
  s.push_back("parent end");
}

TEST_F(RoutineTest, AwaitingAnotherRoutineRunsItToItsEnd) {
  engine::RoutineHandle h = host->StartRoutine(Parent(steps));
  EXPECT_TRUE(world.GetEngine().Routines().IsRunning(h));
  // The two child waits take about 0.2 s together, so half a second leaves room for the whole
  // chain.
  world.RunFor(0.5);
  EXPECT_EQ(steps, (std::vector<std::string>{"parent start", "child start", "child end", "parent after child",
                                             "child start", "child end", "parent end"}));
  EXPECT_FALSE(world.GetEngine().Routines().IsRunning(h));
}

// Counts live instances through a pointer. Do not copy one: the implicit copy would skip the
// increment but still decrement.
struct Tracked {
  int* alive;
  explicit Tracked(int* a) : alive(a) { ++*alive; }
  ~Tracked() { --*alive; }
};

// The loop has no exit, so t is destroyed only when the suspended coroutine itself is destroyed.
// That makes alive == 0 proof that the frame was freed.
engine::Routine Forever(int* alive, int* ticks) {
  Tracked t(alive);
  for (;;) {
    ++*ticks;
    co_await engine::NextFrame{};
  }
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDeactivatedOrDestroyedAndFreesItsFrame) {
  int alive = 0;
  int ticks = 0;
  host->StartRoutine(Forever(&alive, &ticks));
  world.Step(3);
  // One tick at the start and one for each of three steps.
  EXPECT_EQ(ticks, 4);
  object->SetActive(false);
  EXPECT_EQ(alive, 0);
  world.Step(3);
  EXPECT_EQ(ticks, 4);

  object->SetActive(true);
  // Disabling the component alone does not stop its routines.
  host->StartRoutine(Forever(&alive, &ticks));
  host->SetEnabled(false);
  world.Step();
  // The new routine ticks once on starting (5) and once in the step (6). Had reactivation revived
  // the stopped one, the count would be higher.
  EXPECT_EQ(ticks, 6);
  engine::DestroyNow(object);
  EXPECT_EQ(alive, 0);
  world.Step();
  EXPECT_EQ(ticks, 6);
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
  int alive = 0;
  int ticks = 0;
  object->SetActive(false);
  // The handle tests false and ticks stays 0, so merely calling the coroutine function does not
  // run its body.
  EXPECT_FALSE(host->StartRoutine(Forever(&alive, &ticks)));
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(world.Logs().CountLevel(engine::LogLevel::Error), 1u);
}

TEST_F(RoutineTest, StopOneRoutineFromInsideItself) {
  struct Box {
    engine::RoutineHandle handle;
  } box;
  auto routine = [](Host& h, Box& b, std::vector<std::string>& s) -> engine::Routine {
    // Lets StartRoutine return and fill box.handle before the routine reads it.
    co_await engine::NextFrame{};
    // Stopping itself does not cut the current step short: the code runs on to the next co_await
    // and is not resumed after it.
    h.StopRoutine(b.handle);
    s.push_back("finished the step");
    co_await engine::NextFrame{};
    s.push_back("never");
  };
  box.handle = host->StartRoutine(routine(*host, box, steps));
  world.Step(3);
  EXPECT_EQ(steps, (std::vector<std::string>{"finished the step"}));
}

engine::Routine Throws() {
  co_await engine::NextFrame{};
  throw std::runtime_error("ball lost");
}

engine::Routine CatchesChild(std::vector<std::string>& s) {
  try {
    // The child's exception is rethrown at this await, inside the parent's try block.
    co_await Throws();
  } catch (const std::runtime_error& e) {
    s.push_back(e.what());
  }
}

TEST_F(RoutineTest, AThrowIsLoggedWithTheComponentOrCaughtByTheParent) {
  host->StartRoutine(Throws());
  host->StartRoutine(CatchesChild(steps));
  world.Step(2);
  EXPECT_TRUE(world.Logged("Routine of Host on \"host\" failed: ball lost"));
  // Both routines throw, but the one caught by its parent is not logged.
  EXPECT_EQ(world.Logs().CountLevel(engine::LogLevel::Error), 1u);
  EXPECT_EQ(steps, (std::vector<std::string>{"ball lost"}));
  EXPECT_EQ(world.GetEngine().Routines().Count(), 0u);
}

}  // namespace
