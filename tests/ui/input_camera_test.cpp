/*
 * Checks which widget the input camera finds under a point and which events its handlers then
 * hear. Some tests ask Raycast directly with canvas points; others queue pointer input and step
 * the World, which delivers it. Recorder components write what they hear to one shared list, so a
 * test compares the whole sequence, including its order and the absence of anything extra. Hover
 * is followed separately, as it can change while the pointer rests.
 */
#include "ui/input_camera.h"

#include "engine/testing/world.h"
#include "ui/panel.h"
#include "ui/pointer_handler.h"
#include "ui/widget.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::testing::World;
using uitest::Make;
using uitest::Quad;

// Shared by all recorders and longer lived than a test, so the fixture empties it before each one.
// Tests with several parts also clear it in between.
std::vector<std::string> events;

/// Writes what it hears, with its object's name and whether a touch was current.
class Recorder : public engine::Component, public ui::PointerHandler {
 public:
  void OnPress(bool pressed) override { Note(pressed ? "press" : "release"); }
  void OnClick() override { Note("click"); }
  void OnDragOver() override { Note("over"); }
  void OnDragOut() override { Note("out"); }
  void OnDrag(glm::vec2 /*delta*/) override { Note("drag"); }

 private:
  void Note(const std::string& what) {
    // The suffix appears only if no touch is current during the call. Expected lists without it
    // therefore also prove that handlers could read CurrentTouch at that moment.
    events.push_back(Name() + ":" + what + (ui::InputCamera::CurrentTouch() ? "" : "(no touch)"));
  }
};

// Makes a 100 x 100 widget that takes hits and records its events. It is centred on its position,
// so it spans 50 units to each side, and the points used in the tests rely on that.
ui::Texture* Target(const std::string& name, engine::SceneObject* parent, glm::vec3 position, int depth = 0) {
  ui::Texture* t = Quad(name, parent, position, {100, 100}, depth);
  t->SetHitTarget(true);
  t->Object().AddComponent<Recorder>();
  return t;
}

// The World is a member and so exists before SetUp adds the camera to it. The step lets the camera
// start before a test sends input.
class InputCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    events.clear();
    Make("camera")->AddComponent<ui::InputCamera>();
    world.Step();
  }
  World world;
};

TEST_F(InputCameraTest, TheTopMostTargetInDrawOrderIsHit) {
  engine::SceneObject* low = Make("low");
  low->AddComponent<ui::Panel>()->SetDepth(0);
  engine::SceneObject* high = Make("high");
  high->AddComponent<ui::Panel>()->SetDepth(1);
  ui::Texture* a = Target("a", low, {0, 0, 0}, 10);    // x -50..50: deeper widget, lower panel
  ui::Texture* b = Target("b", high, {60, 0, 0}, 0);   // x 10..110
  ui::Texture* c = Target("c", high, {120, 0, 0}, 1);  // x 70..170
  Quad("decor", high, {0, 0, 0}, {500, 500}, 50);      // not a hit target: never hit

  EXPECT_EQ(ui::InputCamera::Raycast({-30, 0}), a);
  EXPECT_EQ(ui::InputCamera::Raycast({30, 0}), b);  // the panel's depth comes first
  EXPECT_EQ(ui::InputCamera::Raycast({90, 0}), c);  // then the widget's
  EXPECT_EQ(ui::InputCamera::Raycast({400, 0}), nullptr);
  // A disabled widget and an inactive object both drop out of the search, and the point then goes
  // to the next target below: c gives way to b, and b to a.
  c->SetEnabled(false);
  EXPECT_EQ(ui::InputCamera::Raycast({90, 0}), b);
  b->Object().SetActive(false);
  EXPECT_EQ(ui::InputCamera::Raycast({30, 0}), a);
}

TEST_F(InputCameraTest, ClippedAwayPartsOfATargetAreNotHit) {
  engine::SceneObject* scroll = Make("scroll");
  ui::Panel* panel = scroll->AddComponent<ui::Panel>();
  panel->SetClipping(ui::Clipping::SoftClip);
  // The region is a centre and a size, so it covers x -50 to 50. The point at 70 lies inside the
  // widget but outside the clip.
  panel->SetBaseClipRegion({0, 0, 100, 100});
  ui::Texture* t = Target("t", scroll, {40, 0, 0});  // spans x -10..90; the clip ends at 50
  EXPECT_EQ(ui::InputCamera::Raycast({30, 0}), t);
  EXPECT_EQ(ui::InputCamera::Raycast({70, 0}), nullptr);
}

// A dialog faded out but left active (its closing tween ends at alpha 0) must not catch the
// taps meant for what lies under it, whichever element holds the 0: its panel, a container
// above the target, or the target itself. What is there at all, however faint (a screen fading
// in, a see-through tap area), still takes taps.
TEST_F(InputCameraTest, ATargetWhoseFinalAlphaIsZeroTakesNoTap) {
  engine::SceneObject* screen = Make("screen");
  screen->AddComponent<ui::Panel>()->SetDepth(0);
  ui::Texture* under = Target("under", screen, {0, 0, 0});
  engine::SceneObject* dialog = Make("dialog");
  ui::Panel* dialogPanel = dialog->AddComponent<ui::Panel>();
  // The higher depth puts the whole dialog in front, so "dim" hides "under" as long as it can be
  // hit at all.
  dialogPanel->SetDepth(5);
  engine::SceneObject* card = Make("card", dialog);
  ui::Widget* container = card->AddComponent<ui::Widget>();
  ui::Texture* dim = Target("dim", card, {0, 0, 0});

  struct Case {
    const char* what;
    float panel, container, target;
    const char* hit;
  };
  // The final alpha is the product along the chain: 0.5 * 0.5 * 0.5 = 1/8. The last case gives
  // 0.001 * 0.01 = 0.00001 and is still hit, so the limit is exactly 0 and not some small
  // threshold.
  const Case cases[] = {
      {"shown", 1.0f, 1.0f, 1.0f, "dim"},
      {"panel faded out", 0.0f, 1.0f, 1.0f, "under"},
      {"container faded out", 1.0f, 0.0f, 1.0f, "under"},
      {"target faded out", 1.0f, 1.0f, 0.0f, "under"},
      {"half of each: 1/8", 0.5f, 0.5f, 0.5f, "dim"},
      {"fading in", 1.0f, 0.001f, 0.01f, "dim"},
  };
  for (const Case& c : cases) {
    dialogPanel->SetAlpha(c.panel);
    container->SetAlpha(c.container);
    dim->SetAlpha(c.target);
    // Asked without a step in between, so the new alphas have to count at once and not from the
    // next frame on.
    const ui::Widget* hit = ui::InputCamera::Raycast({0, 0});
    ASSERT_NE(hit, nullptr) << c.what;
    EXPECT_EQ(hit->Object().Name(), c.hit) << c.what;
  }

  // A click goes through to the screen under the faded dialog.
  dialogPanel->SetAlpha(0.0f);
  world.Tap(uitest::Screen({0, 0}));
  world.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"under:press", "under:release", "under:click"}));
  // The dialog is a sibling of the screen, so its fading leaves this target's alpha alone.
  EXPECT_EQ(under->FinalAlpha(), 1.0f);
}

TEST_F(InputCameraTest, ATapPressesReleasesAndClicksInOneFrame) {
  Target("button", nullptr, {0, 0, 0});
  // Press and release are both waiting when the frame begins. The handler must still hear them one
  // after the other, with the click last, and the touch is over when the step returns.
  world.Tap(uitest::Screen({10, 10}));
  world.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"button:press", "button:release", "button:click"}));
  EXPECT_EQ(ui::InputCamera::CurrentTouch(), nullptr);
  events.clear();
  world.Tap(uitest::Screen({300, 300}));  // on nothing
  world.Step();
  EXPECT_TRUE(events.empty());
}

TEST_F(InputCameraTest, DraggingOffAndBackSendsOutAndOverAndAReleaseElsewhereDoesNotClick) {
  Target("a", nullptr, {0, 0, 0});
  Target("b", nullptr, {200, 0, 0});
  uitest::Down(world, {0, 0});
  world.Step();
  // While the pointer is held the touch stays current between frames. It keeps the object it was
  // pressed on, while its current object follows the pointer.
  const ui::Touch* touch = ui::InputCamera::CurrentTouch();
  ASSERT_NE(touch, nullptr);
  EXPECT_EQ(touch->pressed.Get()->Name(), "a");
  uitest::Move(world, {200, 0});
  world.Step();
  EXPECT_EQ(ui::InputCamera::CurrentTouch()->current.Get()->Name(), "b");
  uitest::Move(world, {10, 0});
  world.Step();
  // The release also moves the pointer from a to b, so it brings a last drag, out and over before
  // the release itself.
  uitest::Up(world, {200, 0});
  world.Step();
  // Drags and the release go to a, where the press began, even while the pointer is over b. No
  // click follows, because the pointer was let go over b.
  EXPECT_EQ(events, (std::vector<std::string>{"a:press", "a:drag", "a:out", "b:over", "a:drag", "b:out", "a:over",
                                              "a:drag", "a:out", "b:over", "a:release"}));
  EXPECT_EQ(ui::InputCamera::CurrentTouch(), nullptr);
}

TEST_F(InputCameraTest, AHandlerThatDestroysItsObjectEndsTheGestureQuietly) {
  ui::Texture* t = Target("gone", nullptr, {0, 0, 0});
  class Destroyer : public engine::Component, public ui::PointerHandler {
   public:
    void OnPress(bool pressed) override {
      // Destroys the object in the middle of delivering its own press. The release and click of
      // the same tap then have no receiver left, and must be dropped without an error in the log.
      if (pressed) engine::DestroyNow(&Object());
    }
  };
  t->Object().AddComponent<Destroyer>();
  world.Tap(uitest::Screen({0, 0}));
  world.Step(2);
  // The recorder added before the destroyer heard the press; nothing after.
  EXPECT_EQ(events, std::vector<std::string>{"gone:press"});
  EXPECT_EQ(world.Logs().CountContaining("failed"), 0u);
}

TEST_F(InputCameraTest, WithoutAnEnabledCameraNothingIsSent) {
  Target("button", nullptr, {0, 0, 0});
  // A disabled camera no longer counts as current, so the tap on the button below has nobody to
  // deliver it.
  ui::InputCamera::Current()->SetEnabled(false);
  EXPECT_EQ(ui::InputCamera::Current(), nullptr);
  world.Tap(uitest::Screen({0, 0}));
  world.Step();
  EXPECT_TRUE(events.empty());
}

}  // namespace

namespace {

TEST_F(InputCameraTest, HoverFollowsWhatComesAndGoesUnderAStillPointer) {
  engine::SceneObject* screen = Make("screen");
  ui::Panel* panel = screen->AddComponent<ui::Panel>();
  // The pointer moves here once and then rests, so the hover changes further down come from the
  // scene alone.
  uitest::Move(world, {-20, 10});
  world.Step();
  EXPECT_EQ(ui::InputCamera::HoveredObject(), nullptr);

  // Starts out of reach, spanning x 250 to 350. The clipping panel made next shows only x 475 to
  // 525, also away from the pointer.
  ui::Texture* t = Target("t", screen, {300, 0, 0});
  engine::SceneObject* clip = Make("clip", screen);
  ui::Panel* clipPanel = clip->AddComponent<ui::Panel>();
  clipPanel->SetClipping(ui::Clipping::SoftClip);
  clipPanel->SetBaseClipRegion({500, 0, 50, 50});
  world.Step();
  EXPECT_EQ(ui::InputCamera::HoveredObject(), nullptr);

  // Each change under the still pointer, and whether the target is hovered after the next frame.
  struct Case {
    const char* what;
    std::function<void()> change;
    bool hovered;
  };
  // The cases form one sequence: each starts from the state the previous one left, so they cannot
  // be reordered or dropped singly. With the pivot at the bottom left, for example, the widget
  // spans x 0 to 100 and misses the pointer at -20, and the case after it has to centre it again.
  const std::vector<Case> cases = {
      {"moved under it",
       [t] {
         t->GetTransform().SetLocalPosition({0, 0, 0});
       },
       true},
      {"no longer a target", [t] { t->SetHitTarget(false); }, false},
      {"a target again", [t] { t->SetHitTarget(true); }, true},
      {"its panel faded out", [panel] { panel->SetAlpha(0.0f); }, false},
      {"its panel back", [panel] { panel->SetAlpha(1.0f); }, true},
      {"its pivot moved off the point", [t] { t->SetPivot(ui::Pivot::BottomLeft); }, false},
      {"centred again", [t] { t->SetPivot(ui::Pivot::Center); }, true},
      {"moved into a clipping panel", [t, clip] { t->GetTransform().SetParent(&clip->GetTransform(), false); }, false},
      {"the clip grown over the point",
       [clipPanel] {
         // Covers 100 units to each side of the centre, which takes in the pointer at (-20, 10).
         clipPanel->SetBaseClipRegion({0, 0, 200, 200});
       },
       true},
      {"the clip scrolled away",
       [clipPanel] {
         // The offset shifts the clip to x 400 to 600 while the widget stays where it is, so the
         // part under the pointer is cut away.
         clipPanel->SetClipOffset({500, 0});
       },
       false},
      {"back under the screen", [t, screen] { t->GetTransform().SetParent(&screen->GetTransform(), false); }, true},
      {"its panel disabled", [panel] { panel->SetEnabled(false); }, false},
      {"its panel enabled", [panel] { panel->SetEnabled(true); }, true},
      {"deactivated", [t] { t->Object().SetActive(false); }, false},
      {"activated", [t] { t->Object().SetActive(true); }, true},
  };
  for (const Case& c : cases) {
    c.change();
    world.Step();
    // Compares two booleans, so a hover that should have ended fails just as one that never came
    // does.
    EXPECT_EQ(ui::InputCamera::HoveredObject() == &t->Object(), c.hovered) << c.what;
  }

  // A new target on top takes the hover; destroyed, it gives it back.
  ui::Texture* top = Target("top", screen, {0, 0, 0}, 5);
  // Both targets lie in the same panel at the same place, so the widget depth of 5 against 0
  // decides.
  world.Step();
  EXPECT_EQ(ui::InputCamera::HoveredObject(), &top->Object());
  engine::DestroyNow(&top->Object());
  // The hover is worked out again in this step, so t gets it back although the pointer has not
  // moved.
  world.Step();
  EXPECT_EQ(ui::InputCamera::HoveredObject(), &t->Object());
  // A tap on the still pointer reaches the hovered target.
  events.clear();
  // Both are queued before a single step, at the point where the pointer already rests. The list
  // therefore holds no drag, and the tap ends in a click.
  uitest::Down(world, {-20, 10});
  uitest::Up(world, {-20, 10});
  world.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"t:press", "t:release", "t:click"}));
}

}  // namespace
