/*
 * Builds a self-running UI demo scene and registers it under the name "ui_demo". BuildUiDemo makes
 * one root object, loads one shared atlas and passes both to the builders of the field, ball,
 * title, HUD and shop. Looping tweens, a particle system and a routine keep the scene moving
 * without input. Clicks have two effects: the coin icon adds to the director's count, and the
 * round button slides the shop in or out. BuildHud fills in the director's widget pointers, so the
 * director has to exist before it runs.
 */
#include "scenes/ui_demo_scene.h"

#include "atlas/ui_atlas_streaming_texture_loader.h"
#include "engine/application.h"
#include "engine/component.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "scenes/scene_art.h"
#include "screens/rotate_by.h"
#include "ui/atlas.h"
#include "ui/button.h"
#include "ui/grid.h"
#include "ui/input_camera.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/particle_system.h"
#include "ui/progress_bar.h"
#include "ui/root.h"
#include "ui/sprite.h"
#include "ui/trail_renderer.h"
#include "ui/tween_alpha.h"
#include "ui/tween_position.h"
#include "ui/tween_scale.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace scenes {
namespace {

using namespace art;  // NOLINT(google-build-using-namespace): the scene builders read as a list

// Counts coins up on each click of the coin button and fills the progress bar over and over.
class DemoDirector : public engine::Component {
 public:
  ui::Label* coins = nullptr;
  ui::ProgressBar* progress = nullptr;
  // Must match the "1250" that BuildHud writes into the label, because the label is not refreshed
  // from here until the first click, which shows 1250 + 35 = 1285.
  int amount = 1250;

  // The total grows even while no label is set; the text is rewritten from the total, so the two
  // cannot drift apart after a click.
  void AddCoins(int n) {
    amount += n;
    if (coins != nullptr) coins->SetText(std::to_string(amount));
  }

 protected:
  void OnStart() override { StartRoutine(FillProgress()); }

 private:
  // Endless by design: the wait inside the inner loop hands control back at each step, and without
  // it the loop would never return. The 13 steps run from 0/12 to 12/12 at 0.4 s each, so one
  // cycle takes about 5.2 s, including the pause on the full bar.
  engine::Routine FillProgress() {
    for (;;) {
      for (int step = 0; step <= 12; step++) {
        if (progress != nullptr) progress->SetValue(static_cast<float>(step) / 12.0f);
        co_await engine::Wait{0.4};
      }
    }
  }
};

// The flight and the growth share one duration, loop style and easing, so size tracks height and
// suggests a ball nearing the batter. Change them together, or the ball will reach full size
// before or after it reaches the rings' height, y -576.
void BuildBall(engine::SceneObject* root, const std::shared_ptr<ui::Atlas>& atlas) {
  for (const char* ring : {"ring_thin", "ring_thick"}) {
    Sprite(ring, root, {0, -576}, atlas, ring, {260, 260}, 3, {kGold.r, kGold.g, kGold.b, 0.35f});
  }
  engine::SceneObject* ball = Make("ball", root, {0, 400});
  AddSprite(ball, atlas, "c0", {90, 90}, 6);
  ball->AddComponent<RotateBy>()->euler = {0.0f, 0.0f, -360.0f};
  auto* fly = ui::TweenPosition::Begin(*ball, 1.4f, {40, -576, 0});
  fly->from = {0, 400, 0};
  fly->SetStyle(ui::TweenStyle::Loop);
  fly->SetMethod(ui::TweenMethod::EaseIn);
  auto* grow = ui::TweenScale::Begin(*ball, 1.4f, {1.5f, 1.5f, 1.0f});
  grow->from = {0.6f, 0.6f, 1.0f};
  grow->SetStyle(ui::TweenStyle::Loop);
  grow->SetMethod(ui::TweenMethod::EaseIn);
  // A child of the ball, so it is carried along by the flight; depth 5 puts it just under the
  // ball's 6.
  auto* trail = Make("trail", ball, {0, 0})->AddComponent<ui::TrailRenderer>();
  trail->atlas = atlas;
  trail->spriteName = "trail";
  trail->time = 0.18f;
  trail->startWidth = 60.0f;
  trail->SetDepth(5);
  trail->colorGradient.SetKeys({{kGold, 0.0f}, {kChalk, 1.0f}}, {{0.8f, 0.0f}, {0.0f, 1.0f}});
}

void BuildTitle(engine::SceneObject* root, const std::shared_ptr<ui::Atlas>& atlas) {
  Text("title", root, {0, 560}, "SLUGGER", 190, true, kGold, 20);
  Text("best", root, {0, 420}, "BEST: 12,480", 64, true, kChalk, 20);
  ui::Label* tap = Text("tap to start", root, {0, -150}, "tap to start", 78, true, kChalk, 20);
  // Pulse and fade both take 0.6 s each way, so the text is faintest when it is largest and the
  // whole cycle lasts 1.2 s.
  auto* pulse = ui::TweenScale::Begin(tap->Object(), 0.6f, {1.08f, 1.08f, 1.0f});
  pulse->from = {1.0f, 1.0f, 1.0f};
  pulse->SetStyle(ui::TweenStyle::PingPong);
  pulse->SetMethod(ui::TweenMethod::EaseInOut);
  auto* fade = ui::TweenAlpha::Begin(tap->Object(), 0.6f, 0.55f);
  fade->from = 1.0f;
  fade->SetStyle(ui::TweenStyle::PingPong);

  auto* sparkles = Make("sparkles", root, {0, 560})->AddComponent<ui::ParticleSystem>();
  sparkles->atlas = atlas;
  sparkles->spriteName = "sparkle";
  // At 14 a second, each living 1.2 s, about 17 sparkles are alive at a time.
  sparkles->rateOverTime = 14.0f;
  sparkles->lifetime = 1.2f;
  sparkles->speedMin = 40.0f;
  sparkles->speedMax = 160.0f;
  sparkles->startSize = 44.0f;
  sparkles->endSize = 0.0f;
  sparkles->startColor = kGold;
  sparkles->endColor = {kChalk.r, kChalk.g, kChalk.b, 0.0f};
  sparkles->SetDepth(19);
}

void BuildHud(engine::SceneObject* root, const std::shared_ptr<ui::Atlas>& atlas, DemoDirector& director) {
  Text("stage", root, {-330, 880}, "STAGE 1", 54, true, kChalk, 20);
  Text("score", root, {0, 880}, "0", 80, true, kChalk, 20);
  engine::SceneObject* coinButton = Make("coins", root, {300, 880});
  AddSprite(coinButton, atlas, "icon_coin", {64, 64}, 21)->SetHitTarget(true);
  // The callback holds a reference to the director, which must therefore outlive the button; here
  // it sits on the root above it.
  coinButton->AddComponent<ui::Button>()->OnClickList().Add([&director] { director.AddCoins(35); });
  director.coins = Text("coin count", coinButton, {120, 0}, "1250", 56, true, kGold, 21);

  engine::SceneObject* bar = Make("progress", root, {0, 790});
  AddSprite(bar, atlas, "bar_bg", {900, 40}, 20);
  // Measured from a left pivot at -446, the 892 wide fill ends at 446, leaving a 4 unit rim inside
  // the 900 wide background.
  ui::Sprite* fill = Sprite("fill", bar, {-446, 0}, atlas, "bar_fill", {892, 32}, 21, kSky);
  fill->SetPivot(ui::Pivot::Left);
  director.progress = bar->AddComponent<ui::ProgressBar>();
  director.progress->SetForeground(fill);
}

void BuildShop(engine::SceneObject* root, const std::shared_ptr<ui::Atlas>& atlas) {
  // Starts below the view: the panel is 1280 high, so its top edge is at -2400 + 640 = -1760.
  engine::SceneObject* shop = Make("shop", root, {0, -2400});
  auto* panel = shop->AddComponent<ui::Panel>();
  panel->SetDepth(10);
  AddSprite(shop, atlas, "panel", {980, 1280}, 0, kChalk);
  Text("shop title", shop, {0, 540}, "BAT SHOP", 84, true, kNavy, 2);
  engine::SceneObject* cards = Make("cards", shop, {0, -20});
  auto* grid = cards->AddComponent<ui::Grid>();
  // Cells are larger than the 270 by 310 cards, leaving gaps of 30 and 20 units; nine slots at
  // three per line give three rows.
  grid->SetCellSize(300, 330);
  grid->SetMaxPerLine(3);
  grid->SetPivot(ui::Pivot::Center);
  for (int i = 0; i < 9; i++) {
    // Slot 2 is shown as selected and slots 6 to 8 as locked; the same i > 5 test below adds the
    // lock and switches the damage text to the light colour.
    const std::string card = i == 2 ? "card_selected" : i > 5 ? "card_locked" : "card";
    engine::SceneObject* slot = Make("slot " + std::to_string(i), cards, {0, 0});
    AddSprite(slot, atlas, card, {270, 310}, 1);
    ui::Sprite* bat = Sprite("bat", slot, {0, 20}, atlas, "b" + std::to_string(i), {52, 246}, 2);
    bat->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -30.0f});
    if (i > 5) Sprite("lock", slot, {0, 0}, atlas, "icon_lock", {96, 96}, 3);
    Text("damage", slot, {0, -120}, "DMG " + std::to_string(10 + i * 5), 38, true, i > 5 ? kChalk : kNavy, 3);
  }
  Sprite("draw", shop, {0, -520}, atlas, "button", {460, 130}, 2);
  Text("draw label", shop, {0, -520}, "DRAW 170", 58, true, kNavy, 3);

  // The shop button slides the shop in and out.
  engine::SceneObject* button = Make("shop button", root, {420, -830});
  AddSprite(button, atlas, "button_round", {150, 158}, 21)->SetHitTarget(true);
  Sprite("icon", button, {0, 6}, atlas, "icon_shop", {84, 84}, 22);
  auto* slide = shop->AddComponent<ui::TweenPosition>();
  // Equal to the shop's starting position, so the first slide begins without a jump.
  slide->from = {0, -2400, 0};
  slide->to = {0, 60, 0};
  slide->SetDuration(0.35f);
  slide->SetMethod(ui::TweenMethod::EaseOut);
  slide->SetEnabled(false);
  // The open flag lives inside the callback, hence mutable. It starts false, so the first click
  // plays the slide forward to y 60 and the next plays it back.
  button->AddComponent<ui::Button>()->OnClickList().Add([slide, open = false]() mutable {
    open = !open;
    slide->Play(open);
  });
}

void BuildUiDemo(engine::Scene&) {
  engine::CreateObject("atlas loader")->AddComponent<UIAtlasStreamingTextureLoader>();
  engine::SceneObject* root = engine::CreateObject("ui root");
  root->AddComponent<ui::Root>();
  root->AddComponent<ui::InputCamera>();
  auto* director = root->AddComponent<DemoDirector>();
  const std::shared_ptr<ui::Atlas> atlas = GameAtlas();
  BuildField(root, atlas);
  BuildBall(root, atlas);
  BuildTitle(root, atlas);
  BuildHud(root, atlas, *director);
  BuildShop(root, atlas);
}

}  // namespace

void RegisterUiDemoScene() { engine::SceneManager::Register("ui_demo", BuildUiDemo); }

}  // namespace scenes
