/*
 * Checks the callback list and the controls that report through it: buttons, progress bars,
 * sliders and tweens played by a click. Pointer tests need an InputCamera and a widget marked as
 * hit target; input is queued first and reaches the control in the next Step. The control then
 * runs its list, and callbacks find the sender through the static Current(), which for a button is
 * null again afterwards. Colours change over several frames, so tests step on before comparing
 * them.
 */
#include "engine/testing/world.h"
#include "ui/button.h"
#include "ui/event_delegate.h"
#include "ui/input_camera.h"
#include "ui/play_tween.h"
#include "ui/progress_bar.h"
#include "ui/slider.h"
#include "ui/tween_scale.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::testing::World;
using uitest::Make;

TEST(EventDelegateList, RunsInOrderDropsOneShotsAndSurvivesChangesAndFailures) {
  World world;
  ui::EventDelegateList list;
  std::vector<std::string> ran;
  std::uint64_t second = 0;
  list.Add([&] {
    ran.push_back("first");
    // The id is captured by reference because it is known only after this callback has been added.
    // By the time the list runs, it holds the second callback's id.
    list.Remove(second);                        // removed during the run: not run
    list.Add([&] { ran.push_back("added"); });  // added during the run: next run
  });
  second = list.Add([&] { ran.push_back("second"); });
  list.Add([&] { ran.push_back("once"); }, true);
  list.Add([] { throw std::runtime_error("bad"); });
  EXPECT_EQ(list.Add(nullptr), 0u);
  list.Execute();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "once"}));
  EXPECT_TRUE(world.Logged("EventDelegate: a callback failed: bad"));
  ran.clear();
  list.Execute();
  // In this run "first" adds another "added", which again waits for the next run, so only the one
  // from the first run appears. The one-shot is gone.
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "added"}));
  list.Set([&] { ran.push_back("only"); });
  EXPECT_EQ(list.Count(), 1u);
  list.Clear();
  EXPECT_TRUE(list.Empty());
}

// Puts a white 100 x 100 button at the canvas centre, under a camera. The World is a member and so
// exists before SetUp creates objects in it. The step at the end lets the new components start
// before a test sends input.
class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Make("camera")->AddComponent<ui::InputCamera>();
    widget = uitest::Quad("button", nullptr, {}, {100, 100}, 0, {1, 1, 1, 1});
    widget->SetHitTarget(true);
    button = widget->Object().AddComponent<ui::Button>();
    world.Step();
  }
  World world;
  ui::Texture* widget = nullptr;
  ui::Button* button = nullptr;
};

TEST_F(ButtonTest, AClickRunsItsCallbacksWithTheButtonCurrent) {
  std::vector<ui::Button*> seen;
  button->OnClickList().Add([&] { seen.push_back(ui::Button::Current()); });
  world.Tap(uitest::Screen({0, 0}));
  world.Step();
  EXPECT_EQ(seen, std::vector<ui::Button*>{button});
  EXPECT_EQ(ui::Button::Current(), nullptr);

  button->SetInteractable(false);
  world.Tap(uitest::Screen({0, 0}));
  // Thirty frames give the tint time to end, because the colour is compared exactly and a
  // half-finished blend would fail.
  world.Step(30);
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(button->GetState(), ui::Button::State::Disabled);
  EXPECT_EQ(widget->Color(), button->DisabledColor());
}

TEST_F(ButtonTest, AClickDuringAnotherButtonsCallbacksIsIgnored) {
  ui::Button* other = Make("other")->AddComponent<ui::Button>();
  int otherClicks = 0;
  other->OnClickList().Add([&] { otherClicks++; });
  // The inner OnClick runs while the first button is still current, and is dropped rather than
  // queued: the count is 0 even after the step. The same call made outside a callback goes
  // through.
  button->OnClickList().Add([&] { other->OnClick(); });
  world.Tap(uitest::Screen({0, 0}));
  world.Step();
  EXPECT_EQ(otherClicks, 0);
  other->OnClick();
  EXPECT_EQ(otherClicks, 1);
}

TEST_F(ButtonTest, PressingTintsAndReleasingRestoresTheNormalColour) {
  uitest::Down(world, {0, 0});
  // A third of a second, enough for the tint to reach the pressed colour exactly.
  world.Step(20);
  EXPECT_EQ(button->GetState(), ui::Button::State::Pressed);
  EXPECT_EQ(widget->Color(), button->PressedColor());
  uitest::Up(world, {0, 0});
  world.Step(20);
  EXPECT_EQ(button->GetState(), ui::Button::State::Normal);
  EXPECT_EQ(widget->Color(), button->DefaultColor());
}

TEST(ProgressBar, ClampsStepsAndFillsItsForegroundTellingEachChange) {
  World world;
  ui::ProgressBar* bar = Make("bar")->AddComponent<ui::ProgressBar>();
  ui::Texture* fg = uitest::Quad("fg", &bar->Object(), {}, {200, 20});
  bar->SetForeground(fg);
  engine::SceneObject* thumb = Make("thumb");
  bar->SetThumb(thumb);
  std::vector<float> told;
  bar->OnChange().Add([&] { told.push_back(ui::ProgressBar::Current()->Value()); });
  bar->SetValue(0.25f);
  bar->SetValue(0.25f);  // no change, no call
  bar->SetValue(7.0f);
  bar->SetValue(std::nanf(""));
  // 7 is clamped to 1 and reported as such, while NaN neither changes the value nor calls anyone.
  // Four calls to SetValue therefore give two reports.
  EXPECT_EQ(told, (std::vector<float>{0.25f, 1.0f}));
  bar->SetValue(0.25f);
  // The region reads left, bottom, right, top, so a quarter is filled from the left. The thumb
  // follows on the 200 wide foreground: -100 + 0.25 * 200 = -50.
  EXPECT_EQ(fg->DrawRegion(), glm::vec4(0, 0, 0.25f, 1));
  EXPECT_FLOAT_EQ(thumb->GetTransform().Position().x, -50.0f);
  bar->SetDirection(ui::FillDirection::TopToBottom);
  // Filling from the top keeps the upper quarter, from 0.75 to 1, and changing the direction
  // redraws it without a new value.
  EXPECT_EQ(fg->DrawRegion(), glm::vec4(0, 0.75f, 1, 1));
  // Five steps are the values 0, 0.25, 0.5, 0.75 and 1, so 0.3 goes to its nearest, 0.25.
  bar->SetNumberOfSteps(5);
  bar->SetValue(0.3f);
  EXPECT_FLOAT_EQ(bar->Value(), 0.25f);
}

TEST(Slider, APressOrADragSetsTheValueUnderThePointer) {
  World world;
  Make("camera")->AddComponent<ui::InputCamera>();
  ui::Slider* slider = Make("slider")->AddComponent<ui::Slider>();
  ui::Texture* fg = uitest::Quad("fg", &slider->Object(), {}, {200, 20});
  fg->SetHitTarget(true);
  fg->Object().AddComponent<ui::Slider>()->SetForeground(fg);
  // The slider under test is the one on the foreground's own object, which is also the hit target.
  ui::Slider* s = fg->Object().GetComponent<ui::Slider>();
  world.Step();
  uitest::Down(world, {-50, 0});
  world.Step();
  // The foreground spans x -100 to 100, so a press at -50 means (-50 + 100) / 200 = 0.25, and the
  // drag to 50 means 0.75.
  EXPECT_FLOAT_EQ(s->Value(), 0.25f);
  uitest::Move(world, {50, 0});
  world.Step();
  EXPECT_FLOAT_EQ(s->Value(), 0.75f);
  uitest::Up(world, {50, 0});
  world.Step();
  s->SetEnabled(false);
  // A tap at the left end would set 0, so the value staying at 0.75 shows that the disabled slider
  // ignores it.
  world.Tap(uitest::Screen({-100, 0}));
  world.Step();
  EXPECT_FLOAT_EQ(s->Value(), 0.75f);
}

TEST_F(ButtonTest, APlayTweenPlaysItsGroupOnAClick) {
  engine::SceneObject* target = Make("target");
  auto* mine = target->AddComponent<ui::TweenScale>();
  auto* other = target->AddComponent<ui::TweenScale>();
  for (ui::TweenScale* t : {mine, other}) {
    // Both tweens start disabled, so being enabled after the click tells which one was played.
    t->SetEnabled(false);
    t->to = {2, 2, 2};
  }
  // Only this tween joins group 2. The other keeps its default group on the same object and has to
  // be left out by the filter.
  mine->SetGroup(2);
  ui::PlayTween* play = widget->Object().AddComponent<ui::PlayTween>();
  play->SetTweenTarget(target);
  play->SetTweenGroup(2);
  EXPECT_EQ(play->Tweens(), std::vector<ui::Tweener*>{mine});
  world.Tap(uitest::Screen({0, 0}));
  world.Step();
  EXPECT_TRUE(mine->Enabled());
  EXPECT_FALSE(other->Enabled());
  play->SetPlayDirection(ui::PlayTween::Direction::Reverse);
  play->Play(true);
  // A reversed play runs the tween towards its start, which shows as a direction of -1.
  EXPECT_EQ(mine->Direction(), -1);
}

}  // namespace
