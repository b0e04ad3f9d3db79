// The game's buttons as a player sees them: pressed through the engine's input and held, they
// shade on the drawn frame and come back on release; locked, they look dimmed and take no tap.

#include "engine/draw_list.h"
#include "engine/sdl/offscreen_renderer.h"
#include "game/game_controller.h"
#include "game/game_enums.h"
#include "game_scene_rig.h"
#include "progression/game_data.h"
#include "saved_game.h"
#include "scenes/game_screens.h"
#include "scenes/scene_art.h"
#include "screens/game_view_controller.h"
#include "ui/widget.h"
#include "ui_animation/ui_button_colors.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>

namespace {

using gametest::GameScene;
using gametest::SavedGame;

// Half the scene's 1080 x 1920, which is why PixelAt scales screen points by 0.5.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

GameViewController& View() { return *engine::RefCast<GameViewController>(GameScene::Game().gameViewController); }

// The colour drawn at a screen point of the 1080 x 1920 scene, on a frame rendered at half size.
std::array<int, 3> PixelAt(GameScene& scene, glm::vec2 screen) {
  // The draw list is cleared before the step so that it holds a single frame, and again after
  // drawing so that nothing is left for the next one. Each call therefore also advances the game
  // by one frame.
  engine::DrawList::Frame().Clear();
  scene.World().Step();
  engine::sdl::OffscreenRenderer renderer(kWidth, kHeight);
  EXPECT_TRUE(renderer.Ok());
  renderer.Draw(engine::DrawList::Frame());
  engine::DrawList::Frame().Clear();
  const std::shared_ptr<engine::Image> image = renderer.Capture();
  if (image == nullptr) return {-1, -1, -1};
  const int x = static_cast<int>(screen.x * 0.5f);
  // Image rows run from the top down, so y is flipped: screen y 0 lands on row 959 and screen y
  // 1918 on row 0.
  const int y = kHeight - 1 - static_cast<int>(screen.y * 0.5f);  // screen y grows upwards
  // Four bytes per pixel, row after row. In a 540 wide image, x = 10 on row 2 starts at (2 * 540 +
  // 10) * 4 = 4360.
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image->width) + x) * 4;
  return {image->rgba[at], image->rgba[at + 1], image->rgba[at + 2]};
}

void ExpectShaded(const std::array<int, 3>& shaded, const std::array<int, 3>& normal, float most, const char* what) {
  for (int c = 0; c < 3; c++) {
    // A pixel that is dark to begin with leaves too little room to show shading. With most at
    // 0.85, a normal value of 200 has to fall below 170.
    EXPECT_GT(normal[c], 40) << what << ": a lit pixel to compare, channel " << c;
    EXPECT_LT(shaded[c], normal[c] * most) << what << ", channel " << c;
  }
}

void ExpectSame(const std::array<int, 3>& a, const std::array<int, 3>& b, const char* what) {
  // Allows a difference of 3 per channel, so small rounding in the rendered colours does not fail
  // the comparison.
  for (int c = 0; c < 3; c++) EXPECT_NEAR(a[c], b[c], 3) << what << ", channel " << c;
}

TEST(ButtonColorsInGame, AHeldShopButtonShadesAndItsReleaseRestoresItAndOpensTheShop) {
  GameScene scene;
  scene.Play(1.0);
  ASSERT_EQ(GameScene::State(), GameState::TitleScreen);
  const glm::vec2 centre = scene.PointOf("shop button");
  const glm::vec2 face = centre + glm::vec2(0.0f, -55.0f);  // on the round face, below its icon
  // Sampled before the press, as the reference for the held look.
  const std::array<int, 3> normal = PixelAt(scene, face);

  auto& input = scene.World().GetEngine().InputEvents();
  // No release follows until PointerUp below, so the button stays held while the frame is drawn
  // and checked.
  input.PointerDown(centre);
  scene.World().Step(4);
  const ui::Widget* widget = scene.Get<ui::Widget>("shop button");
  ASSERT_NE(widget, nullptr);
  EXPECT_NEAR(widget->BlendColor().a, 0.3f, 0.001f);
  EXPECT_NEAR(widget->BlendColor().b, scenes::art::kNavy.b, 0.001f);
  EXPECT_NEAR(widget->Gamma(), 1.064f, 0.001f);
  ExpectShaded(PixelAt(scene, face), normal, 0.85f, "held");
  engine::DrawList::Frame().Clear();
  scene.World().Step();
  const std::filesystem::path png = std::filesystem::path(::testing::TempDir()) / "slugger-shop-button-held.png";
  EXPECT_TRUE(engine::sdl::RenderToPng(engine::DrawList::Frame(), kWidth, kHeight, png));
  engine::DrawList::Frame().Clear();
  EXPECT_EQ(GameScene::State(), GameState::TitleScreen) << "a press alone opens nothing";

  input.PointerUp(centre);
  scene.World().RunFor(0.3);
  EXPECT_EQ(GameScene::State(), GameState::ShopBat);
  // The tint must be gone from the widget even though the same release has opened the shop.
  EXPECT_NEAR(widget->BlendColor().a, 0.0f, 0.001f);
  EXPECT_NEAR(widget->Gamma(), 1.0f, 0.001f);
}

TEST(ButtonColorsInGame, AHeldSettingsToggleShadesOverTheTintThatShowsItsState) {
  GameScene scene;
  scene.Play(1.0);
  scene.TapOn("settings button", 0.6);
  engine::SceneObject* panel = scene.Object("settings panel");
  const ui::Widget* face = scene.Get<ui::Widget>("music", panel);
  ASSERT_NE(face, nullptr);
  // Copied before the press. The state's tint is in Color and the press shade in BlendColor, so
  // the test can check that the press changes one and leaves the other.
  const engine::Color on = face->Color();

  auto& input = scene.World().GetEngine().InputEvents();
  const glm::vec2 at = scene.PointOf("music", panel);
  input.PointerDown(at);
  scene.World().Step(4);
  EXPECT_NEAR(face->BlendColor().a, 0.3f, 0.001f);
  EXPECT_EQ(face->Color(), on) << "the press leaves the state's tint alone";
  input.PointerUp(at);
  scene.World().RunFor(0.3);
  EXPECT_NE(face->Color(), on) << "the release switched the music off";
  EXPECT_NEAR(face->BlendColor().a, 0.0f, 0.001f);
}

TEST(ButtonColorsInGame, DuringADrawTheDrawAndVideoButtonsLookDisabledAndTakeNoTap) {
  // Coins for two draws make sure that the disabled look during the first one comes from the lock
  // and not from a lack of money.
  SavedGame save([](GameData& data) { data.coins = 2 * scenes::kBatPrice; });  // a second draw stays affordable
  GameScene::Options options = save.Options();
  options.adProfile = GameScene::AdsThatAlwaysFill();
  GameScene scene(options);
  scene.Play(2.0);  // a video is ready
  scene.TapOn("shop button", 0.8);
  ASSERT_EQ(GameScene::State(), GameState::ShopBat);
  engine::SceneObject* shop = scene.Object("bat shop");
  const glm::vec2 draw = scene.PointOf("draw", shop);
  const glm::vec2 face = draw + glm::vec2(-160.0f, 0.0f);  // the face, left of its price
  const std::array<int, 3> normal = PixelAt(scene, face);

  scene.World().Tap(draw);
  scene.World().Step(2);
  ASSERT_TRUE(View()._disableAllShopBtn) << "the draw runs";
  for (const char* name : {"draw", "video button"}) {
    const auto* button = scene.Get<UIButtonColors>(name, shop);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_FALSE(button->isEnabled()) << name;
    EXPECT_EQ(button->state(), UIButtonColors::State::Disabled) << name;
  }
  const ui::Widget* drawFace = scene.Get<ui::Widget>("face", shop);
  // The disabled blend is stronger than the 0.3 of a held button, so the drawn pixel is held to a
  // lower limit too: a channel at 200 must fall below 120.
  EXPECT_NEAR(drawFace->BlendColor().a, 0.5f, 0.001f);
  ExpectShaded(PixelAt(scene, face), normal, 0.6f, "locked");

  // A tap on the dimmed draw button draws nothing more.
  scene.World().Tap(draw);
  scene.World().Step(2);
  // One price has been paid out of two. A second draw let through by the lock would leave 0.
  EXPECT_EQ(GameScene::Game().coins, scenes::kBatPrice);

  ASSERT_TRUE(scene.World().RunUntil([] { return !View()._disableAllShopBtn; }, 10.0));
  // The flag clears first; these frames give the buttons time to be enabled and to return to their
  // normal colour before the pixel is compared.
  scene.World().RunFor(0.1);
  EXPECT_TRUE(scene.Get<UIButtonColors>("draw", shop)->isEnabled());
  EXPECT_TRUE(scene.Get<UIButtonColors>("video button", shop)->isEnabled());
  ExpectSame(PixelAt(scene, face), normal, "unlocked");
}

}  // namespace
