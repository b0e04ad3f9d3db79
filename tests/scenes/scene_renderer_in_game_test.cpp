// Effects inside the UI's draw order in the real game scene: the shop's sparkle cut by its
// featured slot's soft edges, and the heat haze behind the ball during fever.

#include "engine/camera.h"
#include "engine/draw_list.h"
#include "engine/render_texture.h"
#include "engine/screen.h"
#include "engine/sdl/offscreen_renderer.h"
#include "game/ball_controller.h"
#include "game/game_controller.h"
#include "game_scene_rig.h"
#include "ui/material.h"
#include "ui/panel.h"
#include "ui/particle_system.h"
#include "ui/system.h"
#include "ui/texture.h"
#include "ui_animation/ui_scene_renderer.h"
#include "ui_animation/update_haze_material.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace {

using gametest::GameScene;

// The 1080 x 1920 screen drawn at half size: canvas (x, y) is pixel (x / 2 + 270, 480 - y / 2).
constexpr int kW = 540;
constexpr int kH = 960;

std::shared_ptr<engine::Image> DrawNow() {
  engine::DrawList list;
  ui::System::Build(list);
  engine::sdl::OffscreenRenderer target(kW, kH);
  EXPECT_TRUE(target.Ok());
  target.Draw(list);
  return target.Capture();
}

std::array<int, 3> At(const engine::Image& image, float x, float y) {
  const int px = static_cast<int>(x / 2.0f + 270.0f);
  const int py = static_cast<int>(480.0f - y / 2.0f);
  const std::size_t i = (static_cast<std::size_t>(py) * static_cast<std::size_t>(image.width) + px) * 4;
  return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

int Difference(const std::array<int, 3>& a, const std::array<int, 3>& b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

TEST(SceneRendererInGame, TheShopsSparkleIsCutAtItsFeaturedSlotsSoftEdges) {
  GameScene scene;
  ASSERT_TRUE(scene.Loaded());
  scene.TapOn("shop button", 1.5);
  ASSERT_EQ(GameScene::State(), GameState::ShopBat);
  engine::SceneObject* sparkle = scene.Object("sparkle");
  ASSERT_NE(sparkle, nullptr);
  auto* effect = sparkle->GetComponent<UISceneRenderer>();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->material()->Name(), "materials/shopSparkle (Copy)");
  EXPECT_EQ(effect->material()->GetFloat("_Clip"), 1.0f);
  EXPECT_GT(sparkle->GetComponent<ui::ParticleSystem>()->ParticleCount(), 5u);

  // The same moment drawn with the sparkle and without it: inside the window the stars show,
  // outside it (the gap to the next slots) nothing of them does, though they fly that far.
  const std::array<glm::vec3, 4> window = scene.Object("sparkle window")->GetComponent<ui::Panel>()->WorldCorners();
  const std::shared_ptr<engine::Image> with = DrawNow();
  sparkle->SetActive(false);
  const std::shared_ptr<engine::Image> without = DrawNow();
  int inside = 0;
  int outside = 0;
  for (float y = window[0].y + 4.0f; y < window[1].y - 4.0f; y += 2.0f) {
    for (float x = window[0].x + 4.0f; x < window[2].x - 4.0f; x += 2.0f) {
      if (Difference(At(*with, x, y), At(*without, x, y)) > 12) inside++;
    }
    for (float x = window[2].x + 2.0f; x < window[2].x + 30.0f; x += 2.0f) {
      if (Difference(At(*with, x, y), At(*without, x, y)) > 0) outside++;
    }
  }
  EXPECT_GT(inside, 40);
  EXPECT_EQ(outside, 0);

  // One star grown over the whole window, in white: it fades out over the last 40 units to the
  // window's edge, as the panel's sprites do.
  sparkle->SetActive(true);
  auto* stars = sparkle->GetComponent<ui::ParticleSystem>();
  stars->Stop(false);
  stars->Clear(false);
  stars->rateOverTime = 0.0f;
  stars->burst = 1;
  stars->speedMin = stars->speedMax = 0.0f;
  stars->startSize = stars->endSize = 2000.0f;
  stars->startColor = stars->endColor = {1, 1, 1, 1};
  stars->Play(false);
  scene.Play(1.0 / 60.0);
  ASSERT_EQ(stars->ParticleCount(), 1u);
  const std::shared_ptr<engine::Image> grown = DrawNow();
  const float y = (window[0].y + window[1].y) * 0.5f;
  const float right = window[2].x;
  auto shown = [&](float x) { return Difference(At(*grown, x, y), At(*without, x, y)); };
  const int whole = shown(right - 60.0f);
  EXPECT_GT(whole, 100);
  EXPECT_NEAR(shown(right - 20.0f), whole / 2, whole / 6);
  EXPECT_LT(shown(right - 3.0f), whole / 6);
  EXPECT_EQ(shown(right + 3.0f), 0);
}

TEST(SceneRendererInGame, TheHeatHazeShowsBehindTheBallOnlyDuringFever) {
  GameScene scene;
  ASSERT_TRUE(scene.Loaded());
  const engine::Camera* hazeCamera = scene.Object("haze camera")->GetComponent<engine::Camera>();
  ASSERT_NE(hazeCamera->TargetTexture(), nullptr);
  EXPECT_EQ(hazeCamera->TargetTexture()->Width(), engine::Screen::Width() / 2);
  EXPECT_EQ(hazeCamera->TargetTexture()->Height(), engine::Screen::Height() / 2);

  auto hazeOfBall = []() -> const ui::Texture* {
    BallController* ball = GameScene::Game().currentBall();
    if (ball == nullptr) return nullptr;
    engine::Transform* haze = ball->GetTransform().Find("heat haze");
    return haze != nullptr ? haze->Object().GetComponent<ui::Texture>() : nullptr;
  };
  scene.TapOn("tap area");
  bool sawCalm = false;
  for (int pitch = 0; pitch < 40 && GameScene::Game().homerunCounts < 3; pitch++) {
    if (const ui::Texture* haze = hazeOfBall()) {
      EXPECT_LT(haze->FinalAlpha(), 0.001f) << "no fever yet, no haze";
      sawCalm = true;
    }
    ASSERT_TRUE(scene.SwingAtNextBall()) << pitch;
    scene.Play(1.0 / 30.0);
  }
  ASSERT_GE(GameScene::Game().homerunCounts, 3) << "three homeruns in a row start the fever";
  EXPECT_TRUE(sawCalm);
  // The next ball flies in the haze: the frame behind it goes into the haze camera's image.
  ASSERT_TRUE(scene.World().RunUntil([&] { return hazeOfBall() != nullptr; }, 5.0));
  scene.Play(0.9);
  const ui::Texture* haze = hazeOfBall();
  ASSERT_NE(haze, nullptr);
  EXPECT_GT(haze->FinalAlpha(), 0.5f);
  const std::shared_ptr<engine::RenderTexture> target = hazeCamera->TargetTexture();
  const std::uint64_t before = target->GetImage()->version;
  DrawNow();
  EXPECT_GT(target->GetImage()->version, before);
}

}  // namespace
