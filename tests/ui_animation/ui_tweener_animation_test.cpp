/*
 * Plays named collections of tweens on a screen object and checks the times they report, the
 * values they reach and how they stop, reset or finish. A UITweenerAnimation owns the collections
 * and finds them by a name index that init() builds, so a collection must be added and indexed
 * before it can be played by name. Each tween in a collection keeps its own delay and duration.
 * The last tests cover the editing helpers, whose names start with d_.
 */
#include "ui_animation/ui_tweener_animation.h"

#include "engine/engine.h"
#include "engine/testing/world.h"
#include "engine/time.h"
#include "ui/label.h"
#include "ui_animation/tween_value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::testing::World;

// Members are initialised in declaration order, so the World exists before the screen object is
// created and the screen before its component.
struct UITweenerAnimationTest : ::testing::Test {
  World world;
  engine::SceneObject* screen = engine::CreateObject("Screen");
  UITweenerAnimation* animation = screen->AddComponent<UITweenerAnimation>();

  /// A stopped 0 -> 1 value tween on its own child of the screen.
  TweenValue* Probe(float delay, float duration) {
    engine::SceneObject* o = engine::CreateObject("probe", &screen->GetTransform());
    auto* t = o->AddComponent<TweenValue>();
    t->SetEnabled(false);
    t->from = 0.0f;
    t->to = 1.0f;
    t->SetDelay(delay);
    t->SetDuration(duration);
    return t;
  }
  /// Adds a collection named `name` holding `tweens`, and rebuilds the names.
  UITweenerCollection& Add(const std::string& name, const std::vector<TweenValue*>& tweens) {
    UITweenerCollection& col = animation->l_animations.emplace_back();
    col.s_name = name;
    for (TweenValue* t : tweens) col.twns.emplace_back(t);
    // Without this call the new collection would not be found by name during play.
    animation->init();
    return animation->l_animations.back();
  }
};

TEST_F(UITweenerAnimationTest, ForwardPlayAnswersTheLongestRunAndEachTweenWaitsItsOwnDelay) {
  std::vector<TweenValue*> t{Probe(0.0f, 0.3f), Probe(0.2f, 0.3f), Probe(0.4f, 0.3f)};
  Add("open", t);
  // The answer is the largest delay plus duration: the maximum of 0.3, 0.5 and 0.7.
  EXPECT_FLOAT_EQ(animation->Play("open", true, true), 0.7f);
  EXPECT_FLOAT_EQ(animation->Duration("open"), 0.7f);

  world.RunFor(0.1);
  EXPECT_NEAR(t[0]->value(), 1.0f / 3.0f, 0.02f);
  EXPECT_FLOAT_EQ(t[1]->value(), 0.0f);
  EXPECT_FLOAT_EQ(t[2]->value(), 0.0f);
  // The second tween has run for 0.3 - 0.2 = 0.1 s of its 0.3 s, giving one third, while the third
  // still waits for 0.4 s.
  world.RunFor(0.2);  // 0.3 s
  EXPECT_FLOAT_EQ(t[0]->value(), 1.0f);
  EXPECT_NEAR(t[1]->value(), 1.0f / 3.0f, 0.02f);
  EXPECT_FLOAT_EQ(t[2]->value(), 0.0f);
  EXPECT_TRUE(animation->Get("open")->IsPlaying());
  world.RunFor(0.45);  // 0.75 s
  for (TweenValue* v : t) EXPECT_FLOAT_EQ(v->value(), 1.0f);
  EXPECT_FALSE(animation->Get("open")->IsPlaying());
}

TEST_F(UITweenerAnimationTest, BackwardPlayWithResetStartsAtTheEndAndKeepsTheDelays) {
  std::vector<TweenValue*> t{Probe(0.0f, 0.3f), Probe(0.2f, 0.3f)};
  Add("close", t);
  EXPECT_FLOAT_EQ(animation->Play("close", false, true), 0.5f);
  EXPECT_FLOAT_EQ(t[0]->value(), 1.0f);
  EXPECT_FLOAT_EQ(t[1]->value(), 1.0f);
  // Delays are not mirrored for a backward play. The first tween falls at once, to 1 - 0.1 / 0.3 =
  // 2 / 3, and the second holds its end value until 0.2 s have passed.
  world.RunFor(0.1);
  EXPECT_NEAR(t[0]->value(), 2.0f / 3.0f, 0.02f);
  EXPECT_FLOAT_EQ(t[1]->value(), 1.0f);
  world.RunFor(0.2);
  EXPECT_FLOAT_EQ(t[0]->value(), 0.0f);
  EXPECT_NEAR(t[1]->value(), 2.0f / 3.0f, 0.02f);
  world.RunFor(0.25);
  EXPECT_FLOAT_EQ(t[1]->value(), 0.0f);
}

TEST_F(UITweenerAnimationTest, PlayAndDisableDeactivatesAfterThePlayUnlessPlayedAgain) {
  std::vector<TweenValue*> t{Probe(0.0f, 0.2f), Probe(0.2f, 0.3f)};
  Add("hide", t);
  EXPECT_FLOAT_EQ(animation->PlayAndDisable("hide", false, true), 0.5f);
  world.RunFor(0.5);
  EXPECT_TRUE(screen->ActiveSelf());
  world.Step(4);  // 0.5 s plus two frames, and the delayed call's first frame
  EXPECT_FALSE(screen->ActiveSelf());

  // Played forward again shortly before the check fires: it finds the collection playing.
  EXPECT_FLOAT_EQ(animation->EnableAndPlay("hide", true, true), 0.5f);
  EXPECT_TRUE(screen->ActiveSelf());
  animation->PlayAndDisable("hide", false, true);
  world.RunFor(0.45);
  // The play started 0.45 s ago would end at 0.5 s. Turning forward now means the pending check
  // meets a running collection and leaves the screen active.
  animation->Play("hide", true, false);
  world.RunFor(0.15);
  EXPECT_TRUE(animation->Get("hide")->IsPlaying());
  EXPECT_TRUE(screen->ActiveSelf());
  // By now the forward play has ended too, and the screen is still active: the check does not come
  // back later to switch it off.
  world.RunFor(1.0);
  EXPECT_TRUE(screen->ActiveSelf());
  EXPECT_FLOAT_EQ(t[1]->value(), 1.0f);
}

TEST_F(UITweenerAnimationTest, TimeScaleDecidesTheIgnoreFlagOnlyAtOneAndZero) {
  struct Case {
    float scale;
    bool before;
    bool after;
  };
  // Scale 1 clears the flag and scale 0 sets it, whatever it was before. At 0.05 both starting
  // values survive.
  const std::vector<Case> cases{{1.0f, true, false}, {0.0f, false, true}, {0.05f, true, true}, {0.05f, false, false}};
  TweenValue* t = Probe(0.0f, 0.5f);
  Add("pulse", {t});
  for (const Case& c : cases) {
    engine::Time::SetTimeScale(c.scale);
    t->SetIgnoreTimeScale(c.before);
    animation->Play("pulse", true, true);
    EXPECT_EQ(t->IgnoreTimeScale(), c.after) << "time scale " << c.scale;
  }
  // Started during a full pause, it runs on real time.
  engine::Time::SetTimeScale(0.0f);
  animation->Play("pulse", true, true);
  world.RunFor(0.55);
  EXPECT_FLOAT_EQ(t->value(), 1.0f);
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(UITweenerAnimationTest, IgnoredTweensCountForPlayButNotForDuration) {
  TweenValue* shortOne = Probe(0.0f, 1.0f);
  TweenValue* ignored = Probe(1.0f, 4.0f);
  ignored->SetIgnored(true);
  Add("coin", {shortOne, ignored});
  // Duration skips the ignored tween and gives 0 + 1. Play counts it and gives 1 + 4 = 5.
  EXPECT_FLOAT_EQ(animation->Duration("coin"), 1.0f);
  EXPECT_FLOAT_EQ(animation->Play("coin", true, true), 5.0f);
}

TEST_F(UITweenerAnimationTest, FinishAppliesTweensInTurnSoTheLastAppliedWins) {
  float shared = -1.0f;
  TweenValue* shortOne = Probe(0.0f, 0.3f);
  TweenValue* longOne = Probe(0.2f, 0.4f);
  longOne->from = 10.0f;
  longOne->to = 20.0f;
  // Both tweens write to the same variable, so its value tells which of them was applied last.
  shortOne->set = longOne->set = [&shared](float v) { shared = v; };
  // The longer tween is listed first on purpose of the check: applying in list order would leave
  // the short one's 1.0 instead of 20.
  Add("pop", {longOne, shortOne});
  animation->Play("pop", true, true);
  world.Step(3);
  ASSERT_TRUE(animation->Get("pop")->IsPlaying());

  animation->Finish("pop", true);
  EXPECT_FLOAT_EQ(shared, 20.0f);  // the longest tween, applied last
  EXPECT_FALSE(animation->Get("pop")->IsPlaying());
  // Finishing backward applies the tweens in the opposite order and writes their start values, so
  // the short tween's 0 replaces the long one's 10.
  animation->Finish("pop", false);
  EXPECT_FLOAT_EQ(shared, 0.0f);  // the shortest, applied last
  world.RunFor(1.0);
  EXPECT_FLOAT_EQ(shared, 0.0f);  // finished means stopped

  animation->Play("pop", true, false);
  world.Step(6);
  // The value is taken before StopAll and must be above 0, or the later comparison would also pass
  // for a tween that never moved.
  const float partway = shortOne->value();
  animation->StopAll();
  world.RunFor(0.5);
  EXPECT_FLOAT_EQ(shortOne->value(), partway);
  EXPECT_GT(partway, 0.0f);
}

TEST_F(UITweenerAnimationTest, ResetWithDelaysKeepsTheSpacingButStartsAtOnce) {
  std::vector<TweenValue*> t{Probe(0.3f, 0.1f), Probe(0.5f, 0.1f), Probe(0.9f, 0.1f)};
  Add("intro", t);
  animation->Play("intro", true, true);
  world.RunFor(1.5);
  animation->Reset("intro", true);
  EXPECT_FLOAT_EQ(t[0]->value(), 0.0f);
  EXPECT_FALSE(animation->Get("intro")->IsPlaying());
  // The smallest delay, 0.3, is taken off each one: 0.3, 0.5 and 0.9 become 0, 0.2 and 0.6. On the
  // second pass the smallest is already 0, so a repeated reset changes nothing.
  const std::vector<float> expected{0.0f, 0.2f, 0.6f};
  for (int pass = 0; pass < 2; pass++) {
    for (std::size_t i = 0; i < t.size(); i++) EXPECT_NEAR(t[i]->Delay(), expected[i], 1e-6f) << "pass " << pass;
    animation->Reset("intro", true);
  }
}

TEST_F(UITweenerAnimationTest, UnknownAndDuplicatedNamesAreReported) {
  TweenValue* first = Probe(0.0f, 0.1f);
  TweenValue* second = Probe(0.0f, 0.7f);
  Add("show", {first});
  Add("show", {second});
  // Each Add rebuilds the index, but only the second rebuild meets the name twice, hence a single
  // message.
  EXPECT_EQ(world.LogCount("Duplicated animation name: show"), 1u);
  EXPECT_FLOAT_EQ(animation->Duration("show"), 0.1f);  // the first keeps the name

  world.ClearLogs();
  EXPECT_FLOAT_EQ(animation->Play("nope", true, true), 0.0f);
  EXPECT_FLOAT_EQ(animation->EnableAndPlay("nope", true, true), 0.0f);
  EXPECT_FLOAT_EQ(animation->PlayAndDisable("nope", true, true), 0.0f);
  EXPECT_FLOAT_EQ(animation->Duration("nope"), 0.0f);
  animation->Finish("nope", true);
  animation->Stop("nope");
  animation->Reset("nope", true);
  // Seven calls with the unknown name log one error each, and those that return a time return 0.
  EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error, "Animation not found: nope"), 7u);
  world.RunFor(0.2);
  EXPECT_TRUE(screen->ActiveSelf());  // PlayAndDisable's check found nothing to do
}

TEST_F(UITweenerAnimationTest, NamesAddedAfterInitAreFoundAtDesignTimeButNotInPlay) {
  UITweenerCollection& col = animation->d_New("late", 3);
  // d_New appends the collection but does not index its name. In play Get relies on the index and
  // returns null; with the playing flag off it finds the collection anyway.
  EXPECT_EQ(animation->Get("late"), nullptr);
  world.GetEngine().AppFacts().playing = false;
  EXPECT_EQ(animation->Get("late"), &col);
  world.GetEngine().AppFacts().playing = true;
  animation->init();
  EXPECT_EQ(animation->Get("late"), &animation->l_animations.back());
  animation->d_Remove(&animation->l_animations.back());
  EXPECT_TRUE(animation->l_animations.empty());
  // Removing a collection also takes its name out of the lookup, without another init().
  EXPECT_EQ(animation->Get("late"), nullptr);
}

TEST_F(UITweenerAnimationTest, DesignTimeToolsGatherTweensByGroupWithoutRepeats) {
  UITweenerCollection& col = animation->d_New("group", 2);
  TweenValue* inGroup = Probe(0.0f, 0.1f);
  inGroup->SetGroup(2);
  TweenValue* otherGroup = Probe(0.0f, 0.1f);
  otherGroup->SetGroup(1);
  TweenValue* inactive = Probe(0.0f, 0.1f);
  inactive->SetGroup(2);
  inactive->Object().SetActive(false);

  // Only the tween with the collection's group on an active object is taken: one has group 1 and
  // another sits on an inactive object.
  animation->d_AddTweensByGroup(col);
  ASSERT_EQ(col.twns.size(), 1u);
  EXPECT_EQ(col.twns[0].Get(), inGroup);
  animation->d_AddTweensByGroup(col);
  animation->d_AddTweenByComponent(col, inGroup);
  EXPECT_EQ(col.twns.size(), 1u);
  EXPECT_TRUE(world.Logged("Already contains comp"));

  TweenValue* added = animation->d_AddTweenByNewComponent<TweenValue>(col, *screen);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->Group(), 2);
  // A label is not a tween, so the helper returns null, logs the failure and leaves no component
  // behind on the screen.
  EXPECT_EQ(animation->d_AddTweenByNewComponent<ui::Label>(col, *screen), nullptr);
  EXPECT_TRUE(world.Logged("Fail add component: Label"));
  EXPECT_EQ(screen->GetComponent<ui::Label>(), nullptr);
  EXPECT_EQ(col.twns.size(), 2u);

  // The new group is passed on to the tweens already in the collection as well as stored in it.
  col.SetGroup(5);
  EXPECT_EQ(inGroup->Group(), 5);
  EXPECT_EQ(added->Group(), 5);
  EXPECT_EQ(col.i_group, 5);

  // A destroyed tween leaves a missing entry that every operation skips.
  engine::DestroyNow(inGroup);
  EXPECT_FLOAT_EQ(col.Play(true, true), 1.0f);  // the added tween's default duration
  col.ResetDelay();
  col.Finish(true);
}

}  // namespace
