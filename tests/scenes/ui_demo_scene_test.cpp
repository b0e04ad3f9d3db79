/*
 * Plays the demo scene the way a finger would, by tapping screen positions, and reads the result
 * back from the scene's objects. Requests are made synchronous before the scene loads, so their
 * answers do not depend on timing.
 */
#include "scenes/ui_demo_scene.h"

#include "engine/engine.h"
#include "engine/net/web_request.h"
#include "engine/scene_object.h"
#include "engine/testing/world.h"
#include "engine/transform.h"
#include "ui/label.h"

#include <gtest/gtest.h>

namespace {

TEST(UiDemoScene, TheShopButtonSlidesTheShopInAndTheCoinButtonCounts) {
  engine::testing::World world;  // 1080 x 1920: one pixel per UI unit, origin bottom left
  engine::WebRequest::SetSynchronous(true);
  scenes::RegisterUiDemoScene();
  ASSERT_TRUE(world.LoadScene("ui_demo"));
  world.Step(5);
  engine::SceneObject* shop = world.Find("shop");
  ASSERT_NE(shop, nullptr);
  EXPECT_LT(shop->GetTransform().LocalPosition().y, -1000.0f);

  // The taps are offsets from the screen's centre (540, 960): this one lands at (960, 130), near
  // the bottom right corner.
  world.Tap({540 + 420, 960 - 830});  // the round shop button
  world.RunFor(0.5);
  EXPECT_NEAR(shop->GetTransform().LocalPosition().y, 60.0f, 1.0f);
  world.Tap({540 + 420, 960 - 830});
  world.RunFor(0.5);
  EXPECT_LT(shop->GetTransform().LocalPosition().y, -1000.0f);

  world.Tap({540 + 300, 960 + 880});  // the coin icon
  world.Step(2);
  EXPECT_EQ(world.Find("coin count")->GetComponent<ui::Label>()->Text(), "1285");
  // The setting is static and would carry over into later tests.
  engine::WebRequest::SetSynchronous(false);
  EXPECT_EQ(world.Logs().CountContaining("UI demo"), 0u);
}

}  // namespace
