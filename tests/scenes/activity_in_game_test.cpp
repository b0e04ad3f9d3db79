// The Android activity over the real game scene: its toast drawn over the game in a headless
// frame, and its dialog taking the tap at its button so that the game never hears it.

#include "android/dialog_helper.h"
#include "android/toast_helper.h"
#include "engine/draw_list.h"
#include "engine/gui.h"
#include "engine/sdl/offscreen_renderer.h"
#include "game/game_enums.h"
#include "game_scene_rig.h"
#include "platform/activity_overlay.h"
#include "platform/sim_activity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using gametest::GameScene;

// Collects the text commands in draw order, so a later index means drawn later, on top; commands
// of other kinds are skipped and do not count as positions.
std::vector<std::string> Texts(const engine::DrawList& list) {
  std::vector<std::string> texts;
  for (const auto& c : list.Order()) {
    if (c.kind == engine::DrawList::Command::Kind::Text) texts.push_back(list.Text(c.index).text);
  }
  return texts;
}

// Gives the first match, or -1 when absent; the signed result lets a missing text fail an
// ASSERT_GE against 0.
std::ptrdiff_t IndexOf(const std::vector<std::string>& texts, const std::string& text) {
  const auto it = std::find(texts.begin(), texts.end(), text);
  return it == texts.end() ? -1 : it - texts.begin();
}

TEST(ActivityInGame, AToastIsDrawnOverTheGameInAHeadlessFrame) {
  GameScene scene;
  ASSERT_TRUE(scene.Loaded());
  scene.Play(1.0);
  ASSERT_EQ(GameScene::State(), GameState::TitleScreen);
  ASSERT_TRUE(Quorvel::Android::ToastHelper().showToastLong("Opening com.quorvel.dunkstar").Ok());

  // The frame list is shared, so it is emptied first and one step then fills it with a single
  // frame.
  engine::DrawList::Frame().Clear();
  scene.World().Step();
  const engine::DrawList& frame = engine::DrawList::Frame();
  const std::vector<std::string> texts = Texts(frame);
  const std::ptrdiff_t title = IndexOf(texts, "tap to start");
  const std::ptrdiff_t toast = IndexOf(texts, "Opening com.quorvel.dunkstar");
  ASSERT_GE(title, 0) << "the title screen is drawn";
  EXPECT_GT(toast, title) << "the toast is drawn over the game";
  // The toast is the last text of the frame: no game label is drawn after it.
  EXPECT_EQ(toast, static_cast<std::ptrdiff_t>(texts.size()) - 1);

  // The frame as a screenshot shows it (at the size a player's window has).
  const std::filesystem::path png = std::filesystem::path(::testing::TempDir()) / "slugger-toast-over-game.png";
  ASSERT_TRUE(engine::sdl::RenderToPng(frame, 540, 960, png));
  // A rough check that an image was written; the pixels are not compared.
  EXPECT_GT(std::filesystem::file_size(png), 1000u);
  engine::DrawList::Frame().Clear();

  // Long enough for the long toast to expire, after which the activity holds none.
  scene.Play(3.6);
  EXPECT_FALSE(platform::SimActivity::Get().Toast().has_value());
}

TEST(ActivityInGame, ADialogTakesTheTapAtItsButtonAndTheGameDoesNotHearIt) {
  GameScene scene;
  ASSERT_TRUE(scene.Loaded());
  scene.Play(1.0);
  ASSERT_EQ(GameScene::State(), GameState::TitleScreen);
  std::vector<std::vector<std::string>> pressed;
  // Keeps the array of each report, so an extra press would show up as a second entry in the
  // comparison below.
  platform::SimActivity::Get().OnReport().Add(
      [&pressed](const platform::SimActivity::Report& r) { pressed.push_back(r.array); });

  ASSERT_TRUE(Quorvel::Android::DialogHelper()
                  .ShowNativeDialog("Enjoying Slugger?", {"Rate", "rate_now"}, {"Later", "dismiss"})
                  .Ok());
  scene.Play(0.2);
  engine::DrawList::Frame().Clear();
  scene.World().Step();
  const std::filesystem::path png = std::filesystem::path(::testing::TempDir()) / "slugger-dialog-over-game.png";
  ASSERT_TRUE(engine::sdl::RenderToPng(engine::DrawList::Frame(), 540, 960, png));
  engine::DrawList::Frame().Clear();

  // The first of two buttons, in canvas units; Tap wants a screen point, so the button's centre is
  // converted.
  const engine::Rect button = platform::ActivityOverlay::DialogButton(0, 2);
  const glm::vec2 point = engine::Gui::CanvasToScreen((button.min + button.max) * 0.5f);
  scene.World().Tap(point);
  scene.Play(1.0);
  EXPECT_EQ(pressed, (std::vector<std::vector<std::string>>{{"Rate", "rate_now"}}));
  EXPECT_FALSE(platform::SimActivity::Get().Modal());
  EXPECT_EQ(GameScene::State(), GameState::TitleScreen) << "the title never heard the tap";

  // The same tap with no dialog up starts the run.
  scene.World().Tap(point);
  scene.Play(1.0);
  // Shows that the point is one the title reacts to; without this, the unchanged state above could
  // mean the tap landed on nothing.
  EXPECT_NE(GameScene::State(), GameState::TitleScreen);
}

}  // namespace
