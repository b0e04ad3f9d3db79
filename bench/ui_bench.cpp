// The toolkit's share of a frame for a screen of 300 widgets (a background, 19 sliced panels,
// 240 sprites, 40 labels): the draw pass that fills the draw list, and one hit test. The draw
// pass runs with its links kept from frame to frame, and beside it with them dropped before each
// pass (as a reparenting does), which is what every pass cost when links were looked up afresh.
// The pointer's share: frames of that screen with the pointer still, and with it moving.
#include "engine/draw_list.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/testing/world.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "kept_times.h"
#include "ui/atlas.h"
#include "ui/input_camera.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/sprite.h"
#include "ui/system.h"
#include "ui/texture.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds the atlas in memory, so the screen needs no shipped picture. Its two regions lie side by
// side: "ball" covers x 0 to 64 and "panel" x 64 to 128 of the 256-pixel image.
std::shared_ptr<ui::Atlas> MakeAtlas() {
  auto atlas = ui::Atlas::Create("bench");
  auto image = std::make_shared<engine::Image>();
  image->width = image->height = 256;
  // Four bytes a pixel, 262144 in all, each 255: opaque white.
  image->rgba.assign(256 * 256 * 4, 255);
  atlas->SetTexture(image);
  // The panel's 16-pixel borders leave a 32 by 32 centre of its 64 by 64, which is what the sliced
  // frames stretch.
  atlas->LoadSpriteTable(R"({"sprites": {"ball": {"x": 0, "y": 0, "w": 64, "h": 64},
    "panel": {"x": 64, "y": 0, "w": 64, "h": 64, "border": {"left": 16, "bottom": 16, "right": 16, "top": 16}}}})");
  return atlas;
}

// The position is local to the parent; with a null parent the object is created under no
// transform.
engine::SceneObject* At(const std::string& name, engine::SceneObject* parent, float x, float y) {
  engine::SceneObject* o = engine::CreateObject(name, parent ? &parent->GetTransform() : nullptr);
  o->GetTransform().SetLocalPosition({x, y, 0.0f});
  return o;
}

// Adds up to the 300 widgets in the benchmarks' names: 1 background, 19 frames, 240 balls and 40
// labels. The panels must be the root's first children, because the later loops find them by child
// index.
void BuildScreen() {
  auto atlas = MakeAtlas();
  engine::SceneObject* root = At("root", nullptr, 0, 0);
  root->AddComponent<ui::Panel>();
  ui::Texture* background = root->AddComponent<ui::Texture>();
  background->SetImage(atlas->Texture());
  background->SetSize(1080, 1920);
  background->SetDepth(-10);
  // Three columns 340 apart and rows 260 apart: panel 0 sits at (-340, 800), panel 4 at (0, 540)
  // and panel 18 at (-340, -760).
  for (int p = 0; p < 19; p++) {
    engine::SceneObject* panelObject = At("panel" + std::to_string(p), root, static_cast<float>((p % 3) * 340 - 340),
                                          static_cast<float>(800 - (p / 3) * 260));
    ui::Panel* panel = panelObject->AddComponent<ui::Panel>();
    panel->SetDepth(p);
    // Panels 0, 4, 8, 12 and 16 clip, so a pass meets both clipped and unclipped panels.
    if (p % 4 == 0) {
      panel->SetClipping(ui::Clipping::SoftClip);
      panel->SetBaseClipRegion({0, 0, 300, 220});
    }
    ui::Sprite* frame = panelObject->AddComponent<ui::Sprite>();
    frame->SetAtlas(atlas);
    frame->SetSpriteName("panel");
    frame->SetType(ui::SpriteType::Sliced);
    frame->SetSize(320, 240);
  }
  // Dealt round the panels in turn: 240 is 12 rounds of 19 and 12 more, so panels 0 to 11 hold 13
  // balls and the others 12.
  for (int i = 0; i < 240; i++) {
    engine::SceneObject* parent = &root->GetTransform().Child(static_cast<std::size_t>(i % 19))->Object();
    ui::Sprite* s =
        At("s" + std::to_string(i), parent, static_cast<float>(i % 4) * 60 - 90, static_cast<float>(i % 3) * 60 - 60)
            ->AddComponent<ui::Sprite>();
    s->SetAtlas(atlas);
    s->SetSpriteName("ball");
    s->SetSize(48, 48);
    s->SetDepth(1);
    // A quarter of the balls, 60 of them, can be hit.
    s->SetHitTarget(i % 4 == 0);
    s->GetTransform().SetLocalEulerAngles({0, 0, static_cast<float>(i * 7)});
  }
  // Panels 0 and 1 get three labels and the others two, all at the same spot of their panel.
  for (int i = 0; i < 40; i++) {
    engine::SceneObject* parent = &root->GetTransform().Child(static_cast<std::size_t>(i % 19))->Object();
    ui::Label* l = At("l" + std::to_string(i), parent, 0, 90)->AddComponent<ui::Label>();
    // The texts run from SCORE 1000 to SCORE 2443 and no two are equal, so no label can reuse
    // another's layout.
    l->SetText("SCORE " + std::to_string(1000 + i * 37));
    l->SetFontSize(36);
    l->SetDepth(2);
  }
}

// Nothing moves between passes, and the step beforehand keeps the first frame's work out of the
// timing.
void BM_DrawPass300Widgets(benchmark::State& state) {
  engine::testing::World world;
  BuildScreen();
  world.Step();
  engine::DrawList list;
  for (auto _ : state) {
    list.Clear();
    ui::System::Build(list);
    benchmark::DoNotOptimize(list.Size());
  }
  // The list still holds the last pass, so this counts the commands of one pass, not of the whole
  // run.
  state.counters["commands"] = static_cast<double>(list.Size());
}
BENCHMARK(BM_DrawPass300Widgets)->Unit(benchmark::kMicrosecond);

// The three extra objects carry no widgets: the screen drawn is the same as in the pass with links
// kept, and only the reparenting differs.
void BM_DrawPass300WidgetsLinksDropped(benchmark::State& state) {
  engine::testing::World world;
  BuildScreen();
  engine::SceneObject* a = engine::CreateObject("a");
  engine::SceneObject* b = engine::CreateObject("b");
  engine::SceneObject* mover = engine::CreateObject("mover", &a->GetTransform());
  world.Step();
  engine::DrawList list;
  bool flip = false;
  for (auto _ : state) {
    // Flipped before use: the mover starts under a, so the first pass already takes it to b and
    // each pass makes a real change of parent.
    flip = !flip;
    mover->GetTransform().SetParent(flip ? &b->GetTransform() : &a->GetTransform());
    list.Clear();
    ui::System::Build(list);
    benchmark::DoNotOptimize(list.Size());
  }
}
BENCHMARK(BM_DrawPass300WidgetsLinksDropped)->Unit(benchmark::kMicrosecond);

// A headless frame that draws nothing, with the input camera following the pointer.
void PointerFrames(benchmark::State& state, bool moving) {
  engine::testing::World world;
  BuildScreen();
  engine::CreateObject("camera")->AddComponent<ui::InputCamera>();
  // Keeps the draw pass out of the frame, so the two pointer benchmarks differ by the pointer's
  // work alone.
  world.GetEngine().SetDrawing(false);
  world.Step();
  float x = 200.0f;
  for (auto _ : state) {
    if (moving) {
      // Climbs one unit a frame from 200 to 801 and then starts over, so no two frames in a row
      // have the pointer in the same place.
      x = x > 800.0f ? 200.0f : x + 1.0f;
      world.GetEngine().InputEvents().PointerMove({x, 1700.0f});
    }
    world.GetEngine().Frame(engine::Time::kFixedStep);
  }
}
void BM_FramePointerStill(benchmark::State& state) { PointerFrames(state, false); }
void BM_FramePointerMoving(benchmark::State& state) { PointerFrames(state, true); }
BENCHMARK(BM_FramePointerStill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FramePointerMoving)->Unit(benchmark::kMicrosecond);

void BM_HitTest300Widgets(benchmark::State& state) {
  engine::testing::World world;
  BuildScreen();
  world.Step();
  // The point is 10 right of and 60 below panel 0's position, (-340, 800).
  for (auto _ : state) benchmark::DoNotOptimize(ui::System::HitTest({-330.0f, 740.0f}));
}
BENCHMARK(BM_HitTest300Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace

// The reporter keeps the times while the benchmarks run, so they can be compared afterwards. The
// names asked for must match the registered functions exactly.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::KeptTimes kept;
  benchmark::RunSpecifiedBenchmarks(&kept);
  const double linked = kept.Time("BM_DrawPass300Widgets", benchmark::kMicrosecond);
  const double dropped = kept.Time("BM_DrawPass300WidgetsLinksDropped", benchmark::kMicrosecond);
  // A benchmark filter can leave one of the pair out; the test also keeps zero from being the
  // divisor.
  if (linked > 0.0 && dropped > 0.0) {
    std::printf("draw pass of 300 widgets: %.1f us with links kept, %.1f us looking them up afresh: %.2f x faster\n",
                linked, dropped, dropped / linked);
  }
  const double still = kept.Time("BM_FramePointerStill", benchmark::kMicrosecond);
  const double moving = kept.Time("BM_FramePointerMoving", benchmark::kMicrosecond);
  if (still > 0.0 && moving > 0.0) {
    std::printf("frame with the pointer still: %.1f us, moving (a hit test each frame): %.1f us: %.2f x\n", still,
                moving, moving / still);
  }
  benchmark::Shutdown();
  return 0;
}
