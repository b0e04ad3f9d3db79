#include "ui_animation/ui_scene_renderer.h"

#include "engine/camera.h"
#include "engine/draw_list.h"
#include "engine/scene_object.h"
#include "engine/sdl/offscreen_renderer.h"
#include "engine/testing/world.h"
#include "engine/transform.h"
#include "ui/atlas.h"
#include "ui/input_camera.h"
#include "ui/material.h"
#include "ui/panel.h"
#include "ui/particle_system.h"
#include "ui/system.h"
#include "ui/texture.h"
#include "ui_animation/update_haze_material.h"
#include "ui_animation/widget_depth_offset.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

namespace {

using engine::testing::World;

// 540 x 960 pixels for the 1080 x 1920 canvas: canvas (x, y) is pixel (x / 2 + 270, 480 - y / 2).
constexpr int kW = 540;
constexpr int kH = 960;

std::shared_ptr<ui::Atlas> WhiteAtlas() {
  auto image = std::make_shared<engine::Image>();
  image->width = 4;
  image->height = 4;
  image->rgba.assign(64, 255);
  auto atlas = ui::Atlas::Create("white");
  atlas->SetTexture(image);
  atlas->SetSprite({.name = "white", .x = 0, .y = 0, .width = 4, .height = 4});
  return atlas;
}

engine::SceneObject* Make(const std::string& name, engine::SceneObject* parent = nullptr) {
  return engine::CreateObject(name, parent != nullptr ? &parent->GetTransform() : nullptr);
}

// One still square particle of `size` at its object's origin, for ever.
ui::ParticleSystem* Square(engine::SceneObject* o, float size, engine::Color colour) {
  auto* ps = o->AddComponent<ui::ParticleSystem>();
  ps->Stop(false);
  ps->atlas = WhiteAtlas();
  ps->spriteName = "white";
  ps->loop = false;
  ps->duration = 100.0f;
  ps->rateOverTime = 0.0f;
  ps->burst = 1;
  ps->lifetime = 100.0f;
  ps->speedMin = ps->speedMax = 0.0f;
  ps->startSize = ps->endSize = size;
  ps->startColor = ps->endColor = colour;
  ps->sharedMaterials = {ui::Material::Find("materials/effect")};
  ps->Play(false);
  return ps;
}

// A panel at the top that cuts to a 400 x 400 square at the centre with 40 units of soft edge.
ui::Panel* ClippingPanel(engine::SceneObject*& object) {
  object = Make("clip");
  auto* panel = object->AddComponent<ui::Panel>();
  panel->SetClipping(ui::Clipping::SoftClip);
  panel->SetBaseClipRegion({0, 0, 400, 400});
  panel->SetClipSoftness({40, 40});
  return panel;
}

// An effect that takes its panel's clipping: a particle square with a depth offset and the widget.
UISceneRenderer* Effect(engine::SceneObject* parent, float size, engine::Color colour) {
  engine::SceneObject* o = Make("effect", parent);
  Square(o, size, colour);
  o->AddComponent<WidgetDepthOffset>();
  return o->AddComponent<UISceneRenderer>();
}

std::shared_ptr<engine::Image> Frame() {
  engine::DrawList list;
  ui::System::Build(list);
  engine::sdl::OffscreenRenderer target(kW, kH);
  EXPECT_TRUE(target.Ok());
  target.Draw(list);
  return target.Capture();
}

// Red at the pixel of canvas point (x, y).
int RedAt(const engine::Image& image, float x, float y) {
  const int px = static_cast<int>(x / 2.0f + 270.0f);
  const int py = static_cast<int>(480.0f - y / 2.0f);
  return image.rgba[(static_cast<std::size_t>(py) * static_cast<std::size_t>(image.width) + px) * 4];
}

TEST(UISceneRenderer, AParticleSystemSharesItsMaterialsUnlessADepthOffsetAsksForCopies) {
  World world;
  const std::shared_ptr<ui::Material> shared = ui::Material::Find("materials/sparkle");
  for (const bool offset : {false, true}) {
    SCOPED_TRACE(offset ? "with a depth offset" : "without");
    engine::SceneObject* o = Make("sparkle");
    auto* ps = Square(o, 10.0f, {1, 1, 1, 1});
    ps->sharedMaterials = {shared};
    if (offset) o->AddComponent<WidgetDepthOffset>();
    auto* widget = o->AddComponent<UISceneRenderer>();
    ASSERT_EQ(widget->l_materials.size(), 1u);
    if (!offset) {
      EXPECT_TRUE(widget->b_useSharedMaterial);
      EXPECT_EQ(widget->material(), shared);
      EXPECT_TRUE(widget->l_instancedMaterials.empty());
      EXPECT_EQ(ps->sharedMaterials.front(), shared);
    } else {
      EXPECT_FALSE(widget->b_useSharedMaterial);
      EXPECT_NE(widget->material(), shared);
      EXPECT_EQ(widget->material()->Name(), "materials/sparkle (Copy)");
      EXPECT_EQ(ps->sharedMaterials.front(), widget->material());
      // Its copy takes the clipping; the shared one is left as it was.
      widget->material()->SetFloat("_Clip", 1.0f);
      EXPECT_FALSE(shared->GetFloat("_Clip").has_value());
      engine::DestroyNow(widget);
      EXPECT_EQ(ps->sharedMaterials.front(), shared);
    }
    engine::DestroyNow(o);
  }
}

TEST(UISceneRenderer, AnEffectInAClippingPanelIsCutAtTheSoftEdgesLikeTheSpritesThere) {
  World world;
  // The same red square, once as a sprite and once as a particle effect, in the same panel.
  std::array<std::shared_ptr<engine::Image>, 2> frames;
  for (int effect = 0; effect < 2; effect++) {
    engine::SceneObject* clip = nullptr;
    ClippingPanel(clip);
    if (effect == 1) {
      UISceneRenderer* widget = Effect(clip, 600.0f, {1, 0, 0, 1});
      world.Step();
      ASSERT_EQ(widget->material()->GetFloat("_Clip"), 1.0f);
    } else {
      auto* sprite = Make("sprite", clip)->AddComponent<ui::Texture>();
      sprite->SetImage(WhiteAtlas()->Texture());
      sprite->SetSize(600, 600);
      sprite->SetColor({1, 0, 0, 1});
    }
    frames[static_cast<std::size_t>(effect)] = Frame();
    engine::DestroyNow(clip);
  }
  const engine::Image& sprite = *frames[0];
  const engine::Image& effect = *frames[1];
  EXPECT_EQ(RedAt(effect, 0, 0), 255);       // inside
  EXPECT_EQ(RedAt(effect, 150, -150), 255);  // inside, short of the soft edge
  EXPECT_EQ(RedAt(effect, 250, 0), 20);      // outside: the canvas shows
  EXPECT_EQ(RedAt(effect, 0, -260), 20);
  const int edge = RedAt(effect, 190, 0);  // a quarter into the soft edge
  EXPECT_GT(edge, 40);
  EXPECT_LT(edge, 140);
  // Across the whole edge, pixel for pixel as the sprite.
  for (float x = 150.0f; x <= 210.0f; x += 2.0f) {
    SCOPED_TRACE(x);
    EXPECT_NEAR(RedAt(effect, x, 10), RedAt(sprite, x, 10), 3);
    EXPECT_NEAR(RedAt(effect, -x, 10), RedAt(sprite, -x, 10), 3);
    EXPECT_NEAR(RedAt(effect, 10, x), RedAt(sprite, 10, x), 3);
  }
}

TEST(UISceneRenderer, APanelClippingByATextureCutsItsEffectsByTheMasksAlpha) {
  World world;
  engine::SceneObject* clip = nullptr;
  ui::Panel* panel = ClippingPanel(clip);
  // Opaque on its left half, clear on its right.
  auto mask = std::make_shared<engine::Image>();
  mask->width = 2;
  mask->height = 1;
  mask->rgba = {255, 255, 255, 255, 255, 255, 255, 0};
  panel->SetClipping(ui::Clipping::TextureMask);
  panel->SetClipTexture(mask);
  UISceneRenderer* widget = Effect(clip, 600.0f, {1, 0, 0, 1});
  world.Step();
  EXPECT_EQ(widget->material()->GetFloat("_Clip"), -1.0f);
  EXPECT_EQ(widget->material()->GetTexture("_ClipTex"), mask);
  const std::shared_ptr<engine::Image> frame = Frame();
  EXPECT_EQ(RedAt(*frame, -100, 0), 255);
  EXPECT_EQ(RedAt(*frame, 100, 0), 20);
  EXPECT_EQ(RedAt(*frame, -250, 0), 20);
}

TEST(UISceneRenderer, APanelTurnedMoreThanADegreeCutsItsEffectsByTheParallelogram) {
  World world;
  engine::SceneObject* clip = nullptr;
  ui::Panel* panel = ClippingPanel(clip);
  panel->SetClipSoftness({0, 0});
  UISceneRenderer* widget = Effect(clip, 800.0f, {1, 0, 0, 1});
  struct Case {
    float degrees;
    float clip;
  };
  for (const Case c : {Case{0.5f, 1.0f}, Case{-0.9f, 1.0f}, Case{30.0f, 2.0f}, Case{-45.0f, 2.0f}}) {
    SCOPED_TRACE(c.degrees);
    clip->GetTransform().SetLocalEulerAngles({0, 0, c.degrees});
    world.Step();
    EXPECT_EQ(widget->material()->GetFloat("_Clip"), c.clip);
  }
  // At 45 degrees: A, B, D are the turned square's top left, top right and bottom left.
  const std::array<glm::vec3, 4> corners = panel->WorldCorners();
  const glm::vec4 abad = *widget->material()->GetVector("_v2_ABAD");
  EXPECT_NEAR(abad.x, corners[2].x - corners[1].x, 1e-3f);
  EXPECT_NEAR(abad.y, corners[2].y - corners[1].y, 1e-3f);
  EXPECT_NEAR(abad.z, corners[0].x - corners[1].x, 1e-3f);
  EXPECT_NEAR(abad.w, corners[0].y - corners[1].y, 1e-3f);
  const glm::vec4 a = *widget->material()->GetVector("_v2_A_f_ABAB_ADAD");
  EXPECT_NEAR(a.x, corners[1].x, 1e-3f);
  EXPECT_NEAR(a.z, 400.0f * 400.0f, 1.0f);
  // The diamond's tips are drawn, the corners of the square around it are not (a sprite, cut
  // by that square, would show there).
  const std::shared_ptr<engine::Image> frame = Frame();
  EXPECT_EQ(RedAt(*frame, 0, 0), 255);
  EXPECT_EQ(RedAt(*frame, 270, 0), 255);
  EXPECT_EQ(RedAt(*frame, 0, -270), 255);
  EXPECT_EQ(RedAt(*frame, 250, 250), 20);
  EXPECT_EQ(RedAt(*frame, -250, -250), 20);
}

TEST(UISceneRenderer, ItHandsTheDrawCallsQueueBlendGammaAndItsTintToTheMaterials) {
  World world;
  engine::SceneObject* clip = nullptr;
  ClippingPanel(clip);
  // A plain sprite before it in the panel takes the panel's first call; the effect has its own.
  engine::SceneObject* beforeObject = Make("before", clip);
  beforeObject->GetTransform().SetLocalPosition({-150, 0, 0});
  auto* before = beforeObject->AddComponent<ui::Texture>();
  before->SetImage(WhiteAtlas()->Texture());
  before->SetSize(10, 10);
  before->SetDepth(-1);
  UISceneRenderer* widget = Effect(clip, 100.0f, {1, 1, 1, 1});
  widget->SetColor({0.0f, 1.0f, 0.0f, 0.5f});
  widget->SetBlendColor({0.0f, 0.0f, 1.0f, 0.25f});
  widget->SetGamma(2.0f);
  world.Step();
  const std::shared_ptr<ui::Material> m = widget->material();
  EXPECT_EQ(widget->renderQueue, ui::Widget::kUiRenderQueue + 1);
  EXPECT_EQ(m->RenderQueue(), widget->renderQueue);
  EXPECT_EQ(m->GetVector("_Blend"), glm::vec4(0.0f, 0.0f, 1.0f, 0.25f));
  EXPECT_EQ(m->GetFloat("_Gamma"), 2.0f);
  // Its alpha counts twice: the final alpha times the colour's.
  EXPECT_EQ(m->GetVector("_Tint"), glm::vec4(0.0f, 1.0f, 0.0f, 0.25f));
  // The white particle tinted green, a quarter towards blue, brightened by the gamma of 2, a
  // quarter opaque over the navy canvas (20, 27, 58).
  const std::shared_ptr<engine::Image> frame = Frame();
  const std::size_t at = (480u * kW + 270u) * 4;
  EXPECT_LE(frame->rgba[at], 20);
  EXPECT_NEAR(frame->rgba[at + 1], 0.25 * 255 * std::sqrt(0.75) + 0.75 * 27, 4);
  EXPECT_NEAR(frame->rgba[at + 2], 0.25 * 255 * std::sqrt(0.25) + 0.75 * 58, 4);
  // Its own geometry lies far off the screen.
  engine::DrawList list;
  ui::System::Build(list);
  bool offScreen = false;
  for (std::size_t i = 0; i < list.Size(); i++) {
    const engine::DrawList::Command& c = list.Order()[i];
    if (c.kind == engine::DrawList::Command::Kind::Quad && list.Quad(c.index).corners[0] == glm::vec2(10000, 10000)) {
      offScreen = true;
    }
  }
  EXPECT_TRUE(offScreen);
}

TEST(UpdateHazeMaterial, AScreenOfANewSizeGivesTheHazeANewHalfSizeTargetOnTheNextFrame) {
  World world;
  engine::SceneObject* uiRoot = Make("ui");
  uiRoot->AddComponent<ui::InputCamera>();
  uiRoot->AddComponent<engine::Camera>();
  engine::SceneObject* o = Make("haze camera");
  auto* feed = o->AddComponent<UpdateHazeMaterial>();
  feed->cam = o->AddComponent<engine::Camera>();
  const std::shared_ptr<ui::Material> haze = ui::Material::Find("materials/haze");
  feed->mats = {haze};
  world.Step();
  const engine::Camera& cam = *feed->cam.Get();
  ASSERT_NE(cam.TargetTexture(), nullptr);
  EXPECT_EQ(cam.PixelWidth(), 540);
  EXPECT_EQ(cam.PixelHeight(), 960);
  EXPECT_EQ(haze->MainRenderTexture(), cam.TargetTexture());
  EXPECT_EQ(haze->GetVector("_resolution"), glm::vec4(1080, 1920, 0, 0));
  const std::shared_ptr<engine::RenderTexture> first = cam.TargetTexture();
  world.Step();
  EXPECT_EQ(cam.TargetTexture(), first);

  world.GetEngine().SetScreen(721, 1281, 160.0f);
  world.Step();
  ASSERT_NE(cam.TargetTexture(), first);
  EXPECT_EQ(cam.TargetTexture()->Width(), 360);
  EXPECT_EQ(cam.TargetTexture()->Height(), 640);
  EXPECT_EQ(haze->MainRenderTexture(), cam.TargetTexture());
  EXPECT_EQ(haze->GetVector("_resolution"), glm::vec4(721, 1281, 0, 0));
}

}  // namespace
