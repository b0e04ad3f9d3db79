/*
 * Checks colour gradients and the trail a moving object leaves. The fixture moves the ball and
 * then steps the world, so the trail records one point per frame; building the UI turns the points
 * into a strip of quads. Points expire after 0.25 s, or 15 frames, so the step counts decide
 * whether a trail is whole, fading or gone.
 */
#include "ui/trail_renderer.h"

#include "engine/draw_list.h"
#include "engine/ref.h"
#include "engine/testing/world.h"
#include "ui/atlas.h"
#include "ui/system.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::testing::World;

TEST(Gradient, BlendsBetweenKeysAndHoldsBeyondThem) {
  ui::Gradient g;
  EXPECT_EQ(g.Evaluate(0.5f).a, 1.0f);  // no keys: opaque white
  g.SetKeys({{{1, 0, 0, 1}, 0.0f}, {{0, 0, 1, 1}, 1.0f}}, {{0.2f, 0.5f}});
  const engine::Color mid = g.Evaluate(0.5f);
  EXPECT_FLOAT_EQ(mid.r, 0.5f);
  EXPECT_FLOAT_EQ(mid.b, 0.5f);
  // Positions outside the keys take the nearest key's value, here pure red.
  EXPECT_FLOAT_EQ(g.Evaluate(-1.0f).r, 1.0f);
  EXPECT_FLOAT_EQ(g.Evaluate(0.0f).a, 0.2f);  // one alpha key holds everywhere
  EXPECT_FLOAT_EQ(g.Evaluate(1.0f).a, 0.2f);
}

// Sets up a ball whose trail shrinks from width 40 to 0 and fades from alpha 1 to 0 towards its
// tail.
class TrailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto atlas = ui::Atlas::Create("test");
    atlas->SetTexture(uitest::Pixel());
    atlas->SetSprite({.name = "trail", .x = 0, .y = 0, .width = 1, .height = 1});
    object_ = uitest::Make("ball");
    trail_ = object_->AddComponent<ui::TrailRenderer>();
    trail_->atlas = atlas;
    trail_->spriteName = "trail";
    trail_->time = 0.25f;
    trail_->startWidth = 40.0f;
    trail_->endWidth = 0.0f;
    trail_->colorGradient.SetKeys({{{1, 1, 1, 1}, 0.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
  }
  // Moves the ball 20 units up per frame for `frames` frames.
  void Fly(int frames) {
    for (int i = 0; i < frames; i++) {
      // Moving before the step gives the frame a new position to record.
      object_->GetTransform().SetPosition(object_->GetTransform().Position() + glm::vec3(0, 20, 0));
      world_.Step();
    }
  }
  engine::DrawList Drawn() {
    engine::DrawList list;
    ui::System::Build(list);
    return list;
  }

  // Built before SetUp runs, since objects are created in it. The two pointers below do not own
  // what they point to.
  World world_;
  engine::SceneObject* object_ = nullptr;
  ui::TrailRenderer* trail_ = nullptr;
};

TEST_F(TrailTest, DrawsAStripThatNarrowsAndFadesToTheTailAndForgetsOldPoints) {
  Fly(10);
  // Ten frames last about 0.17 s, so no point has expired yet.
  EXPECT_EQ(trail_->PointCount(), 10u);
  engine::DrawList list = Drawn();
  ASSERT_GE(list.Size(), 8u);
  // Quads are drawn from tail to head, so the last in draw order touches the ball.
  const engine::DrawQuad& newest = list.Quad(list.Order().back().index);
  const engine::DrawQuad& oldest = list.Quad(list.Order().front().index);
  const auto width = [](const engine::DrawQuad& q) { return glm::length(q.corners[1] - q.corners[2]); };
  EXPECT_GT(width(newest), width(oldest));
  EXPECT_GT(newest.color.a, oldest.color.a);
  EXPECT_NEAR(newest.corners[1].y, object_->GetTransform().Position().y, 1e-3f);  // starts at the ball

  // Twenty frames last 0.33 s. A single point may remain, but one point has no length to draw.
  world_.Step(20);  // standing still past the trail's time: every point expires
  EXPECT_LE(trail_->PointCount(), 1u);
  EXPECT_EQ(Drawn().Size(), 0u);
}

TEST_F(TrailTest, DisabledItNeitherRecordsNorDrawsAndStartsAfreshWhenEnabled) {
  Fly(5);
  trail_->SetEnabled(false);
  // Movement while disabled must leave no points behind.
  Fly(5);
  EXPECT_EQ(Drawn().Size(), 0u);
  trail_->SetEnabled(true);
  EXPECT_EQ(trail_->PointCount(), 0u);  // no streak back to where it was hidden
  Fly(3);
  EXPECT_EQ(trail_->PointCount(), 3u);
}

TEST_F(TrailTest, ADetachedTrailStaysBehindAndRemovesItselfOnceFaded) {
  engine::SceneObject* ball = uitest::Make("carrier");
  object_->GetTransform().SetParent(&ball->GetTransform(), true);
  trail_->autodestruct = true;
  Fly(5);
  object_->GetTransform().SetParent(nullptr, true);
  const glm::vec3 left = object_->GetTransform().Position();
  // The old parent jumps away to show that the detached trail no longer follows it.
  ball->GetTransform().SetPosition({500, 500, 0});
  world_.Step(5);
  EXPECT_EQ(object_->GetTransform().Position(), left);
  // Through a Ref: the object is freed once it removed itself.
  const engine::Ref<engine::SceneObject> trailObject(object_);
  EXPECT_TRUE(trailObject);
  // With the 5 frames before, the trail has stood still for 25, past the 15 it takes to fade. The
  // whole object goes, not just the component.
  world_.Step(20);
  EXPECT_FALSE(trailObject);
}

}  // namespace
