#include "engine/sdl/raster_renderer.h"

#include "engine/draw_list.h"
#include "engine/render_texture.h"
#include "engine/sdl/offscreen_renderer.h"
#include "engine/testing/log_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sdl {
namespace {

// 108 x 192 pixels: ten canvas units a pixel, row 0 at canvas y 960.
constexpr int kW = 108;
constexpr int kH = 192;

std::shared_ptr<Image> Stripes() {
  auto image = std::make_shared<Image>();
  image->width = image->height = 4;
  image->rgba.resize(4 * 4 * 4);
  for (std::size_t i = 0; i < 16; i++) {
    image->rgba[i * 4 + 0] = static_cast<std::uint8_t>(i * 16);
    image->rgba[i * 4 + 1] = i % 2 == 0 ? 200 : 40;
    image->rgba[i * 4 + 2] = 120;
    image->rgba[i * 4 + 3] = i % 3 == 0 ? 100 : 255;
  }
  return image;
}

DrawQuad Turned(const std::shared_ptr<Image>& image, glm::vec2 at, float half) {
  DrawQuad q;
  q.image = image;
  q.corners[0] = at + glm::vec2(0, -half);
  q.corners[1] = at + glm::vec2(half, 0);
  q.corners[2] = at + glm::vec2(0, half);
  q.corners[3] = at + glm::vec2(-half, 0);
  return q;
}

std::shared_ptr<Image> Whole(const DrawList& list) {
  OffscreenRenderer fresh(kW, kH);
  EXPECT_TRUE(fresh.Ok());
  fresh.Draw(list);
  return fresh.Capture();
}

// One renderer drawing a run of frames, each redrawn only where it changed, shows every frame
// as a renderer drawing it whole does; a small change redraws a band, none redraws nothing.
TEST(RasterRenderer, FramesRedrawnInPartShowWhatWholeFramesShow) {
  testing::LogCapture logs;
  const std::shared_ptr<Image> image = Stripes();
  struct Step {
    const char* what;
    float boxX;     // a flat box's left edge
    bool label;     // a label between the box and the turned quad
    bool patch;     // a small box between the label and the turned quad
    float turnedY;  // the turned quad's centre
    float turnedAlpha;
    bool touchImage;  // change the image's pixels in place
    int maxRows;      // rows the frame may redraw at most; kWhole: all of them; kAny: unchecked
  };
  constexpr int kWhole = -1;
  constexpr int kAny = -2;
  const Step steps[] = {
      {"first frame", -400, false, false, -300, 1.0f, false, kWhole},
      {"nothing changed", -400, false, false, -300, 1.0f, false, 0},
      {"box moved sideways", -380, false, false, -300, 1.0f, false, 30},
      // A new text's pixels are made: every row is drawn again.
      {"label appears", -380, true, false, -300, 1.0f, false, kWhole},
      {"patch appears", -380, true, true, -300, 1.0f, false, 30},
      {"turned quad moves down", -380, true, true, -500, 1.0f, false, 80},
      {"turned quad fades", -380, true, true, -500, 0.5f, false, 70},
      {"label goes", -380, false, true, -500, 0.5f, false, 40},
      {"patch goes", -380, false, false, -500, 0.5f, false, 30},
      {"image changed in place", -380, false, false, -500, 0.5f, true, kWhole},
      {"back to the start", -400, false, false, -300, 1.0f, false, kAny},
  };
  OffscreenRenderer kept(kW, kH);
  ASSERT_TRUE(kept.Ok());
  auto* raster = dynamic_cast<RasterRenderer*>(kept.Drawer());
  ASSERT_NE(raster, nullptr);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.touchImage) {
      image->rgba[5] ^= 0xFF;
      image->version++;
    }
    DrawList list;
    list.Add(FlatQuad({{step.boxX, 500}, {step.boxX + 200, 700}}, {0.9f, 0.3f, 0.2f, 1}));
    if (step.label) {
      DrawText label;
      label.text = "GREAT";
      label.fontSize = 150;
      label.position = {0, 150};
      list.Add(label);
    }
    if (step.patch) list.Add(FlatQuad({{-100, -100}, {100, 0}}, {0.2f, 0.9f, 0.3f, 0.7f}));
    DrawQuad turned = Turned(image, {100, step.turnedY}, 150);
    turned.color.a = step.turnedAlpha;
    list.Add(turned);
    list.Add(FlatQuad({{-540, -960}, {540, -900}}, {0.1f, 0.6f, 0.9f, 1}));

    kept.Draw(list);
    const std::shared_ptr<Image> partly = kept.Capture();
    ASSERT_EQ(partly->rgba, Whole(list)->rgba);
    const ChangedArea area = raster->Changed();
    if (step.maxRows == 0) {
      EXPECT_TRUE(area.Empty()) << area.first << ".." << area.end;
    } else if (step.maxRows > 0) {
      EXPECT_FALSE(area.Empty());
      EXPECT_LE(area.end - area.first, step.maxRows) << area.first << ".." << area.end;
    } else if (step.maxRows == kWhole) {
      EXPECT_EQ(area, (ChangedArea{0, kH, kW}));
    }
    // The box on the left moved alone: the columns right of it were left as they were.
    if (std::string_view(step.what) == "box moved sideways") {
      EXPECT_LE(area.right, 40);
    }
    // The turned quad right of the middle faded alone: the columns left of it were left too,
    // and its texels (a polygon's) came out as in a whole frame.
    if (std::string_view(step.what) == "turned quad fades") {
      EXPECT_GE(area.left, 40);
    }
  }
}

// Effects shaded by a material: their shades live one frame, so an unchanged effect must still
// compare equal with the last frame's, and a changed one (same place, other tint) must be drawn
// again. A haze captures the frame behind it, so a frame with one is drawn whole.
TEST(RasterRenderer, ShadedAndHazedFramesRedrawnInPartShowWhatWholeFramesShow) {
  testing::LogCapture logs;
  auto scene = std::make_shared<RenderTexture>(kW / 2, kH / 2);
  const auto shadingOf = [&scene](Color tint, bool haze, float phase) {
    auto shading = std::make_shared<Shading>();
    shading->clip = Shading::Clip::SoftRect;
    shading->clipRange = {0.0f, 0.0f, 1.0f / 300.0f, 1.0f / 300.0f};
    shading->clipArgs = {5.0f, 5.0f, 0.0f, 1.0f};
    shading->tint = tint;
    if (haze) {
      shading->scene = scene;
      shading->resolution = {kW, kH};
      shading->distortion = 4.0f;
      shading->phase = phase;
    }
    return shading;
  };
  struct Step {
    const char* what;
    Color tint;
    bool haze;
    float phase;
    bool whole;  // the whole frame is drawn again
  };
  const Color red{1.0f, 0.2f, 0.2f, 1.0f}, blue{0.2f, 0.3f, 1.0f, 1.0f};
  const Step steps[] = {
      {"first frame", red, false, 0.0f, true},    {"same effect, new shading", red, false, 0.0f, false},
      {"tint changes", blue, false, 0.0f, false}, {"tint changes back", red, false, 0.0f, false},
      {"a haze comes", red, true, 0.0f, true},    {"the haze moves on", red, true, 0.5f, true},
      {"the haze goes", red, false, 0.0f, true},  {"after the haze", blue, false, 0.0f, false},
  };
  OffscreenRenderer kept(kW, kH);
  ASSERT_TRUE(kept.Ok());
  auto* raster = dynamic_cast<RasterRenderer*>(kept.Drawer());
  ASSERT_NE(raster, nullptr);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    DrawList list;
    list.Add(FlatQuad({{-540, -960}, {0, 960}}, {0.9f, 0.8f, 0.1f, 1}));
    list.Add(FlatQuad({{0, -960}, {540, 960}}, {0.1f, 0.6f, 0.3f, 1}));
    for (int i = 0; i < 3; i++) {
      DrawQuad sprite =
          FlatQuad({{-350.0f + 250.0f * static_cast<float>(i), -200}, {-150.0f + 250.0f * static_cast<float>(i), 0}},
                   {1, 1, 1, 0.8f});
      sprite.shading = shadingOf(step.tint, false, 0.0f);
      list.Add(sprite);
    }
    if (step.haze) {
      DrawQuad haze = FlatQuad({{-300, 200}, {300, 500}}, {1, 1, 1, 1});
      haze.shading = shadingOf(step.tint, true, step.phase);
      list.Add(haze);
    }
    kept.Draw(list);
    ASSERT_EQ(kept.Capture()->rgba, Whole(list)->rgba);
    const ChangedArea area = raster->Changed();
    if (step.whole) {
      EXPECT_EQ(area, (ChangedArea{0, kH, kW}));
    } else if (std::string_view(step.what) == "same effect, new shading") {
      EXPECT_TRUE(area.Empty()) << area.first << ".." << area.end;
    } else {
      EXPECT_FALSE(area.Empty());
      EXPECT_LE(area.end - area.first, 30) << area.first << ".." << area.end;
    }
  }
}

}  // namespace
}  // namespace engine::sdl
