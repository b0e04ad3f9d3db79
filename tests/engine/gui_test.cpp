/*
 * Checks the button gui by running real frames: the mapping between canvas units and screen
 * pixels, how a button answers taps, what it draws, and presses requested by label. A World
 * supplies the engine and its screen size, and a Panel calls the button from its Update, so an
 * answer can be seen only after a step. A tap or a PressNextFrame therefore comes before the step
 * expected to answer it. Draw commands gather in the list that DrawList::Frame() returns, which
 * the test that counts them empties first.
 */
#include "engine/gui.h"

#include "engine/component.h"
#include "engine/draw_list.h"
#include "engine/scene_object.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Gui;
using engine::Rect;
using engine::testing::World;

// Calls one button every frame, as a debug panel does, and counts the frames it answered pressed.
class Panel : public engine::Component {
 public:
  // Centred on the canvas origin, 200 units wide and 100 high; the tap points in the tests are
  // picked just inside or outside these edges.
  Rect rect{{-100.0f, -50.0f}, {100.0f, 50.0f}};
  const char* label = "OK";
  int presses = 0;
  // Grows together with presses, so entry 0 is the frame of the first press.
  std::vector<std::int64_t> pressedFrames;

 protected:
  void Update() override {
    if (Gui::Button(rect, label)) {
      presses++;
      pressedFrames.push_back(engine::Time::FrameCount());
    }
  }
};

World::Options Screen(int width, int height) {
  World::Options options;
  options.screenWidth = width;
  options.screenHeight = height;
  return options;
}

Panel* MakePanel() { return engine::CreateObject("panel")->AddComponent<Panel>(); }

TEST(Gui, CanvasAndScreenMapBothWaysOnTallAndWideScreens) {
  struct Case {
    int width, height;
    glm::vec2 canvasPoint, screenPixel;
  };
  // A pixel is half the screen plus the canvas point times the scale. At 540 x 960 the scale is
  // 0.5, so x = 540 gives 270 + 270 = 540. At 1920 x 1920 the scale is 1 and x = -540 gives 960 -
  // 540 = 420, the width of the left bar.
  const std::vector<Case> cases = {
      {1080, 1920, {0, 0}, {540, 960}},
      {1080, 1920, {-540, -960}, {0, 0}},
      {540, 960, {540, 960}, {540, 960}},
      // Taller than 9:16: the canvas grows in height, the scale follows the width.
      {1080, 2400, {0, 1200}, {540, 2400}},
      // Wider than 9:16: bars at the sides, the scale follows the height.
      {1920, 1920, {-540, 0}, {420, 960}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    World world(Screen(c.width, c.height));
    const glm::vec2 pixel = Gui::CanvasToScreen(c.canvasPoint);
    EXPECT_NEAR(pixel.x, c.screenPixel.x, 1e-3);
    EXPECT_NEAR(pixel.y, c.screenPixel.y, 1e-3);
    // Starts from the computed pixel, not the table's, so this checks that the two mappings undo
    // each other.
    const glm::vec2 back = Gui::ScreenToCanvas(pixel);
    EXPECT_NEAR(back.x, c.canvasPoint.x, 1e-3);
    EXPECT_NEAR(back.y, c.canvasPoint.y, 1e-3);
  }
}

TEST(Gui, ScreenPixelRectanglesCountFromTheTopLeft) {
  World world(Screen(540, 960));
  // 2 canvas units per pixel; pixel (0, 0) from the top is the canvas's top left corner.
  const Rect rect = Gui::FromScreenPixels(150, 15, 90, 25);
  EXPECT_NEAR(rect.min.x, -540 + 300, 1e-3);
  EXPECT_NEAR(rect.max.x, -540 + 480, 1e-3);
  // The y axis turns over: the pixel top 15 becomes the max, 960 - 30 = 930, and the pixel bottom
  // 15 + 25 = 40 becomes the min, 960 - 80 = 880.
  EXPECT_NEAR(rect.max.y, 960 - 30, 1e-3);
  EXPECT_NEAR(rect.min.y, 960 - 80, 1e-3);
}

TEST(Gui, ButtonAnswersAPressInsideItsRectangleOnlyInThatFrame) {
  World world;
  Panel* panel = MakePanel();
  world.Step();
  ASSERT_EQ(panel->presses, 0);

  world.Tap(Gui::CanvasToScreen({99.0f, -49.0f}));  // just inside a corner
  world.Step();
  EXPECT_EQ(panel->presses, 1);
  world.Step(3);
  EXPECT_EQ(panel->presses, 1) << "a press counts in its own frame only";

  // One point past the right edge at 100, one above the top edge at 50, and one outside on both
  // axes.
  for (glm::vec2 outside : {glm::vec2{101.0f, 0.0f}, glm::vec2{0.0f, 51.0f}, glm::vec2{-300.0f, -300.0f}}) {
    world.Tap(Gui::CanvasToScreen(outside));
    world.Step();
  }
  EXPECT_EQ(panel->presses, 1);
}

TEST(Gui, ButtonDrawsItsQuadAndLabelEachFrame) {
  World world;
  engine::DrawList::Frame().Clear();
  Panel* panel = MakePanel();
  panel->label = "+B.Coin";
  world.Step();
  const engine::DrawList& list = engine::DrawList::Frame();
  ASSERT_EQ(list.Size(), 2u);
  ASSERT_EQ(list.Order()[0].kind, engine::DrawList::Command::Kind::Quad);
  ASSERT_EQ(list.Order()[1].kind, engine::DrawList::Command::Kind::Text);
  const engine::DrawQuad& quad = list.Quad(list.Order()[0].index);
  // Corners 0 and 2 are diagonal opposites, so these two checks fix the whole rectangle.
  EXPECT_EQ(quad.corners[0], panel->rect.min);
  EXPECT_EQ(quad.corners[2], panel->rect.max);
  const engine::DrawText& text = list.Text(list.Order()[1].index);
  EXPECT_EQ(text.text, "+B.Coin");
  EXPECT_EQ(text.position, glm::vec2(0.0f, 0.0f));
  EXPECT_GT(text.fontSize, 0.0f);
  engine::DrawList::Frame().Clear();
}

TEST(Gui, PressNextFramePressesTheNamedButtonOnceInTheNextFrame) {
  World world;
  Panel* ok = MakePanel();
  Panel* cancel = MakePanel();
  cancel->label = "Cancel";
  world.Step();

  Gui::PressNextFrame("Cancel");
  world.Step(3);
  EXPECT_EQ(ok->presses, 0);
  ASSERT_EQ(cancel->presses, 1);
  // The first step was frame 1, so the request is answered in frame 2; frames 3 and 4 must not
  // repeat it.
  EXPECT_EQ(cancel->pressedFrames[0], 2) << "pressed in the frame after the request";

  Gui::PressNextFrame("Nothing by that name");
  world.Step(2);
  EXPECT_EQ(ok->presses + cancel->presses, 1);
  engine::DrawList::Frame().Clear();
}

TEST(Gui, APressRequestedInOneRunDoesNotReachTheNext) {
  {
    // This world ends without a step, so the request is still pending when it goes. The second
    // world's button has the same label and would answer it if it survived.
    World first;
    Gui::PressNextFrame("OK");
  }
  World second;
  Panel* panel = MakePanel();
  second.Step(2);
  EXPECT_EQ(panel->presses, 0);
  engine::DrawList::Frame().Clear();
}

}  // namespace
