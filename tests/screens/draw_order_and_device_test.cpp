/*
 * Checks components that act on something beside them: one moves a widget's drawing to another
 * place in the order, one switches off a surplus pointer camera, and one sets the phone's status
 * bar. Drawing is tested without a GPU by building the draw list and reading the quads in it.
 * Widgets are told apart there by the red of their colour, so the squares of a test need different
 * reds.
 */
#include "engine/draw_list.h"
#include "engine/engine.h"
#include "engine/screen.h"
#include "engine/testing/world.h"
#include "screens/disable_camera_if_not_first_camera.h"
#include "screens/render_queue.h"
#include "screens/status_bar_hidden.h"
#include "ui/input_camera.h"
#include "ui/panel.h"
#include "ui/system.h"
#include "ui/texture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::testing::World;

// A flat square of one colour on a panel of the given depth.
ui::Texture* Square(const char* name, int panelDepth, engine::Color colour) {
  engine::SceneObject* object = engine::CreateObject(name);
  object->AddComponent<ui::Panel>()->SetDepth(panelDepth);
  auto image = std::make_shared<engine::Image>();
  // A single white pixel leaves the widget's colour unchanged in the quad, and the hit target flag
  // below lets the square take part in the tap test.
  image->width = image->height = 1;
  image->rgba = {255, 255, 255, 255};
  auto* texture = object->AddComponent<ui::Texture>();
  texture->SetImage(image);
  texture->SetColor(colour);
  texture->SetHitTarget(true);
  return texture;
}

// Returns the reds in drawing order, the first being furthest back; commands that are not quads
// are passed over.
std::vector<float> DrawnReds() {
  engine::DrawList list;
  ui::System::Build(list);
  std::vector<float> reds;
  for (const auto& c : list.Order()) {
    if (c.kind == engine::DrawList::Command::Kind::Quad) reds.push_back(list.Quad(c.index).color.r);
  }
  return reds;
}

// The panel depths 1, 30 and 50 run against the expected order on purpose. Queue 2000 puts the
// backdrop (0.5) first, the dialog (0.9) has no component and stays between, and 3100 puts the
// effect (0.1) last.
TEST(RenderQueue, PutsItsRendererOverOrUnderTheWholeUiWhateverThePanelDepths) {
  World world;
  Square("dialog", 30, {0.9f, 0, 0, 1});
  ui::Texture* effect = Square("effect", 1, {0.1f, 0, 0, 1});
  ui::Texture* backdrop = Square("backdrop", 50, {0.5f, 0, 0, 1});
  {
    engine::BuildScope build;  // as a scene sets it: the field before the creation call
    effect->Object().AddComponent<RenderQueue>()->renderQueue = 3100;
    backdrop->Object().AddComponent<RenderQueue>()->renderQueue = 2000;
  }
  EXPECT_EQ(effect->RenderQueue(), 3100);
  EXPECT_EQ(backdrop->RenderQueue(), 2000);
  EXPECT_EQ(DrawnReds(), (std::vector<float>{0.5f, 0.9f, 0.1f}));
  // The taps follow what is drawn on top.
  EXPECT_EQ(ui::System::HitTest({0, 0}), effect);
  // Without a widget on its object it changes nothing.
  engine::CreateObject("empty")->AddComponent<RenderQueue>()->renderQueue = 1;
  EXPECT_EQ(DrawnReds(), (std::vector<float>{0.5f, 0.9f, 0.1f}));
}

// Creation order decides: the first camera becomes the current one, so the component on the second
// finds another in charge and disables its own.
TEST(DisableCameraIfNotFirstCamera, OnlyTheCameraHandlingThePointerStays) {
  World world;
  engine::SceneObject* first = engine::CreateObject("kept camera");
  auto* kept = first->AddComponent<ui::InputCamera>();
  first->AddComponent<DisableCameraIfNotFirstCamera>();
  engine::SceneObject* later = engine::CreateObject("scene camera");
  auto* second = later->AddComponent<ui::InputCamera>();
  later->AddComponent<DisableCameraIfNotFirstCamera>();
  world.Step();
  EXPECT_TRUE(kept->Enabled());
  EXPECT_FALSE(second->Enabled());
  EXPECT_EQ(ui::InputCamera::Current(), kept);
  // On an object without a camera it does nothing.
  engine::CreateObject("no camera")->AddComponent<DisableCameraIfNotFirstCamera>();
  EXPECT_EQ(ui::InputCamera::Current(), kept);
}

TEST(StatusBarHidden, HidesOrShowsTheStatusBarByItsStyle) {
  World world;
  struct Case {
    bool hide;
    StatusBarHidden::Style style;
    engine::StatusBarMode mode;
  };
  // Hiding wins over the style, as the first row shows. The rows share one global mode, so
  // neighbours that expect different modes prove that the call changed it; the last row leaves
  // Visible, which the resize check then expects.
  const Case cases[] = {
      {true, StatusBarHidden::Style::Translucent, engine::StatusBarMode::Hidden},
      {false, StatusBarHidden::Style::Default, engine::StatusBarMode::Visible},
      {false, StatusBarHidden::Style::Translucent, engine::StatusBarMode::Translucent},
      {false, StatusBarHidden::Style::Opaque, engine::StatusBarMode::Visible},
  };
  EXPECT_EQ(engine::Screen::StatusBar(), engine::StatusBarMode::Visible);  // a phone's default
  for (const Case& c : cases) {
    StatusBarHidden asset;
    asset.HideStatusBar = c.hide;
    asset.style = c.style;
    // The asset is a plain local, not part of a scene, so its enabling is called by hand.
    asset.OnEnable();
    EXPECT_EQ(engine::Screen::StatusBar(), c.mode) << c.hide << " " << static_cast<int>(c.style);
  }
  // A resize keeps it.
  world.GetEngine().SetScreen(720, 1280, 160.0f);
  EXPECT_EQ(engine::Screen::StatusBar(), engine::StatusBarMode::Visible);
}

}  // namespace
