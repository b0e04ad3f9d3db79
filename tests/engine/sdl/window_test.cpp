#include "engine/sdl/window.h"

#include "engine/draw_list.h"
#include "engine/sdl/offscreen_renderer.h"
#include "engine/testing/env_override.h"
#include "engine/testing/world.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace engine::sdl {
namespace {

// 108 x 192 pixels: ten canvas units a pixel, no bars.
constexpr int kW = 108;
constexpr int kH = 192;

std::shared_ptr<Image> Checker() {
  auto image = std::make_shared<Image>();
  image->width = image->height = 8;
  image->rgba.resize(8 * 8 * 4);
  for (std::size_t i = 0; i < 64; i++) {
    const bool dark = ((i % 8) + (i / 8)) % 2 == 0;
    image->rgba[i * 4 + 0] = dark ? 30 : 240;
    image->rgba[i * 4 + 1] = static_cast<std::uint8_t>(i * 4);
    image->rgba[i * 4 + 2] = 90;
    image->rgba[i * 4 + 3] = i % 5 == 0 ? 128 : 255;
  }
  return image;
}

// A frame with what the raster draws in different ways: a flat rectangle, a rotated and a
// soft-clipped textured quad, and a label. `step` moves the flat rectangle.
void FillFrame(DrawList& list, const std::shared_ptr<Image>& image, int step) {
  list.Add(FlatQuad({{-500.0f + static_cast<float>(step) * 40.0f, 300.0f}, {-100.0f, 700.0f}}, {0.9f, 0.4f, 0.1f, 1}));
  DrawQuad turned;
  turned.image = image;
  turned.corners[0] = {0, -300};
  turned.corners[1] = {300, -100};
  turned.corners[2] = {100, 200};
  turned.corners[3] = {-200, 0};
  turned.color = {1, 1, 1, 0.8f};
  list.Add(turned);
  DrawQuad soft = FlatQuad({{-400, -800}, {400, -400}}, {0.2f, 0.8f, 0.5f, 1});
  soft.image = image;
  soft.clipped = true;
  soft.clip = {{-300, -750}, {300, -450}};
  soft.clipSoftness = 80;
  list.Add(soft);
  DrawText label;
  label.text = "Slugger 42";
  label.fontSize = 120;
  label.bold = true;
  label.position = {0, 850};
  list.Add(label);
}

class WindowTest : public ::testing::Test {
 protected:
  // SDL's dummy driver: a window and its pixels without any screen.
  testing::EnvOverride driver_{"SDL_VIDEODRIVER", "dummy"};
  testing::World world_;
};

TEST_F(WindowTest, ShowsTheScreenshotsPixelsAndDrawsOnlyFramesThatChanged) {
  WindowConfig config;
  config.width = kW;
  config.height = kH;
  config.withoutScreen = true;
  std::string why;
  const std::unique_ptr<Window> window = Window::Open(config, &why);
  ASSERT_NE(window, nullptr) << why;
  ASSERT_EQ(window->PixelSize(), glm::ivec2(kW, kH));

  const std::shared_ptr<Image> image = Checker();
  // What each frame holds, by the frame's number.
  int frame = 0;
  int step = 0;
  const EventToken token = world_.GetEngine().OnBeforeRender().Add([&] {
    FillFrame(DrawList::Frame(), image, step);
    frame++;
  });
  WindowRun run;
  run.maxFps = 1000;
  const auto runFrames = [&](std::int64_t frames) {
    run.frames = frames;
    EXPECT_EQ(window->Run(world_.GetEngine(), run), frames);
  };

  // The same list five times: drawn and shown once.
  runFrames(5);
  EXPECT_EQ(frame, 5);
  EXPECT_EQ(window->FramesDrawn(), 1);
  EXPECT_EQ(window->FramesShown(), 1);

  DrawList expected;
  FillFrame(expected, image, 0);
  OffscreenRenderer headless(kW, kH);
  ASSERT_TRUE(headless.Ok());
  headless.Draw(expected);
  const std::shared_ptr<Image> shot = headless.Capture();
  const std::shared_ptr<Image> shown = window->ReadShown();
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->width, kW);
  ASSERT_EQ(shown->height, kH);
  EXPECT_EQ(shown->rgba, shot->rgba);
  // Not a blank frame: the label, the quads and the navy canvas all differ somewhere.
  int lit = 0;
  for (std::size_t i = 0; i < shot->rgba.size(); i += 4) lit += shot->rgba[i] > 200;
  EXPECT_GT(lit, 200);

  // A moved rectangle is drawn, then stays put; an image changed in place is drawn again.
  step = 1;
  runFrames(3);
  EXPECT_EQ(window->FramesDrawn(), 2);
  image->rgba[0] = 255;
  image->version++;
  runFrames(3);
  EXPECT_EQ(window->FramesDrawn(), 3);
  EXPECT_EQ(window->FramesShown(), 3);
  DrawList moved;
  FillFrame(moved, image, 1);
  headless.Draw(moved);
  EXPECT_EQ(window->ReadShown()->rgba, headless.Capture()->rgba);
  EXPECT_NE(headless.Capture()->rgba, shot->rgba);

  // Exposed, the window is shown again without drawing anything anew.
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  ASSERT_EQ(SDL_PushEvent(&exposed), 1);
  runFrames(2);
  EXPECT_EQ(window->FramesDrawn(), 3);
  EXPECT_EQ(window->FramesShown(), 4);

  world_.GetEngine().OnBeforeRender().Remove(token);
}

}  // namespace
}  // namespace engine::sdl
