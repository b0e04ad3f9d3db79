/*
 * Checks where an anchor places its object on screens of several shapes, and how the UI root
 * converts between pixels and canvas units. The canvas has its origin at the screen's centre with
 * y pointing up. TargetPoint answers at once from the present side, offsets, insets and screen,
 * while the object's transform moves only when the World is stepped.
 */
#include "ui/anchor.h"

#include "engine/testing/world.h"
#include "ui/input_camera.h"
#include "ui/root.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

namespace {

using engine::testing::World;
using Side = ui::Anchor::Side;

TEST(Anchor, PlacesItsObjectAtASidePlusRelativeAndPixelOffsets) {
  World world;  // 1080 x 1920 pixels: one pixel per UI unit
  ui::Anchor* a = uitest::Make("a", nullptr, {0, 0, 5})->AddComponent<ui::Anchor>();
  struct Case {
    Side side;
    glm::vec2 expected;
  };
  // The canvas reaches 540 units sideways and 960 up and down from its centre, and a side in the
  // middle of an edge leaves the other axis at 0.
  const Case cases[] = {{Side::BottomLeft, {-540, -960}}, {Side::Top, {0, 960}},     {Side::TopRight, {540, 960}},
                        {Side::Right, {540, 0}},          {Side::Bottom, {0, -960}}, {Side::Center, {0, 0}}};
  for (const Case& c : cases) {
    a->SetSide(c.side);
    EXPECT_EQ(a->TargetPoint(), c.expected) << static_cast<int>(c.side);
  }
  a->SetSide(Side::TopLeft);
  // The relative offset is a share of the screen's size: 0.1 * 1080 = 108 and -0.05 * 1920 = -96.
  // The pixel offset is added to that, and the object's own z of 5 stays.
  a->SetRelativeOffset({0.1f, -0.05f});
  a->SetPixelOffset({10, -20});
  world.Step(2);
  const glm::vec3 p = a->GetTransform().Position();
  EXPECT_NEAR(p.x, -540 + 108 + 10, 1e-3);
  EXPECT_NEAR(p.y, 960 - 96 - 20, 1e-3);
  EXPECT_FLOAT_EQ(p.z, 5.0f);
}

TEST(Anchor, AUnitOffsetKeepsItsDistanceToTheSideOnEveryScreen) {
  World::Options options;
  // 720 / 1080 is two thirds, so this screen still shows 1080 x 1920 units. Its top is at 960, and
  // the offset of -960 leads to 0.
  options.screenWidth = 720;  // 9:16 at two thirds of a pixel per unit
  options.screenHeight = 1280;
  World world(options);
  ui::Anchor* a = uitest::Make("hud")->AddComponent<ui::Anchor>();
  a->SetSide(Side::Top);
  a->SetUnitOffset({0, -960});
  EXPECT_NEAR(a->TargetPoint().y, 0.0f, 1e-3);
  // Half of 2340 is 1170, so the same offset now ends at 210: still 960 units below the top edge,
  // but no longer at the centre.
  world.GetEngine().SetScreen(1080, 2340, 160.0f);  // a tall phone shows 2340 units
  EXPECT_NEAR(a->TargetPoint().y, 1170.0f - 960.0f, 1e-3);
  world.Step();
  EXPECT_NEAR(a->GetTransform().Position().y, 210.0f, 1e-3);
}

TEST(Anchor, StaysInsideTheNotchBorderUnlessToldToIgnoreIt) {
  World world;
  // The first inset is taken from the top (960 - 100 = 860) and the second from the bottom (-960 +
  // 40 = -920).
  ui::Root::SetSafeAreaInsets(100, 40);
  ui::Anchor* a = uitest::Make("a")->AddComponent<ui::Anchor>();
  a->SetSide(Side::Top);
  EXPECT_FLOAT_EQ(a->TargetPoint().y, 860.0f);
  a->SetSide(Side::Bottom);
  EXPECT_FLOAT_EQ(a->TargetPoint().y, -920.0f);
  a->SetIgnoreNotch(true);
  EXPECT_FLOAT_EQ(a->TargetPoint().y, -960.0f);
  // The insets are static on Root, so they are cleared to give later tests the whole screen again.
  ui::Root::SetSafeAreaInsets(0, 0);
}

TEST(Anchor, RunOnlyOnceKeepsThePlaceOfItsStartAndTheCameraIsKept) {
  World world;
  ui::InputCamera* camera = uitest::Make("camera")->AddComponent<ui::InputCamera>();
  ui::Anchor* a = uitest::Make("a")->AddComponent<ui::Anchor>();
  a->SetSide(Side::Left);
  a->SetRunOnlyOnce(true);
  a->SetCamera(camera);
  // This step places the object, and with RunOnlyOnce set that place is final: the later change of
  // side has no effect on the transform.
  world.Step();
  EXPECT_FLOAT_EQ(a->GetTransform().Position().x, -540.0f);
  a->SetSide(Side::Right);
  world.Step();
  EXPECT_FLOAT_EQ(a->GetTransform().Position().x, -540.0f);
  EXPECT_EQ(a->Camera(), camera);
  // Once the camera's object is destroyed the anchor must report null, not a pointer to a dead
  // component.
  engine::DestroyNow(&camera->Object());
  EXPECT_EQ(a->Camera(), nullptr);
}

TEST(Root, ConvertsBetweenScreenPixelsAndCanvasUnitsAndTellsItsScale) {
  World::Options options;
  options.screenWidth = 540;
  options.screenHeight = 960;
  World world(options);
  EXPECT_FLOAT_EQ(ui::Root::PixelsPerUnit(), 0.5f);
  EXPECT_EQ(ui::Root::ScreenToCanvas({270, 480}), glm::vec2(0, 0));
  // The centre is taken off before scaling: (540 - 270) / 0.5 = 540 and (960 - 480) / 0.5 = 960.
  EXPECT_EQ(ui::Root::ScreenToCanvas({540, 960}), glm::vec2(540, 960));
  EXPECT_EQ(ui::Root::CanvasToScreen({-540, -960}), glm::vec2(0, 0));
  ui::Root* root = uitest::Make("root")->AddComponent<ui::Root>();
  root->GetTransform().SetLocalScale({0.0025f, 0.0025f, 0.0025f});
  EXPECT_EQ(ui::Root::First(), root);
  EXPECT_FLOAT_EQ(root->UnitScale(), 0.0025f);
}

}  // namespace
