// The title's "more games" strip in the real game scene, played by taps at screen points: its
// images come from the streaming folder, an installed app opens, another's link is copied with
// a toast, and the title's tap-to-start keeps working around it.

#include "android/package_manager_helper.h"
#include "engine/clipboard.h"
#include "engine/draw_list.h"
#include "engine/sdl/offscreen_renderer.h"
#include "game/game_enums.h"
#include "game_scene_rig.h"
#include "platform/sim_activity.h"
#include "screens/more_games_strip.h"
#include "ui/texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using gametest::GameScene;

// Gives each test its own scene and releases the package helper at both ends, so that its shared
// instance does not carry over into another test. The destructor's body runs before the members
// are destroyed, so the scene still exists at that release.
struct MoreGames : ::testing::Test {
  MoreGames() { Quorvel::Android::PackageManagerHelper::ReleaseInstance(); }
  ~MoreGames() override { Quorvel::Android::PackageManagerHelper::ReleaseInstance(); }

  static GameScene::Options Screen(int width, int height) {
    GameScene::Options options;
    options.width = width;
    options.height = height;
    return options;
  }
  // Brings the scene to the title and opens the strip by its button. Tests call it first, because
  // `strip` is null until it has run.
  void OpenStrip() {
    ASSERT_TRUE(scene.Loaded());
    scene.Play(1.0);
    ASSERT_EQ(GameScene::State(), GameState::TitleScreen);
    strip = scene.Get<MoreGamesStrip>("more games");
    ASSERT_NE(strip, nullptr);
    // The tests address the units by index, 0 to 3, and rely on this count.
    ASSERT_EQ(strip->units.size(), 4u) << "the shipped units";
    scene.TapOn("more games button");
    ASSERT_TRUE(strip->IsOpen());
  }
  // The units' images share one object name, so the search starts at the unit's own object, "unit
  // 0" for the first.
  const ui::Texture* Image(int i) { return scene.Get<ui::Texture>("image", scene.Object("unit " + std::to_string(i))); }
  void TapUnit(int i) { scene.TapOn("image", 0.3, scene.Object("unit " + std::to_string(i))); }

  GameScene scene;
  MoreGamesStrip* strip = nullptr;
};

TEST_F(MoreGames, TheStripShowsEveryAppsImageAndTakesItsOwnTaps) {
  OpenStrip();
  for (int i = 0; i < 4; ++i) {
    const ui::Texture* image = Image(i);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->Image(), nullptr) << "unit " << i << " has its image";
    EXPECT_EQ(image->Image()->width, 360) << "a 1080-wide screen gets the HD images";
  }
  EXPECT_EQ(GameScene::State(), GameState::TitleScreen) << "the tap on the button started nothing";

  // The strip as a screenshot shows it.
  engine::DrawList::Frame().Clear();
  // The list was emptied just before, so the picture holds this frame with the strip open and no
  // leftovers.
  scene.World().Step();
  const std::filesystem::path png = std::filesystem::path(::testing::TempDir()) / "slugger-more-games.png";
  ASSERT_TRUE(engine::sdl::RenderToPng(engine::DrawList::Frame(), 540, 960, png));
  EXPECT_GT(std::filesystem::file_size(png), 1000u);
  engine::DrawList::Frame().Clear();

  // A tap on the veil around the card, where the title's tap area is, starts no run.
  scene.World().Tap({540.0f, 1800.0f});
  scene.Play(0.5);
  EXPECT_EQ(GameScene::State(), GameState::TitleScreen);
  EXPECT_TRUE(strip->IsOpen());

  // Looked up inside the strip, so that an object called "close" elsewhere in the scene is not
  // tapped instead.
  scene.TapOn("close", 0.3, scene.Object("more games strip"));
  EXPECT_FALSE(strip->IsOpen());
  EXPECT_EQ(GameScene::State(), GameState::TitleScreen);
  // The same point as in the tap on the veil. That it starts a run now shows that the strip held
  // the earlier tap back, and not that the point was outside the title's tap area.
  scene.World().Tap({540.0f, 1800.0f});
  scene.Play(1.0);
  EXPECT_NE(GameScene::State(), GameState::TitleScreen) << "with the strip closed the title starts a run";
}

TEST_F(MoreGames, AnInstalledAppOpensAndAnotherGetsItsLinkOnTheClipboardWithAToast) {
  OpenStrip();
  // Ties index 0 to the app whose launch is expected next, so a reordered list of units fails here
  // and not in a puzzling way below.
  ASSERT_EQ(strip->units[0].bundleID_GP, "com.quorvel.dunkstar");
  TapUnit(0);
  EXPECT_EQ(platform::SimActivity::Get().Launches(), std::vector<std::string>{"com.quorvel.dunkstar"});
  EXPECT_EQ(platform::SimActivity::Get().Toast(), "Opening com.quorvel.dunkstar");

  // The clipboard may already hold text, so its content is kept to show that this tap changed it.
  const std::string before = engine::Clipboard::Text();
  TapUnit(1);
  const std::string link = engine::Clipboard::Text();
  EXPECT_NE(link, before);
  // The campaign fields are percent-encoded, %3D for "=" and %26 for "&", so they stay inside the
  // value of the outer `link` parameter: "cpc%3DmoreGames" stands for "cpc=moreGames". Only the
  // plain "&" before `apn` and `ibi` starts a new outer parameter.
  EXPECT_EQ(link,
            "https://quorvel.page.link/puckrush?link=https://play.google.com/store/apps/details?id=com.quorvel.puckrush"
            "?cpc%3DmoreGames%26cps%3Dtitle%26cpb%3DNew%26fa%3Dcom.quorvel.slugger%26i%3DFalse"
            "&apn=com.quorvel.puckrush&ibi=com.quorvel.puckrush");
  EXPECT_TRUE(scene.World().Logged(link));
  // Toasts queue: this one follows the launch's.
  EXPECT_TRUE(scene.World().RunUntil(
      [] { return platform::SimActivity::Get().Toast() == std::optional<std::string>("Link copied to the clipboard"); },
      8.0));
  // The one launch is that of unit 0, so the second tap copied a link without starting anything.
  EXPECT_EQ(platform::SimActivity::Get().Launches().size(), 1u) << "nothing else was started";

  engine::DrawList::Frame().Clear();
  // Drawn right after the wait above has seen the second toast, so that the picture is taken while
  // it is current.
  scene.World().Step();
  const std::filesystem::path png = std::filesystem::path(::testing::TempDir()) / "slugger-more-games-toast.png";
  ASSERT_TRUE(engine::sdl::RenderToPng(engine::DrawList::Frame(), 540, 960, png));
  engine::DrawList::Frame().Clear();
  EXPECT_EQ(GameScene::State(), GameState::TitleScreen);
}

// Stands outside the fixture because that builds its scene at the default 1080 width, and so it
// releases the package helper itself. Here the image is 180 wide, half of the 360 expected on the
// larger screen.
TEST(MoreGamesSmallScreen, AScreen720WideGetsTheStandardImages) {
  Quorvel::Android::PackageManagerHelper::ReleaseInstance();
  GameScene::Options options;
  options.width = 720;
  options.height = 1280;
  GameScene scene(options);
  ASSERT_TRUE(scene.Loaded());
  scene.Play(1.0);
  scene.TapOn("more games button");
  const ui::Texture* image = scene.Get<ui::Texture>("image", scene.Object("unit 2"));
  ASSERT_NE(image, nullptr);
  ASSERT_NE(image->Image(), nullptr);
  EXPECT_EQ(image->Image()->width, 180);
  Quorvel::Android::PackageManagerHelper::ReleaseInstance();
}

}  // namespace
