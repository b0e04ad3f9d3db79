/*
 * Checks the helpers that drive UI widgets and tweens inside a simulated World. Some effects show
 * at once, such as a reset tween or a direct scroll. Others need world.Step() to advance, such as
 * a playing tween, a spring or a deferred reset, and those tests look at the state on the way as
 * well as at the end.
 */
#include "engine/scene_object.h"
#include "engine/testing/world.h"
#include "engine/transform.h"
#include "foundation/utils.h"
#include "tween/tweens.h"
#include "ui/grid.h"
#include "ui/panel.h"
#include "ui/play_tween.h"
#include "ui/sprite.h"
#include "ui/texture.h"
#include "ui/tween_position.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Brightfen::Utils;
using engine::testing::World;

// Builds a disabled tween, so stepping the World does not move the object until something starts
// it. It runs x from 0 to 100, which makes the expected position simply the factor times 100.
ui::TweenPosition* PositionTween(engine::SceneObject* o, int group = 0) {
  auto* t = o->AddComponent<ui::TweenPosition>();
  t->SetEnabled(false);
  t->from = {0, 0, 0};
  t->to = {100, 0, 0};
  t->SetDuration(1.0f);
  t->SetGroup(group);
  return t;
}

TEST(UtilsUi, ResetTweenShowsTheValueAtTheFactorWithoutRunningIt) {
  World world;
  engine::SceneObject* o = engine::CreateObject("o");
  ui::TweenPosition* t = PositionTween(o);
  Utils::ResetTween(t, 1.0f);
  EXPECT_EQ(o->GetTransform().LocalPosition(), glm::vec3(100, 0, 0));
  EXPECT_FLOAT_EQ(t->Factor(), 1.0f);
  EXPECT_FALSE(t->Enabled());
  // A quarter of the way from 0 to 100 gives 25, applied at once without a Step.
  Utils::ResetTween(t, 0.25f);
  EXPECT_EQ(o->GetTransform().LocalPosition(), glm::vec3(25, 0, 0));
  // The cast settles which kind of tween is meant, since ResetTween also takes a PlayTween and a
  // bare nullptr would fit both.
  Utils::ResetTween(static_cast<ui::Tweener*>(nullptr), 1.0f);  // nothing for none

  Utils::ResetAndPlay(t, false);  // from the end back to the start
  EXPECT_EQ(o->GetTransform().LocalPosition(), glm::vec3(100, 0, 0));
  // Enough frames to outlast the tween's one second, so the object has arrived exactly at the
  // start value.
  world.Step(61);
  EXPECT_EQ(o->GetTransform().LocalPosition(), glm::vec3(0, 0, 0));
}

TEST(UtilsUi, ResetTweenOfAPlayTweenResetsItsGroupOnly) {
  World world;
  engine::SceneObject* o = engine::CreateObject("o");
  engine::SceneObject* child = engine::CreateObject("child", &o->GetTransform());
  ui::TweenPosition* mine = PositionTween(child, 3);
  // This tween sits on the same object as the PlayTween but in group 1, so it shows that the group
  // decides and not the place in the tree.
  ui::TweenPosition* other = PositionTween(o, 1);
  ui::PlayTween* play = o->AddComponent<ui::PlayTween>();
  play->SetTweenGroup(3);
  play->SetIncludeChildren(true);
  Utils::ResetTween(play, 1.0f);
  EXPECT_FLOAT_EQ(mine->Factor(), 1.0f);
  EXPECT_FLOAT_EQ(other->Factor(), 0.0f);
  EXPECT_EQ(child->GetTransform().LocalPosition(), glm::vec3(100, 0, 0));
}

TEST(UtilsUi, RepositionGridListsTheChildrenThatTakeCellsInTheGridsOrder) {
  World world;
  engine::SceneObject* o = engine::CreateObject("grid");
  engine::CreateObject("b", &o->GetTransform());
  // An inactive child takes no cell, so it must be absent from the returned list.
  engine::CreateObject("off", &o->GetTransform())->SetActive(false);
  engine::CreateObject("a", &o->GetTransform());
  ui::Grid* grid = o->AddComponent<ui::Grid>();
  // The children were created as b, off, a. The result a, b therefore comes from the sorting, not
  // from the order of creation.
  grid->SetSorting(ui::Sorting::Alphabetic);
  std::vector<std::string> names;
  for (engine::Transform* t : Utils::RepositionGrid(grid)) names.push_back(t->Object().Name());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(Utils::RepositionGrid(nullptr).empty());
}

TEST(UtilsUi, ScrollingMovesThePanelAgainstItsClipOffset) {
  World world;
  engine::SceneObject* o = engine::CreateObject("scroll");
  o->GetTransform().SetLocalPosition({10, 20, 0});
  ui::Panel* panel = o->AddComponent<ui::Panel>();
  panel->SetClipping(ui::Clipping::SoftClip);

  Utils::ScrollTo(panel, 0, 300, true, 0, false);
  EXPECT_EQ(panel->ClipOffset(), glm::vec2(0, 300));
  // The panel moves opposite to its clip offset: y goes from 20 to 20 - 300 = -280 while the
  // offset rises to 300, so their sum stays 20.
  EXPECT_EQ(o->GetTransform().LocalPosition(), glm::vec3(10, -280, 0));
  Utils::ResetScroll(panel);
  EXPECT_EQ(panel->ClipOffset(), glm::vec2(0, 0));
  EXPECT_EQ(o->GetTransform().LocalPosition(), glm::vec3(10, 20, 0));

  Utils::ScrollTo(panel, 0, 300, false, 20, true);  // a spring: on its way, the region kept
  world.Step(5);
  const float y = o->GetTransform().LocalPosition().y;
  EXPECT_LT(y, 20.0f);
  EXPECT_GT(y, -280.0f);
  // Position and offset must move together in mid-spring too. If just one of them were animated,
  // the visible region would drift and the sum would leave 20.
  EXPECT_NEAR(o->GetTransform().LocalPosition().y + panel->ClipOffset().y, 20.0f, 1e-3);
  world.Step(120);
  EXPECT_EQ(o->GetTransform().LocalPosition(), glm::vec3(10, -280, 0));

  Utils::ResetScrollNextFrame(panel);
  // The offset is still 300 right after the call, because the reset waits for a later frame.
  EXPECT_EQ(panel->ClipOffset(), glm::vec2(0, 300));
  world.Step(2);
  EXPECT_EQ(panel->ClipOffset(), glm::vec2(0, 0));
}

TEST(UtilsUi, WidthByAspectFollowsTheImage) {
  World world;
  auto image = std::make_shared<engine::Image>();
  image->width = 200;
  image->height = 50;
  ui::Texture* t = engine::CreateObject("t")->AddComponent<ui::Texture>();
  t->SetImage(image);
  // The height must be set first, as the width is derived from it: 200 / 50 = 4, and 4 * 30 = 120.
  t->SetHeight(30);
  Utils::SetTextureWidthByAspect(t);
  EXPECT_FLOAT_EQ(t->Width(), 120.0f);
  ui::Sprite* s = engine::CreateObject("s")->AddComponent<ui::Sprite>();
  s->SetWidth(77);
  Utils::SetSpriteWidthByAspect(s);  // no atlas: unchanged
  EXPECT_FLOAT_EQ(s->Width(), 77.0f);
}

TEST(UtilsUi, TweenBridgesRunToolkitTweensAndActionsInASequence) {
  World world;
  engine::SceneObject* o = engine::CreateObject("o");
  ui::TweenPosition* t = PositionTween(o);
  t->SetDuration(0.5f);
  // Declared before the sequence so that it outlives the action that writes to it by reference.
  std::vector<std::string> steps;
  auto seq = Utils::ImmediateSequence();
  Utils::WaitForUITween(seq, t);
  seq->Append(Utils::ActionTween([&] { steps.push_back("after"); }, 0.0f));
  // The half second of the UI tween plus the action's zero. The sequence reserves the tween's
  // time, so the action cannot run before the tween is done.
  EXPECT_FLOAT_EQ(seq->Duration(), 0.5f);
  world.Step(2);  // held for two frames
  EXPECT_FALSE(t->Enabled());
  world.Step(2);
  EXPECT_TRUE(t->Enabled());
  EXPECT_TRUE(steps.empty());
  world.Step(31);
  EXPECT_EQ(steps, std::vector<std::string>{"after"});
  EXPECT_EQ(o->GetTransform().LocalPosition(), glm::vec3(100, 0, 0));
}

}  // namespace
