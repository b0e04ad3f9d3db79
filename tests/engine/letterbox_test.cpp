#include "engine/letterbox.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Letterbox, FitsTheCanvasWholeAndCentred) {
  struct Case {
    int w, h;
    glm::vec2 canvas;
    float scale;
    glm::vec2 offset;
  };
  const Case cases[] = {
      {540, 960, {1080, 1920}, 0.5f, {0, 0}},  // exactly 9:16
      {1080, 1920, {1080, 1920}, 1.0f, {0, 0}},
      {1000, 960, {1080, 1920}, 0.5f, {230, 0}},             // wider: bars left and right
      {540, 1200, {1080, 2400}, 0.5f, {0, 0}},               // taller: more canvas above and below
      {1, 1, {1080, 1920}, 1.0f / 1920.0f, {0.21875f, 0}},   // tiny
      {0, -5, {1080, 1920}, 1.0f / 1920.0f, {0.21875f, 0}},  // nonsense sizes count as 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    const Letterbox fit = Letterbox::For(c.w, c.h);
    EXPECT_FLOAT_EQ(fit.canvas.x, c.canvas.x);
    EXPECT_FLOAT_EQ(fit.canvas.y, c.canvas.y);
    EXPECT_FLOAT_EQ(fit.scale, c.scale);
    EXPECT_NEAR(fit.offset.x, c.offset.x, 1e-4f);
    EXPECT_NEAR(fit.offset.y, c.offset.y, 1e-4f);
  }
}

TEST(Letterbox, MapsPixelsToCanvasAndBack) {
  const Letterbox fit = Letterbox::For(1000, 960);
  // The screen's centre is the canvas origin; the canvas's corners sit at the bars' edges.
  EXPECT_EQ(fit.ToCanvas({500, 480}), glm::vec2(0, 0));
  EXPECT_EQ(fit.ToCanvas({230, 0}), glm::vec2(-540, -960));
  EXPECT_EQ(fit.ToPixel({540, 960}), glm::vec2(770, 960));
  for (glm::vec2 p : {glm::vec2(0, 0), glm::vec2(123.5f, -777), glm::vec2(-540, 960)}) {
    const glm::vec2 back = fit.ToCanvas(fit.ToPixel(p));
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
  }
  EXPECT_TRUE(fit.OnCanvas({500, 10}));
  EXPECT_FALSE(fit.OnCanvas({100, 480}));  // on the left bar
  EXPECT_FALSE(fit.OnCanvas({900, 480}));
}

}  // namespace
}  // namespace engine
