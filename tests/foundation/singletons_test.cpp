/*
 * Checks the lazily created singletons, the main-thread task queue and the objects that outlive
 * scene loads, using a simulated engine. The engine-backed tests build a World first, because the
 * singletons live as components on its scene objects. Tasks and destruction are then observed by
 * stepping frames or loading scenes. Queued tasks wait for a drain inside world.Step(), so the
 * dispatcher tests look at the result both before and after a step.
 */
#include "engine/engine.h"
#include "engine/scene_manager.h"
#include "engine/testing/world.h"
#include "foundation/do_on_main_thread.h"
#include "foundation/global_data.h"
#include "foundation/singleton.h"
#include "foundation/singleton_mono.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using engine::testing::World;
using Quorvel::Utils::DoOnMainThread;
using Quorvel::Utils::GlobalData;

class Jukebox : public Quorvel::Utils::SingletonMono<Jukebox> {};

TEST(SingletonMono, CreatesOneNamedObjectWhenNoneIsPlaced) {
  World world;
  EXPECT_FALSE(Jukebox::IsInstanceValid());
  Jukebox* first = Jukebox::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Name(), "[@Jukebox]");
  EXPECT_EQ(Jukebox::Instance(), first);
  EXPECT_EQ(world.GetEngine().ActiveScene().ObjectCount(), 1u);
  EXPECT_TRUE(Jukebox::IsInstanceValid());
  // Asked for last, so the object that the dispatcher creates for itself cannot disturb the count
  // of 1 above.
  EXPECT_EQ(DoOnMainThread::Instance()->Name(), "[@DoOnMainThread]");
}

TEST(SingletonMono, FindsAPlacedOneAndResolvesAgainAfterItIsDestroyed) {
  World world;
  Jukebox* placed = engine::CreateObject("music")->AddComponent<Jukebox>();
  EXPECT_EQ(Jukebox::Instance(), placed);
  EXPECT_EQ(world.GetEngine().ActiveScene().ObjectCount(), 1u);
  // DestroyNow takes effect without a Step, so the next line must already see the remembered
  // instance as invalid. Instance() then has to build a new object instead of handing out the dead
  // pointer.
  engine::DestroyNow(&placed->Object());
  EXPECT_FALSE(Jukebox::IsInstanceValid());
  Jukebox* again = Jukebox::Instance();
  EXPECT_EQ(again->Name(), "[@Jukebox]");
  again->Reset();
  EXPECT_EQ(again->Name(), "Jukebox");
}

TEST(SingletonMono, OutsidePlayAnswersNoneAndCreatesNothing) {
  World world;
  world.GetEngine().AppFacts().playing = false;
  EXPECT_EQ(Jukebox::instance(), nullptr);
  EXPECT_EQ(world.GetEngine().ActiveScene().ObjectCount(), 0u);
}

struct Counter {
  int value = 0;
};

TEST(Singleton, OnePlainObjectForTheRun) {
  // Written through Instance() and read through instance(): reading 7 back shows that both
  // spellings reach the same object. No World is needed, as a plain singleton has no scene object.
  Quorvel::Utils::Singleton<Counter>::Instance().value = 7;
  EXPECT_EQ(Quorvel::Utils::Singleton<Counter>::instance().value, 7);
}

// Members are built in declaration order, so world must stay above dispatcher: Instance() needs a
// running engine to create its object in.
struct DispatcherTest : ::testing::Test {
  World world;
  DoOnMainThread* dispatcher = DoOnMainThread::Instance();
  std::vector<std::string> ran;
};

TEST_F(DispatcherTest, WorkerTasksRunOnTheMainThreadInOrderInTheNextDrain) {
  const auto mainId = std::this_thread::get_id();
  bool allOnMain = true;
  std::thread worker([&] {
    for (const char* name : {"A", "B", "C"}) {
      // The name is captured by value because the loop variable is gone by the time the task runs.
      // The other captures are references, which hold because Step() runs the tasks before this
      // test returns.
      DoOnMainThread::QueueOnMainThread([&, name] {
        ran.push_back(name);
        allOnMain = allOnMain && std::this_thread::get_id() == mainId;
      });
    }
  });
  // Joining first guarantees that all three tasks are queued before the drain, and that an empty
  // list below means the worker did not run them itself.
  worker.join();
  EXPECT_TRUE(ran.empty());
  world.Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_TRUE(allOnMain);
}

TEST_F(DispatcherTest, ATaskQueuedByATaskRunsInTheSameDrainAfterTheOthers) {
  // The queue starts as first, second. Running first appends its own task behind second, and the
  // drain goes on until that one has run too.
  DoOnMainThread::QueueOnMainThread([&] {
    ran.push_back("first");
    DoOnMainThread::QueueOnMainThread([&] { ran.push_back("queued by first"); });
  });
  DoOnMainThread::QueueOnMainThread([&] { ran.push_back("second"); });
  EXPECT_TRUE(ran.empty());  // never at once, even from the main thread
  world.Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "queued by first"}));
}

TEST_F(DispatcherTest, AThrowingTaskEndsTheDrainAndTheRestRunNextFrame) {
  DoOnMainThread::QueueOnMainThread([] { throw std::runtime_error("no network"); });
  DoOnMainThread::QueueOnMainThread([&] { ran.push_back("later"); });
  world.Step();
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(world.Logged("DoOnMainThread.Update on \"[@DoOnMainThread]\" failed: no network"));
  // The throwing task has already left the queue. If it were still in front it would throw again
  // and "later" would never be reached.
  world.Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"later"}));
}

TEST_F(DispatcherTest, SurvivesSceneLoads) {
  engine::SceneManager::Register("next", [](engine::Scene&) {});
  world.Step();  // the dispatcher starts and keeps its object
  world.LoadScene("next");
  EXPECT_EQ(DoOnMainThread::Instance(), dispatcher);
}

TEST(GlobalData, FirstOfANameSurvivesLoadsAndLaterOnesAreDestroyedAtOnce) {
  World world;
  engine::SceneManager::Register("level",
                                 [](engine::Scene&) { engine::CreateObject("Settings")->AddComponent<GlobalData>(); });
  world.LoadScene("level");
  auto first = world.GetEngine().KeptScene().Objects();
  ASSERT_EQ(first.size(), 1u);
  // A Ref turns false once its object is destroyed, which a raw pointer could not show after the
  // next two loads.
  engine::Ref<engine::SceneObject> kept(first.front());
  world.LoadScene("level");
  world.LoadScene("level");
  EXPECT_TRUE(kept);
  EXPECT_EQ(world.GetEngine().KeptScene().Objects().size(), 1u);
  // No Step lies between the load and this count, so the two later copies must have been destroyed
  // during loading.
  EXPECT_EQ(world.GetEngine().FindAll<GlobalData>().size(), 1u);
  EXPECT_EQ(GlobalData::cache().at("Settings"), kept);
}

}  // namespace
