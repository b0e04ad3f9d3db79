// A screen of 300 widgets (a background, 19 sliced panels, 240 sprites, 40 labels) drawn
// headless by the software renderer, as screenshots and CI draw it. Goal: median under 4 ms.
// A particle effect of 240 sprites in a scrolling panel, cut per pixel at the panel's soft edges
// by its material, at 540 x 960 (beside the same quads cut by the UI's own soft clip). Goal:
// the clipped particle pass under 2 ms.
#include "engine/draw_list.h"
#include "engine/sdl/offscreen_renderer.h"
#include "engine/testing/log_capture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

std::shared_ptr<engine::Image> MakeAtlas() {
  auto image = std::make_shared<engine::Image>();
  image->width = image->height = 512;
  image->rgba.resize(512 * 512 * 4);
  for (int y = 0; y < 512; y++) {
    for (int x = 0; x < 512; x++) {
      std::uint8_t* p = &image->rgba[(static_cast<std::size_t>(y) * 512 + static_cast<std::size_t>(x)) * 4];
      const float dx = static_cast<float>(x % 64) - 32.0f;
      const float dy = static_cast<float>(y % 64) - 32.0f;
      p[0] = static_cast<std::uint8_t>(x / 2);
      p[1] = static_cast<std::uint8_t>(y / 2);
      p[2] = 200;
      p[3] = dx * dx + dy * dy < 900.0f ? 255 : 0;  // round sprites with transparent corners
    }
  }
  return image;
}

engine::DrawQuad Quad(const std::shared_ptr<engine::Image>& atlas, glm::vec2 centre, glm::vec2 half, float degrees,
                      glm::vec4 uv) {
  engine::DrawQuad q;
  q.image = atlas;
  const float a = degrees * 3.14159265f / 180.0f;
  const glm::vec2 local[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
  for (int i = 0; i < 4; i++) {
    q.corners[i] = centre + glm::vec2(local[i].x * std::cos(a) - local[i].y * std::sin(a),
                                      local[i].x * std::sin(a) + local[i].y * std::cos(a));
  }
  q.uv[0] = {uv.x, uv.w};
  q.uv[1] = {uv.z, uv.w};
  q.uv[2] = {uv.z, uv.y};
  q.uv[3] = {uv.x, uv.y};
  return q;
}

engine::DrawList MakeScreen(const std::shared_ptr<engine::Image>& atlas) {
  engine::DrawList list;
  engine::DrawQuad background = Quad(nullptr, {0, 0}, {540, 960}, 0, {0, 0, 1, 1});
  background.color = {0.16f, 0.18f, 0.42f, 1.0f};
  list.Add(background);
  // Sliced panels: nine quads each, the corners from the atlas.
  for (int p = 0; p < 19; p++) {
    const glm::vec2 centre{static_cast<float>((p % 3) * 340 - 340), static_cast<float>(800 - (p / 3) * 260)};
    for (int i = 0; i < 9; i++) {
      const glm::vec2 cell{static_cast<float>(i % 3 - 1) * 110.0f, static_cast<float>(i / 3 - 1) * 80.0f};
      engine::DrawQuad q = Quad(atlas, centre + cell, {55, 40}, 0, {0.0f, 0.0f, 0.12f, 0.12f});
      q.color = {1, 1, 1, 0.9f};
      list.Add(q);
    }
  }
  for (int s = 0; s < 240; s++) {
    const glm::vec2 centre{static_cast<float>((s * 97) % 1000 - 500), static_cast<float>((s * 131) % 1800 - 900)};
    const float u = static_cast<float>(s % 8) / 8.0f;
    engine::DrawQuad q = Quad(atlas, centre, glm::vec2(30.0f + static_cast<float>(s % 5) * 8.0f),
                              s % 10 == 0 ? static_cast<float>(s) : 0.0f, {u, 0.5f, u + 0.125f, 0.625f});
    q.color = {1.0f, 0.8f, 0.6f, s % 4 == 0 ? 0.6f : 1.0f};
    if (s % 3 == 0) {
      q.clipped = true;
      q.clip = {{-500, -700}, {500, 700}};
    }
    list.Add(q);
  }
  for (int l = 0; l < 40; l++) {
    engine::DrawText text;
    text.text = l % 4 == 0 ? "SCORE " + std::to_string(1000 + l * 37) : "Label number " + std::to_string(l);
    text.fontSize = 28.0f + static_cast<float>(l % 4) * 10.0f;
    text.bold = l % 2 == 0;
    text.position = {static_cast<float>((l % 4) * 250 - 375), static_cast<float>(900 - l * 45)};
    text.color = {1, 1, 1, 1};
    list.Add(text);
  }
  return list;
}

void BM_Screen300Widgets(benchmark::State& state) {
  engine::testing::LogCapture quiet;
  const int width = static_cast<int>(state.range(0));
  const int height = width * 16 / 9;
  engine::sdl::OffscreenRenderer target(width, height);
  if (!target.Ok()) {
    state.SkipWithError("no software renderer");
    return;
  }
  const auto atlas = MakeAtlas();
  const engine::DrawList screen = MakeScreen(atlas);
  target.Draw(screen);  // textures and texts are cached after the first frame, as in play
  for (auto _ : state) {
    target.Draw(screen);
    benchmark::ClobberMemory();
  }
  state.counters["commands"] = static_cast<double>(screen.Size());
}
BENCHMARK(BM_Screen300Widgets)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);

// The background, then 240 round sprites of 20 to 80 units scattered over a 700 x 900 panel
// whose 60-unit soft edges many of them straddle. Arg 1: cut by a material's soft rectangle,
// tinted, blended and gamma-corrected per pixel; arg 0: the UI's own soft clip.
engine::DrawList MakeParticles(const std::shared_ptr<engine::Image>& atlas, bool material) {
  engine::DrawList list;
  engine::DrawQuad background = Quad(nullptr, {0, 0}, {540, 960}, 0, {0, 0, 1, 1});
  background.color = {0.16f, 0.18f, 0.42f, 1.0f};
  list.Add(background);
  const engine::Rect clip{{-350, -450}, {350, 450}};
  auto shading = std::make_shared<engine::Shading>();
  shading->clip = engine::Shading::Clip::SoftRect;
  shading->clipRange = {0.0f, 0.0f, 1.0f / 350.0f, 1.0f / 450.0f};
  shading->clipArgs = {350.0f / 60.0f, 450.0f / 60.0f, 0.0f, 1.0f};
  shading->tint = {1.0f, 0.9f, 0.5f, 0.9f};
  shading->blend = {1.0f, 1.0f, 1.0f, 0.1f};
  shading->gamma = 1.2f;
  for (int s = 0; s < 240; s++) {
    const glm::vec2 centre{static_cast<float>((s * 97) % 800 - 400), static_cast<float>((s * 131) % 1000 - 500)};
    engine::DrawQuad q =
        Quad(atlas, centre, glm::vec2(10.0f + static_cast<float>(s % 7) * 5.0f), 0.0f, {0.0f, 0.0f, 0.125f, 0.125f});
    q.color = {1.0f, 1.0f, 1.0f, 0.4f + static_cast<float>(s % 6) * 0.1f};
    q.clipped = true;
    q.clip = clip;
    if (material) {
      q.shading = shading;
    } else {
      q.clipSoftness = 60.0f;
    }
    list.Add(q);
  }
  return list;
}

void BM_ClippedParticlePass(benchmark::State& state) {
  engine::testing::LogCapture quiet;
  engine::sdl::OffscreenRenderer target(540, 960);
  if (!target.Ok()) {
    state.SkipWithError("no software renderer");
    return;
  }
  const auto atlas = MakeAtlas();
  const engine::DrawList particles = MakeParticles(atlas, state.range(0) == 1);
  target.Draw(particles);
  for (auto _ : state) {
    target.Draw(particles);
    benchmark::ClobberMemory();
  }
  state.counters["quads"] = static_cast<double>(particles.Size() - 1);
}
BENCHMARK(BM_ClippedParticlePass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
