/*
 * Presses, drags, clicks and disables UIButtonColors buttons in a simulated world and checks both
 * their state and the look of the widgets they drive. A button holds entries, each with targets
 * and a normal and a pressed look, and a change of state moves the targets' tint, blend and gamma
 * towards the matching look. Pointer input needs stepped frames before the state follows, while
 * direct state calls take effect on the state at once. Clicks run the button's callbacks, with a
 * static pointer naming the current button meanwhile.
 */
#include "ui_animation/ui_button_colors.h"

#include "engine/engine.h"
#include "engine/testing/world.h"
#include "ui/input_camera.h"
#include "ui/texture.h"
#include "ui/tween_color.h"
#include "ui/ui_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Color;
using engine::testing::World;
using uitest::Make;
using State = UIButtonColors::State;

// The default tolerance of 0.002 is about half of one 8-bit colour step (1 / 255 = 0.0039).
void ExpectColor(const Color& actual, const Color& expected, float tolerance = 0.002f) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
  EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// Fixture with a world and an input camera. Each MakeButton call overwrites face and caption, so
// they refer to the button made last.
class UIButtonColorsTest : public ::testing::Test {
 protected:
  void SetUp() override { Make("camera")->AddComponent<ui::InputCamera>(); }

  /// A hit-target face at the canvas centre with a caption child, and its button.
  UIButtonColors* MakeButton(const std::string& name = "button", glm::vec3 at = {}) {
    face = uitest::Quad(name, nullptr, at, {200, 100}, 0, {0.9f, 0.8f, 0.7f, 1.0f});
    face->SetHitTarget(true);
    // Blend and gamma must differ from the pressed look (white at 32 / 255, gamma 1.064), or the
    // press and release checks could not tell the two apart. The caption gets neither value here.
    face->SetBlendColor({0.2f, 0.4f, 0.6f, 0.1f});
    face->SetGamma(0.9f);
    caption = uitest::Quad("caption", &face->Object(), {}, {100, 40}, 1, {0.1f, 0.1f, 0.2f, 1.0f});
    return face->Object().AddComponent<UIButtonColors>();
  }

  World world;
  ui::Texture* face = nullptr;
  ui::Texture* caption = nullptr;
};

TEST_F(UIButtonColorsTest, WithoutEntriesItPressesItsWholeHierarchyQuicklyAndReleasesToItsOwnLook) {
  UIButtonColors* button = MakeButton();
  world.Step();
  // The lazy entry aims at the button itself with its children and copies the first widget.
  ASSERT_EQ(button->l_entries.size(), 1u);
  // This reference stays valid only while l_entries does not grow.
  const UIButtonColors::Entry& entry = button->l_entries[0];
  ASSERT_EQ(entry.l_targets.size(), 1u);
  EXPECT_EQ(entry.l_targets[0].go.Get(), &face->Object());
  EXPECT_TRUE(entry.l_targets[0].b_includeChildren);
  ExpectColor(entry.normal_color, face->Color());
  ExpectColor(entry.pressed_color, face->Color());
  ExpectColor(entry.normal_blend, face->BlendColor());
  EXPECT_FLOAT_EQ(entry.normal_gamma, 0.9f);

  uitest::Down(world, {0, 0});
  world.Step();  // the press is seen
  world.RunFor(0.02);
  EXPECT_EQ(button->state(), State::Pressed);
  for (const ui::Texture* w : {face, caption}) {
    ExpectColor(w->BlendColor(), {1.0f, 1.0f, 1.0f, 32.0f / 255.0f});
    EXPECT_NEAR(w->Gamma(), 1.064f, 0.001f);
  }
  ExpectColor(face->Color(), {0.9f, 0.8f, 0.7f, 1.0f});  // the tint is not driven by default
  ExpectColor(caption->Color(), {0.1f, 0.1f, 0.2f, 1.0f});

  // The same state again leaves the finished tween alone.
  ui::TweenColor* tween = face->Object().GetComponent<ui::TweenColor>();
  // The button animates a widget through a TweenColor on the widget's own object, which is why it
  // can be looked up there after a press.
  ASSERT_NE(tween, nullptr);
  EXPECT_FALSE(tween->Enabled());
  button->state(State::Pressed);
  EXPECT_FALSE(tween->Enabled());

  uitest::Up(world, {0, 0});
  world.Step();
  world.RunFor(0.1);
  // Gamma runs from 1.064 back to 0.9. A value above 0.95 means that less than about 70 percent of
  // the way is done after 0.1 s, so the release is slower than the press, which was complete after
  // 0.02 s.
  EXPECT_GT(face->Gamma(), 0.95f);  // on its way, not there yet
  world.RunFor(0.1);
  EXPECT_EQ(button->state(), State::Normal);
  // The caption also ends on the blend and gamma copied from the face, because one entry holds a
  // single normal look for its target and the children.
  for (const ui::Texture* w : {face, caption}) {
    ExpectColor(w->BlendColor(), {0.2f, 0.4f, 0.6f, 0.1f});
    EXPECT_NEAR(w->Gamma(), 0.9f, 0.001f);
  }
}

TEST_F(UIButtonColorsTest, DraggingOffReleasesAndOnlyTheButtonPressedFirstPressesAgain) {
  UIButtonColors* button = MakeButton("button", {0, 0, 0});
  // The faces are 100 units high and 300 apart, so a pointer at y = 300 is over the other face and
  // well off the first.
  ui::Texture* otherFace = uitest::Quad("other", nullptr, {0, 300, 0}, {200, 100});
  otherFace->SetHitTarget(true);
  UIButtonColors* other = otherFace->Object().AddComponent<UIButtonColors>();
  world.Step();

  uitest::Down(world, {0, 0});
  world.Step(3);
  EXPECT_EQ(button->state(), State::Pressed);
  uitest::Move(world, {0, 300});
  world.Step(3);
  EXPECT_EQ(button->state(), State::Normal);
  EXPECT_EQ(other->state(), State::Normal);  // its release would never come
  // The pointer was never released, so coming back to the face it went down on presses that button
  // again.
  uitest::Move(world, {0, 0});
  world.Step(3);
  EXPECT_EQ(button->state(), State::Pressed);
  uitest::Up(world, {0, 0});
  world.Step(3);
  EXPECT_EQ(button->state(), State::Normal);
}

TEST_F(UIButtonColorsTest, AClickRunsTheCallbacksWithTheButtonCurrentAndIgnoresOneDuringAnothers) {
  UIButtonColors* button = MakeButton();
  UIButtonColors* other = Make("other")->AddComponent<UIButtonColors>();
  std::vector<UIButtonColors*> seen;
  int otherClicks = 0;
  other->onClick.Add([&] { otherClicks++; });
  button->onClick.Add([&] {
    seen.push_back(UIButtonColors::current);
    // The nested click is dropped, not queued: otherClicks is still 0 once the outer callbacks are
    // done.
    other->OnClick();  // a click that arrives while this button's callbacks run
  });
  world.Step();
  world.Tap(uitest::Screen({0, 0}));
  world.Step();
  EXPECT_EQ(seen, std::vector<UIButtonColors*>{button});
  EXPECT_EQ(otherClicks, 0);
  // The pointer is null again after the callbacks, and the next direct click on the other button
  // counts.
  EXPECT_EQ(UIButtonColors::current, nullptr);
  other->OnClick();
  EXPECT_EQ(otherClicks, 1);

  int replaced = 0;
  // SetCallback replaces the existing listeners instead of adding one, so the next tap raises
  // replaced while seen keeps its single element.
  button->SetCallback([&] { replaced++; });
  world.Tap(uitest::Screen({0, 0}));
  world.Step();
  EXPECT_EQ(replaced, 1);
  EXPECT_EQ(seen.size(), 1u);

  // A disabled button takes neither press nor click.
  button->SetEnabled(false);
  uitest::Down(world, {0, 0});
  world.Step(3);
  EXPECT_EQ(button->state(), State::Normal);
  uitest::Up(world, {0, 0});
  world.Step();
  EXPECT_EQ(replaced, 1);
}

TEST_F(UIButtonColorsTest, DisabledInTheSceneItLooksDisabledAtOnceAndNormalWhenEnabled) {
  UIButtonColors* button = nullptr;
  {
    // The button is disabled before the scope closes, and no frame is stepped before the checks.
    // The disabled look therefore has to be in place as soon as the scope ends.
    engine::BuildScope build;
    button = MakeButton();
    button->SetEnabled(false);
  }
  EXPECT_EQ(button->state(), State::Disabled);
  for (const ui::Texture* w : {face, caption}) {
    ExpectColor(w->BlendColor(), {0.0f, 0.0f, 0.0f, 0.5f});
    EXPECT_FLOAT_EQ(w->Gamma(), 1.0f);
  }
  // The normal look was copied before the disabled one was shown.
  ExpectColor(button->l_entries[0].normal_blend, {0.2f, 0.4f, 0.6f, 0.1f});

  button->SetEnabled(true);
  EXPECT_EQ(button->state(), State::Normal);
  ExpectColor(face->BlendColor(), {0.2f, 0.4f, 0.6f, 0.1f});

  // Shown disabled on purpose, and hidden mid-press: it comes back normal.
  button->state(State::Disabled);
  ExpectColor(face->BlendColor(), {0.0f, 0.0f, 0.0f, 0.5f});  // no disabled duration: at once
  button->state(State::Pressed);
  // One frame starts the press. Deactivating the object then resets the state to Normal straight
  // away, and the look is checked a few frames after it is active again.
  world.Step();
  face->Object().SetActive(false);
  EXPECT_EQ(button->state(), State::Normal);
  face->Object().SetActive(true);
  world.Step(5);
  ExpectColor(face->BlendColor(), {0.2f, 0.4f, 0.6f, 0.1f});
}

TEST_F(UIButtonColorsTest, EntriesTintTheirOwnTargetsWithOrWithoutChildren) {
  UIButtonColors* button = MakeButton();
  ui::Texture* icon = uitest::Quad("icon", nullptr, {300, 0, 0}, {50, 50}, 0, {1, 1, 1, 1});
  ui::Texture* iconChild = uitest::Quad("icon child", &icon->Object(), {}, {20, 20});
  ui::Texture* badge = uitest::Quad("badge", nullptr, {-300, 0, 0}, {50, 50});
  ui::Texture* badgeChild = uitest::Quad("badge child", &badge->Object(), {}, {20, 20});

  // This entry drives only the tint. Its blend and gamma flags are off, so those values of its
  // targets must stay untouched through a press.
  UIButtonColors::Entry tinted;
  tinted.b_tweenColor = true;
  tinted.b_tweenBlend = false;
  tinted.b_tweenGamma = false;
  tinted.pressed_color = {1.0f, 0.0f, 0.0f, 1.0f};
  tinted.l_targets.push_back({engine::Ref<engine::SceneObject>(&icon->Object()), false});
  tinted.l_targets.push_back({engine::Ref<engine::SceneObject>(&badge->Object()), true});
  tinted.l_targets.push_back({});  // a missing object is skipped
  button->l_entries.push_back(tinted);
  button->l_entries.emplace_back();  // no targets: the button itself, with the copied look
  world.Step();
  ASSERT_EQ(button->l_entries[1].l_targets.size(), 1u);
  EXPECT_EQ(button->l_entries[1].l_targets[0].go.Get(), &face->Object());
  // The empty target is skipped but not removed, so the entry still lists three.
  EXPECT_EQ(button->l_entries[0].l_targets.size(), 3u);

  // With true as second argument the look is applied without a tween, so the colours are checked
  // with no frame in between.
  button->SetState(State::Pressed, true);
  for (const ui::Texture* w : {icon, badge, badgeChild}) ExpectColor(w->Color(), {1, 0, 0, 1});
  ExpectColor(iconChild->Color(), {1, 1, 1, 1});  // its parent's target leaves children out
  ExpectColor(icon->BlendColor(), {1, 1, 1, 0});  // this entry drives the tint alone
  ExpectColor(face->BlendColor(), {1.0f, 1.0f, 1.0f, 32.0f / 255.0f});
  ExpectColor(face->Color(), {0.9f, 0.8f, 0.7f, 1.0f});

  button->SetState(State::Normal, true);
  ExpectColor(icon->Color(), {1, 1, 1, 1});
  ExpectColor(face->BlendColor(), {0.2f, 0.4f, 0.6f, 0.1f});
}

}  // namespace
