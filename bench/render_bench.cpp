// A screen of 300 widgets (a background, 19 sliced panels, 240 sprites, 40 labels) drawn
// headless by the software renderer, as screenshots and CI draw it. Goal: median under 4 ms.
// Beside it: the raster's bands on threads that live as long as the renderer against threads
// started every frame (the ratio is the per-frame threads' time over the pool's), and the
// window's check that a frame is the one on screen against drawing it.
// A particle effect of 240 sprites in a scrolling panel, cut per pixel at the panel's soft edges
// by its material, at 540 x 960 (beside the same quads cut by the UI's own soft clip). Goal:
// the clipped particle pass under 2 ms.
#include "engine/cores.h"
#include "engine/draw_list.h"
#include "engine/sdl/frame_memo.h"
#include "engine/sdl/offscreen_renderer.h"
#include "engine/sdl/raster_bands.h"
#include "engine/sdl/software_raster.h"
#include "engine/testing/log_capture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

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

// `shade` tints the background, which covers every row: screens of two shades differ everywhere.
engine::DrawList MakeScreen(const std::shared_ptr<engine::Image>& atlas, float shade = 0.0f) {
  engine::DrawList list;
  engine::DrawQuad background = Quad(nullptr, {0, 0}, {540, 960}, 0, {0, 0, 1, 1});
  background.color = {0.16f + shade, 0.18f, 0.42f, 1.0f};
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
  // Two shades in turn, so that every frame is drawn whole rather than only where it changed.
  const engine::DrawList screens[2] = {MakeScreen(atlas), MakeScreen(atlas, 0.1f)};
  target.Draw(screens[1]);  // textures and texts are cached after the first frame, as in play
  int frame = 0;
  for (auto _ : state) {
    target.Draw(screens[frame++ % 2]);
    benchmark::ClobberMemory();
  }
  const engine::DrawList& screen = screens[0];
  state.counters["commands"] = static_cast<double>(screen.Size());
}
BENCHMARK(BM_Screen300Widgets)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);

using Clock = std::chrono::steady_clock;

// How bands were drawn before the pool: up to four threads started and joined every frame.
void RasterWithFrameThreads(std::span<const engine::sdl::RasterItem> items, const engine::sdl::RasterTarget& target) {
  const int bands = std::clamp(std::min(engine::UsableCores(), target.height / 96), 1, 4);
  const int rows = (target.height + bands - 1) / bands;
  std::vector<std::jthread> workers;
  for (int band = 1; band < bands; band++) {
    workers.emplace_back([=] { engine::sdl::RasterItems(items, target, band * rows, (band + 1) * rows); });
  }
  engine::sdl::RasterItems(items, target, 0, rows);
}

// The screen's quads as the raster gets them: the panels and sprites from a 512 x 512 atlas,
// one in ten sprites turned.
std::vector<engine::sdl::RasterItem> RasterScreen(const std::vector<std::uint32_t>& atlas, int width, int height) {
  std::vector<engine::sdl::RasterItem> items;
  engine::sdl::RasterItem background;
  background.r = 41, background.g = 46, background.b = 107;
  background.width = static_cast<float>(width), background.height = static_cast<float>(height);
  items.push_back(background);
  const float unit = static_cast<float>(width) / 1080.0f;
  for (int i = 0; i < 171 + 240; i++) {
    engine::sdl::RasterItem item;
    item.texture = {atlas.data(), 512, 512};
    const float size = (i < 171 ? 110.0f : 30.0f + static_cast<float>(i % 5) * 16.0f) * unit;
    const float x = static_cast<float>((i * 97) % 1000 + 40) * unit;
    const float y = static_cast<float>((i * 131) % 1800 + 60) * unit;
    item.a = i % 4 == 0 ? 150 : 255;
    if (i % 10 == 0) {
      item.polygon = true;
      item.count = 4;
      const float a = static_cast<float>(i) * 0.1f;
      for (int k = 0; k < 4; k++) {
        const float t = a + static_cast<float>(k) * 1.5707963f;
        item.vertices[static_cast<std::size_t>(k)] = {x + size * std::cos(t), y + size * std::sin(t),
                                                      k == 1 || k == 2 ? 64.0f : 0.0f, k >= 2 ? 64.0f : 0.0f};
      }
    } else {
      item.left = x, item.top = y, item.width = size, item.height = size * 0.75f;
      item.u0 = static_cast<float>(i % 8) * 64.0f, item.u1 = item.u0 + 64.0f, item.v0 = 256.0f, item.v1 = 320.0f;
    }
    items.push_back(item);
  }
  return items;
}

// Alternating within one run, so both meet the same machine load.
void BM_BandsPoolVersusFrameThreads(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = width * 16 / 9;
  std::vector<std::uint32_t> atlas(512 * 512);
  const auto source = MakeAtlas();
  std::memcpy(atlas.data(), source->rgba.data(), source->rgba.size());
  engine::sdl::Premultiply(atlas);
  const std::vector<engine::sdl::RasterItem> items = RasterScreen(atlas, width, height);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const engine::sdl::RasterTarget target{pixels.data(), width, width, height};
  engine::sdl::RasterBands pool;
  pool.Draw(items, target);
  Clock::duration pooled{};
  Clock::duration perFrame{};
  for (auto _ : state) {
    const Clock::time_point a = Clock::now();
    pool.Draw(items, target);
    const Clock::time_point b = Clock::now();
    RasterWithFrameThreads(items, target);
    perFrame += Clock::now() - b;
    pooled += b - a;
    benchmark::ClobberMemory();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["pool_ms"] = std::chrono::duration<double, std::milli>(pooled).count() / n;
  state.counters["per_frame_ms"] = std::chrono::duration<double, std::milli>(perFrame).count() / n;
  state.counters["ratio"] = std::chrono::duration<double>(perFrame) / std::chrono::duration<double>(pooled);
  state.counters["bands"] = pool.BandsFor(height);
}
BENCHMARK(BM_BandsPoolVersusFrameThreads)->Arg(270)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the window spends on a frame that changed nothing (the check against the frame on
// screen) beside what drawing a changed frame whole costs; the ratio is the draw's time over the
// check's.
void BM_UnchangedFrameVersusDraw(benchmark::State& state) {
  engine::testing::LogCapture quiet;
  engine::sdl::OffscreenRenderer target(540, 960);
  if (!target.Ok()) {
    state.SkipWithError("no software renderer");
    return;
  }
  const auto atlas = MakeAtlas();
  const engine::DrawList screen = MakeScreen(atlas);
  const engine::DrawList again = screen;
  const engine::DrawList screens[2] = {MakeScreen(atlas, 0.1f), screen};
  engine::sdl::FrameMemo memo;
  memo.Keep(screen, 540, 960);
  target.Draw(screen);
  int frame = 0;
  Clock::duration checked{};
  Clock::duration drawn{};
  for (auto _ : state) {
    const Clock::time_point a = Clock::now();
    benchmark::DoNotOptimize(memo.Same(again, 540, 960));
    const Clock::time_point b = Clock::now();
    target.Draw(screens[frame++ % 2]);
    drawn += Clock::now() - b;
    checked += b - a;
    benchmark::ClobberMemory();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["check_us"] = std::chrono::duration<double, std::micro>(checked).count() / n;
  state.counters["draw_us"] = std::chrono::duration<double, std::micro>(drawn).count() / n;
  state.counters["ratio"] = std::chrono::duration<double>(drawn) / std::chrono::duration<double>(checked);
}
BENCHMARK(BM_UnchangedFrameVersusDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

// The background, then 240 round sprites of 20 to 80 units scattered over a 700 x 900 panel
// whose 60-unit soft edges many of them straddle. Arg 1: cut by a material's soft rectangle,
// tinted, blended and gamma-corrected per pixel; arg 0: the UI's own soft clip.
engine::DrawList MakeParticles(const std::shared_ptr<engine::Image>& atlas, bool material, float shade = 0.0f) {
  engine::DrawList list;
  engine::DrawQuad background = Quad(nullptr, {0, 0}, {540, 960}, 0, {0, 0, 1, 1});
  background.color = {0.16f + shade, 0.18f, 0.42f, 1.0f};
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
  // Two shades of background in turn, so no frame is the one drawn before (the raster would
  // redraw nothing).
  const engine::DrawList particles[2] = {MakeParticles(atlas, state.range(0) == 1),
                                         MakeParticles(atlas, state.range(0) == 1, 0.02f)};
  target.Draw(particles[1]);
  int frame = 0;
  for (auto _ : state) {
    target.Draw(particles[frame++ % 2]);
    benchmark::ClobberMemory();
  }
  state.counters["quads"] = static_cast<double>(particles[0].Size() - 1);
}
BENCHMARK(BM_ClippedParticlePass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
