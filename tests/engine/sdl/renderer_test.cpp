#include "engine/sdl/renderer.h"

#include "engine/sdl/offscreen_renderer.h"
#include "engine/sdl/png.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace engine::sdl {
namespace {

// 108 x 192 pixels: one pixel is ten canvas units, so canvas (x, y) is pixel
// (x / 10 + 54, 96 - y / 10) from the top left.
constexpr int kW = 108;
constexpr int kH = 192;

struct Pixel {
  int r, g, b, a;
};

Pixel At(const Image& image, int x, int y) {
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
  return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
}

bool IsBackground(Pixel p) { return p.r == 20 && p.g == 27 && p.b == 58; }

DrawQuad Box(glm::vec2 min, glm::vec2 max, Color color) {
  DrawQuad q;
  q.corners[0] = {min.x, min.y};
  q.corners[1] = {max.x, min.y};
  q.corners[2] = {max.x, max.y};
  q.corners[3] = {min.x, max.y};
  q.color = color;
  return q;
}

std::shared_ptr<Image> Render(const DrawList& list, OffscreenRenderer* keep = nullptr) {
  if (keep != nullptr) {
    keep->Draw(list);
    return keep->Capture();
  }
  OffscreenRenderer target(kW, kH);
  EXPECT_TRUE(target.Ok());
  target.Draw(list);
  return target.Capture();
}

class RendererTest : public ::testing::Test {
 protected:
  testing::LogCapture logs_;
};

TEST_F(RendererTest, QuadsLandWhereTheCanvasSaysWithColourAndAlpha) {
  DrawList list;
  list.Add(Box({-540, 0}, {0, 960}, {1, 0, 0, 1}));       // top-left quarter, red
  list.Add(Box({0, -960}, {540, 0}, {1, 1, 1, 0.5f}));    // bottom-right quarter, half white
  list.Add(Box({-100, -100}, {100, 100}, {0, 0, 1, 1}));  // a blue square in the middle
  list.Add(Box({-540, 0}, {0, 960}, {0, 1, 0, 0}));       // invisible: draws nothing
  const auto image = Render(list);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->width, kW);

  const Pixel red = At(*image, 10, 10);
  EXPECT_EQ(red.r, 255);
  EXPECT_EQ(red.g, 0);
  const Pixel half = At(*image, 90, 180);
  // Half white over the navy background.
  EXPECT_NEAR(half.r, (255 + 20) / 2, 2);
  EXPECT_NEAR(half.b, (255 + 58) / 2, 2);
  const Pixel blue = At(*image, 54, 96);
  EXPECT_EQ(blue.b, 255);
  EXPECT_EQ(blue.r, 0);
  EXPECT_TRUE(IsBackground(At(*image, 90, 10)));   // top right: nothing drawn
  EXPECT_TRUE(IsBackground(At(*image, 10, 180)));  // bottom left
}

TEST_F(RendererTest, LaterCommandsDrawOverEarlierOnes) {
  DrawList list;
  list.Add(Box({-200, -200}, {200, 200}, {1, 0, 0, 1}));
  list.Add(Box({-100, -100}, {100, 100}, {0, 1, 0, 1}));
  const auto image = Render(list);
  EXPECT_EQ(At(*image, 54, 96).g, 255);
  EXPECT_EQ(At(*image, 54, 96).r, 0);
  EXPECT_EQ(At(*image, 54 + 15, 96).r, 255);
}

TEST_F(RendererTest, ClippingKeepsOnlyTheRectangle) {
  struct Case {
    const char* name;
    float rotation;  // the quad's corners turned about the centre; 0 takes the fast path
    float softness;
  };
  for (const Case& c : {Case{"axis aligned", 0.0f, 0.0f}, Case{"rotated", 30.0f, 0.0f}, Case{"soft", 0.0f, 100.0f}}) {
    SCOPED_TRACE(c.name);
    DrawQuad q = Box({-2000, -2000}, {2000, 2000}, {1, 1, 1, 1});
    const float a = c.rotation * 3.14159265f / 180.0f;
    for (glm::vec2& p : q.corners) p = {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
    q.clipped = true;
    q.clip = {{-300, -300}, {300, 300}};
    q.clipSoftness = c.softness;
    DrawList list;
    list.Add(q);
    const auto image = Render(list);
    EXPECT_EQ(At(*image, 54, 96).r, 255);                // the middle
    EXPECT_TRUE(IsBackground(At(*image, 54 + 35, 96)));  // x = 350: outside
    EXPECT_TRUE(IsBackground(At(*image, 54, 96 - 35)));  // y = 350: outside
    EXPECT_TRUE(IsBackground(At(*image, 5, 5)));
    if (c.softness > 0.0f) {
      // Inside the soft band the quad fades out towards the edge.
      const int nearEdge = At(*image, 54 + 28, 96).r;
      EXPECT_GT(nearEdge, 20);
      EXPECT_LT(nearEdge, 200);
    }
  }
}

TEST_F(RendererTest, TexturesFollowTheirUvMirroredAndRotated) {
  auto image = std::make_shared<Image>();
  image->width = 2;
  image->height = 1;
  image->rgba = {255, 0, 0, 255, 0, 0, 255, 255};  // red left, blue right
  struct Case {
    const char* name;
    bool mirrored;
    float rotation;
  };
  for (const Case& c : {Case{"plain", false, 0.0f}, Case{"mirrored", true, 0.0f}, Case{"half turn", false, 180.0f}}) {
    SCOPED_TRACE(c.name);
    DrawQuad q = Box({-400, -200}, {400, 200}, {1, 1, 1, 1});
    q.image = image;
    if (c.mirrored) std::swap(q.uv[0], q.uv[1]), std::swap(q.uv[2], q.uv[3]);
    const float a = c.rotation * 3.14159265f / 180.0f;
    for (glm::vec2& p : q.corners) p = {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
    DrawList list;
    list.Add(q);
    const auto out = Render(list);
    const bool redLeft = !c.mirrored && c.rotation == 0.0f;
    const Pixel left = At(*out, 54 - 30, 96);
    const Pixel right = At(*out, 54 + 30, 96);
    EXPECT_EQ(left.r > 200, redLeft);
    EXPECT_EQ(right.b > 200, redLeft);
    EXPECT_EQ(left.b > 200, !redLeft);
  }
}

TEST_F(RendererTest, ChangedImagesAreUploadedAgainAndBrokenOnesWarnOnce) {
  OffscreenRenderer target(kW, kH);
  auto image = std::make_shared<Image>();
  image->width = image->height = 1;
  image->rgba = {255, 0, 0, 255};
  DrawQuad q = Box({-200, -200}, {200, 200}, {1, 1, 1, 1});
  q.image = image;
  DrawList list;
  list.Add(q);
  EXPECT_EQ(At(*Render(list, &target), 54, 96).r, 255);
  Render(list, &target);
  EXPECT_EQ(target.Drawer()->ImageUploads(), 1u);
  image->rgba = {0, 255, 0, 255};
  image->version++;
  EXPECT_EQ(At(*Render(list, &target), 54, 96).g, 255);
  EXPECT_EQ(target.Drawer()->ImageUploads(), 2u);

  auto broken = std::make_shared<Image>();
  broken->width = 4;
  broken->height = 4;  // but no pixels
  DrawQuad b = q;
  b.image = broken;
  DrawList bad;
  bad.Add(b);
  for (int i = 0; i < 3; i++) EXPECT_TRUE(IsBackground(At(*Render(bad, &target), 54, 96)));
  EXPECT_EQ(logs_->CountContaining("has 0 bytes; not drawn"), 1u);
}

TEST_F(RendererTest, TextIsDrawnAndRasterisedOnlyWhenItChanges) {
  OffscreenRenderer target(540, 960);
  DrawText text;
  text.text = "HOME RUN";
  text.fontSize = 120.0f;
  text.bold = true;
  text.color = {1, 1, 1, 1};
  DrawList list;
  list.Add(text);
  auto image = Render(list, &target);
  int lit = 0;
  for (int x = 0; x < 540; x++) {
    for (int y = 440; y < 520; y++) lit += At(*image, x, y).r > 128 ? 1 : 0;
  }
  EXPECT_GT(lit, 500);
  EXPECT_EQ(target.Drawer()->TextRasterisations(), 1u);

  // Colour, position, rotation and scale reuse the cached pixels.
  list.Clear();
  text.color = {1, 0, 0, 0.5f};
  text.position = {100, 300};
  text.rotationDegrees = 20.0f;
  text.scale = {1.5f, 1.5f};
  list.Add(text);
  Render(list, &target);
  EXPECT_EQ(target.Drawer()->TextRasterisations(), 1u);

  list.Clear();
  text.text = "PERFECT";
  list.Add(text);
  Render(list, &target);
  EXPECT_EQ(target.Drawer()->TextRasterisations(), 2u);
  EXPECT_EQ(target.Drawer()->CachedTexts(), 2u);
}

TEST_F(RendererTest, TextPivotPlacesTheBox) {
  OffscreenRenderer target(540, 960);
  DrawText text;
  text.text = "SCORE";
  text.fontSize = 100.0f;
  text.pivot = {0.0f, 0.0f};  // bottom left at the position
  text.position = {0.0f, 0.0f};
  DrawList list;
  list.Add(text);
  const auto image = Render(list, &target);
  auto litIn = [&](int x0, int x1, int y0, int y1) {
    int lit = 0;
    for (int x = x0; x < x1; x++) {
      for (int y = y0; y < y1; y++) lit += At(*image, x, y).r > 128 ? 1 : 0;
    }
    return lit;
  };
  // Everything is right of and above the centre (pixel 270, 480).
  EXPECT_GT(litIn(270, 540, 420, 480), 100);
  EXPECT_EQ(litIn(0, 268, 0, 960), 0);
  EXPECT_EQ(litIn(0, 540, 482, 960), 0);
}

TEST_F(RendererTest, WideOutputsGetBarsAndTheCanvasFits) {
  OffscreenRenderer target(400, 192);  // far wider than 9:16
  DrawList list;
  list.Add(Box({-540, -960}, {540, 960}, {1, 1, 1, 1}));
  target.Draw(list);
  const auto image = target.Capture();
  EXPECT_EQ(At(*image, 5, 96).r, 0);      // the bar
  EXPECT_EQ(At(*image, 200, 96).r, 255);  // the canvas
  EXPECT_EQ(At(*image, 394, 96).r, 0);
  EXPECT_FLOAT_EQ(target.Drawer()->Fit().scale, 0.1f);
}

TEST_F(RendererTest, ScreenshotsAreWrittenAsPng) {
  testing::TempFolder folder;
  DrawList list;
  list.Add(Box({-100, -100}, {100, 100}, {0, 1, 0, 1}));
  const auto file = folder.Path() / "shots" / "frame.png";
  ASSERT_TRUE(RenderToPng(list, kW, kH, file));
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  const auto image = DecodePng(bytes);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, kW);
  EXPECT_EQ(At(*image, 54, 96).g, 255);
  EXPECT_FALSE(RenderToPng(list, 0, 10, folder.Path() / "none.png"));
}

}  // namespace
}  // namespace engine::sdl

namespace engine::sdl {
namespace {

TEST_F(RendererTest, AHazeShowsTheFrameDrawnBehindItFromAHalfSizeImageShiftedByAWave) {
  // Red left of x = 0, blue right of it; a haze over the middle; green over everything after it.
  DrawList list;
  list.Add(Box({-540, -960}, {0, 960}, {1, 0, 0, 1}));
  list.Add(Box({0, -960}, {540, 960}, {0, 0, 1, 1}));
  auto scene = std::make_shared<RenderTexture>(kW / 2, kH / 2);
  auto shading = std::make_shared<Shading>();
  shading->scene = scene;
  shading->resolution = {kW, kH};
  shading->distortion = 6.0f;  // pixels: the boundary moves by up to six
  DrawQuad haze = Box({-400, -400}, {400, 400}, {1, 1, 1, 1});
  haze.shading = shading;
  list.Add(haze);
  list.Add(Box({300, 800}, {540, 960}, {0, 1, 0, 1}));

  OffscreenRenderer target(kW, kH);
  const std::uint64_t before = scene->GetImage()->version;
  const auto image = Render(list, &target);
  // The image is the frame behind the haze at half size: red and blue, no green yet.
  const Image& behind = *scene->GetImage();
  EXPECT_GT(behind.version, before);
  ASSERT_EQ(behind.width, kW / 2);
  ASSERT_EQ(behind.height, kH / 2);
  EXPECT_EQ(At(behind, 5, 5).r, 255);
  EXPECT_EQ(At(behind, 50, 5).b, 255);
  EXPECT_EQ(At(behind, 50, 2).g, 0);
  EXPECT_EQ(At(*image, 100, 5).g, 255);  // drawn after the haze, on the screen only

  // Near the boundary under the haze's middle the colours cross it in places; far from it, and
  // outside the haze, each side keeps its own colour.
  int crossed = 0;
  for (int y = 80; y < 112; y++) {
    const Pixel left = At(*image, 52, y);
    const Pixel right = At(*image, 56, y);
    if (left.b > left.r || right.r > right.b) crossed++;
    EXPECT_GT(At(*image, 30, y).r, 200);
    EXPECT_GT(At(*image, 80, y).b, 200);
  }
  EXPECT_GT(crossed, 0);
  EXPECT_EQ(At(*image, 53, 2).r, 255);
  EXPECT_EQ(At(*image, 54, 188).b, 255);
}

}  // namespace
}  // namespace engine::sdl
