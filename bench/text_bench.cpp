// Laying out the texts of a screen after a change of language: every label is new to the layout
// cache, and Japanese, Korean and Chinese characters come from the CJK font behind DejaVu. Goal:
// the 60 labels of a screen laid out, cold, in under 8 ms (half a frame), so the switch never
// drops a frame; a warm layout costs a lookup.
#include "engine/sdl/text.h"
#include "engine/testing/log_capture.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Screen(int round) {
  const char* texts[] = {"タップでスタート", "ゲームオーバー", "스테이지 클리어", "再玩一次", "点击开始",
                         "ЕЩЁ РАЗ",          "BEST: 0",        "ベスト: 88",      "第 8 關",  "PERFECT"};
  std::vector<std::string> screen;
  for (int i = 0; i < 60; i++) screen.push_back(std::string(texts[i % 10]) + " " + std::to_string(round * 100 + i));
  return screen;
}

void BM_LayoutMixedScriptScreenCold(benchmark::State& state) {
  engine::testing::LogCapture quiet;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::vector<std::string> screen = Screen(round++);  // new texts: nothing cached
    state.ResumeTiming();
    for (const std::string& text : screen) benchmark::DoNotOptimize(engine::sdl::LayoutText(text, 64.0f, true));
  }
}
BENCHMARK(BM_LayoutMixedScriptScreenCold)->Unit(benchmark::kMillisecond);

void BM_LayoutMixedScriptScreenWarm(benchmark::State& state) {
  engine::testing::LogCapture quiet;
  const std::vector<std::string> screen = Screen(0);
  for (const std::string& text : screen) engine::sdl::LayoutText(text, 64.0f, true);
  for (auto _ : state) {
    for (const std::string& text : screen) benchmark::DoNotOptimize(engine::sdl::LayoutText(text, 64.0f, true));
  }
}
BENCHMARK(BM_LayoutMixedScriptScreenWarm)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
