/*
 * Runs random draws in a simulated world and checks them from the shuffled order to the final
 * announcement. setRandom shuffles the caller's list, returns the winner at once and lets the
 * highlights play out; when the last one ends the finished event fires, the winner's reveal plays
 * and the got-new event follows. DrawEvents records those events, while slots from the shop rig
 * supply tweens of known length, so time can be run to exact points. The World is created first
 * because the system and slots live in it.
 */
#include "engine/scene_object.h"
#include "engine/testing/world.h"
#include "progression/random_item.h"
#include "progression/random_item_system.h"
#include "shop_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

using engine::testing::World;
using shop_testing::Slot;

/// Records the draw's three events while alive.
struct DrawEvents {
  int started = 0;
  std::vector<RandomItem*> finished;
  std::vector<RandomItem*> gotNew;
  // The handlers capture this, so a DrawEvents must stay where it was built; a copy would leave
  // them writing to the first object.
  engine::EventToken a = RandomItemSystem::OnStartedRandomItem.Add([this] { started++; });
  engine::EventToken b = RandomItemSystem::OnFinishedRandomItem.Add([this](RandomItem* i) { finished.push_back(i); });
  engine::EventToken c = RandomItemSystem::OnFinishedGetNewItem.Add([this](RandomItem* i) { gotNew.push_back(i); });
  ~DrawEvents() {
    // The events are static members that outlive a test, so handlers left registered would write
    // to a dead object in a later draw.
    RandomItemSystem::OnStartedRandomItem.Remove(a);
    RandomItemSystem::OnFinishedRandomItem.Remove(b);
    RandomItemSystem::OnFinishedGetNewItem.Remove(c);
  }
};

std::vector<RandomItem*> views(const std::vector<Slot>& slots) {
  std::vector<RandomItem*> out;
  for (const Slot& s : slots) out.push_back(s.view);
  return out;
}

TEST(RandomItemSystem, TheSequenceCyclesTheShuffledCandidatesAndStopsOnTheAthStep) {
  World world;
  RandomItemSystem* system = shop_testing::makeSystem();
  std::vector<Slot> slots{shop_testing::makeSlot("b1"), shop_testing::makeSlot("b2"), shop_testing::makeSlot("b3")};
  system->randomTimesMin = 10;
  system->randomTimesMax = 11;  // a = 10
  const std::vector<RandomItem*> before = views(slots);
  // getRandomListOrder shuffles the vector it is given, so before keeps the unshuffled order for
  // the permutation check.
  std::vector<RandomItem*> list = before;
  const std::vector<RandomItem*> order = system->getRandomListOrder(list);

  EXPECT_TRUE(std::is_permutation(list.begin(), list.end(), before.begin()));
  ASSERT_EQ(order.size(), 10u);
  for (std::size_t i = 0; i < order.size(); i++) EXPECT_EQ(order[i], list[i % 3]) << i;
  // Ten steps over three candidates end on index 9, and 9 % 3 = 0, so the first of the shuffled
  // list comes last.
  EXPECT_EQ(order.back(), list.front());

  // One candidate: the sequence is that candidate alone, whatever a is.
  std::vector<RandomItem*> single{slots[0].view};
  EXPECT_EQ(system->getRandomListOrder(single), single);

  // With the defaults the number of steps is 10 ... 19, the maximum excluded.
  system->randomTimesMax = 20;
  std::set<std::size_t> lengths;
  // With ten equally likely lengths, 400 tries miss a given end with a chance of 0.9^400, about
  // 5e-19, so both ends can be expected to turn up.
  for (int i = 0; i < 400; i++) lengths.insert(system->getRandomListOrder(list).size());
  EXPECT_EQ(*lengths.begin(), 10u);
  EXPECT_EQ(*lengths.rbegin(), 19u);
}

TEST(RandomItemSystem, ThreeCandidatesWinnerIsTheLastHighlightedAndIsRevealedThenAnnounced) {
  World world;
  RandomItemSystem* system = shop_testing::makeSystem();
  std::vector<Slot> slots{shop_testing::makeSlot("b1"), shop_testing::makeSlot("b2"), shop_testing::makeSlot("b3")};
  // The counters are reached through pointers into the vector's elements, so slots must not grow
  // or be reassigned from here on.
  shop_testing::countHighlights(slots);
  system->randomTimesMin = 10;
  system->randomTimesMax = 11;
  system->randomDurationMin = system->randomDurationMax = 2.0f;  // highlight i at 2 * i / 10 s
  DrawEvents events;
  std::vector<RandomItem*> list = views(slots);

  RandomItem* expected = system->setRandom(list);
  // setRandom has shuffled list in place, so the winner is compared with the front of list, not
  // with slots[0].
  EXPECT_EQ(expected, list.front());
  EXPECT_EQ(events.started, 1);
  EXPECT_EQ(system->_animatingRandom, 10);

  // Highlight 8 runs from 1.6 to about 1.65 s and highlight 9 starts at 1.8 s, so at 1.75 s one of
  // the ten is still to be counted down.
  world.RunFor(1.75);  // nine highlights have ended, the tenth starts at 1.8 s
  EXPECT_TRUE(events.finished.empty());
  EXPECT_EQ(system->_animatingRandom, 1);
  ASSERT_TRUE(world.RunUntil([&] { return !events.finished.empty(); }, 1.0));
  EXPECT_EQ(events.finished, std::vector<RandomItem*>{expected});
  EXPECT_EQ(world.LogCount("finishedAnimatingRandom"), 1u);
  EXPECT_TRUE(expected->animatingGet);
  EXPECT_TRUE(events.gotNew.empty());

  ASSERT_TRUE(world.RunUntil([&] { return !events.gotNew.empty(); }, 2.0));
  EXPECT_EQ(events.gotNew, std::vector<RandomItem*>{expected});
  EXPECT_FALSE(expected->animatingGet);
  // Steps 0, 3, 6 and 9 fall on the winner, four highlights; the other two get steps 1, 4, 7 and
  // 2, 5, 8, three each.
  for (const Slot& s : slots) EXPECT_EQ(s.highlights, s.view == expected ? 4 : 3) << s.item->ID;
  world.RunFor(1.0);
  EXPECT_EQ(events.finished.size(), 1u);
  EXPECT_EQ(events.gotNew.size(), 1u);
}

TEST(RandomItemSystem, OneCandidateIsHighlightedOnceAtOnceThenRevealed) {
  World world;
  RandomItemSystem* system = shop_testing::makeSystem();
  std::vector<Slot> slots{shop_testing::makeSlot("b8")};
  shop_testing::countHighlights(slots);
  DrawEvents events;
  std::vector<RandomItem*> list = views(slots);
  EXPECT_EQ(system->setRandom(list), slots[0].view);
  // D x curve(0) = 0: the one highlight starts on the next frame and ends a highlight later.
  world.RunFor(shop_testing::kHighlightSeconds + 0.05);
  EXPECT_EQ(slots[0].highlights, 1);
  EXPECT_EQ(events.finished, std::vector<RandomItem*>{slots[0].view});
  ASSERT_TRUE(world.RunUntil([&] { return !events.gotNew.empty(); }, 2.0));
  EXPECT_EQ(events.gotNew, std::vector<RandomItem*>{slots[0].view});
}

TEST(RandomItemSystem, BadDrawsAreReportedAndStillEnd) {
  World world;
  RandomItemSystem* system = shop_testing::makeSystem();
  DrawEvents events;

  std::vector<RandomItem*> none;
  EXPECT_EQ(system->setRandom(none), nullptr);
  EXPECT_TRUE(world.Logged("RandomItemSystem: a draw needs at least one candidate"));
  EXPECT_EQ(events.started, 0);

  // A flat curve highlights everything at once, so slots are highlighted again before their
  // last highlight ended; each still counts once and the draw ends on the last one.
  std::vector<Slot> slots{shop_testing::makeSlot("b1"), shop_testing::makeSlot("b2")};
  // A highlight starts at the duration times the curve, here 0 for every step, and the ten or more
  // steps share two slots.
  system->randomAnimationCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.0f);
  std::vector<RandomItem*> list = views(slots);
  ASSERT_NE(system->setRandom(list), nullptr);
  ASSERT_TRUE(world.RunUntil([&] { return !events.gotNew.empty(); }, 3.0));
  // The ties end in one frame; the one reported last wins, and is the one revealed.
  ASSERT_EQ(events.finished.size(), 1u);
  EXPECT_TRUE(events.finished[0] == slots[0].view || events.finished[0] == slots[1].view);
  EXPECT_EQ(events.gotNew, events.finished);
  EXPECT_EQ(system->_animatingRandom, 0);
  EXPECT_GE(world.Logs().CountContaining("highlighted again before its highlight ended"), 1u);
}

TEST(RandomItemSystem, ASecondSystemIsDestroyedAndTheFirstStaysRegistered) {
  World world;
  RandomItemSystem* first = shop_testing::makeSystem();
  engine::SceneObject* second = engine::CreateObject("second");
  second->AddComponent<RandomItemSystem>();
  EXPECT_TRUE(world.Logged("More than 1 RandomItemSystem. Destroy"));
  // The duplicate goes within AddComponent itself: no frame is stepped before this check.
  EXPECT_FALSE(second->IsAlive());
  EXPECT_EQ(RandomItemSystem::GetInstance(), first);

  Slot slot = shop_testing::makeSlot("b4");
  world.Step(1);
  EXPECT_EQ(slot.view->system.Get(), first);  // init on start takes the registered system
}

}  // namespace
