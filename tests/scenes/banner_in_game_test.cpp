// The game's bottom banner in the real game scene, played by taps at screen points: it shows on
// the title and the game-over screen with the buttons near the bottom edge raised above it, goes
// away for a run and for a full-screen ad, and the configuration can switch it off.

#include "ads/ad_mediation_controller.h"
#include "ads/banner_view_controller.h"
#include "game/game_enums.h"
#include "game_scene_rig.h"
#include "platform/ad_profile.h"
#include "platform/sim_ad_networks.h"
#include "platform/sim_ad_overlay.h"
#include "services/app_config.h"
#include "ui/root.h"
#include "ui/widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace {

using gametest::GameScene;

// The bottom banner a network has on screen, in canvas units; none without one.
std::optional<engine::Rect> BottomBanner() {
  platform::SimAdOverlay& overlay = platform::SimAdNetworks::Get().Overlay();
  for (int n = 0; n < platform::kSimNetworkCount; n++) {
    if (overlay.Banner(static_cast<platform::SimNetwork>(n)) == platform::BannerEdge::Bottom) {
      return overlay.BannerStrip(platform::BannerEdge::Bottom);
    }
  }
  return std::nullopt;
}

// The lowest canvas y of the widget's corners.
float Bottom(const ui::Widget& widget) {
  const std::array<glm::vec3, 4> corners = widget.WorldCorners();
  float y = corners[0].y;
  for (const glm::vec3& c : corners) y = std::min(y, c.y);
  return y;
}

// Read in an engine of its own, before the scene's.
AppConfig ShippedConfig() {
  const engine::testing::World reader;
  std::optional<AppConfig> config = AppConfig::Load("appConfig/defaultConfig");
  EXPECT_TRUE(config.has_value());
  return config.value_or(AppConfig{});
}

GameScene::Options Phone(bool banners = true) {
  GameScene::Options o;
  o.width = 540;
  o.height = 960;
  o.adProfile = GameScene::AdsThatAlwaysFill();
  AppConfig config = ShippedConfig();
  config.bannerAds = banners;
  o.adConfig = config;
  return o;
}

const char* const kBottomButtons[] = {"shop button", "more games button"};

TEST(BannerInGame, TheTitleShowsABottomBannerWithItsButtonsAboveItAndARunPutsItAway) {
  GameScene scene(Phone());
  ASSERT_TRUE(scene.Loaded());
  ASSERT_EQ(GameScene::State(), GameState::TitleScreen);
  std::array<float, 2> restingBottoms{};
  for (std::size_t i = 0; i < 2; i++) restingBottoms[i] = Bottom(*scene.Get<ui::Widget>(kBottomButtons[i]));
  ASSERT_TRUE(scene.World().RunUntil([] { return BottomBanner().has_value(); }, 15.0)) << "no banner on the title";
  scene.Play(0.5);  // the buttons' slide in is over

  const engine::Rect strip = *BottomBanner();
  // 540 x 960 at 240 dpi: 50 dp, 75 pixels, 150 canvas units at half a pixel per unit.
  EXPECT_NEAR(strip.max.y - strip.min.y, 150.0f, 1e-3f);
  BannerViewController* view = BannerViewController::GetInstance();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->BannerHeight(), std::optional<int>(75));
  for (std::size_t i = 0; i < 2; i++) {
    SCOPED_TRACE(kBottomButtons[i]);
    const ui::Widget* button = scene.Get<ui::Widget>(kBottomButtons[i]);
    EXPECT_GE(Bottom(*button), strip.max.y) << "clear of the banner";
    EXPECT_NEAR(Bottom(*button), restingBottoms[i] + 150.0f, 1e-3f) << "raised by exactly the banner's height";
  }
  // Above the banner the button is what a finger finds there.
  scene.TapOn("shop button", 0.8);
  ASSERT_EQ(GameScene::State(), GameState::ShopBat);
  EXPECT_FALSE(BottomBanner().has_value()) << "no banner over the shop";
  scene.TapOn("back", 1.0);
  ASSERT_EQ(GameScene::State(), GameState::TitleScreen);
  ASSERT_TRUE(scene.World().RunUntil([] { return BottomBanner().has_value(); }, 15.0)) << "the banner is back";

  // A run: the banner goes in the frame of the tap, and the layout with it.
  scene.World().Tap(scene.PointOf("tap area"));
  scene.World().Step(1);
  ASSERT_NE(GameScene::State(), GameState::TitleScreen);
  EXPECT_FALSE(BottomBanner().has_value());
  EXPECT_FALSE(view->Showing());
  EXPECT_EQ(view->GetbannerPosition("BshopButton", true), scene.Object("BshopButton hide"));
  ASSERT_TRUE(scene.PlayUntil(GameState::BallInFlight));
  scene.Play(20.0);  // the tutorial holds the pitch; nothing brings a banner back meanwhile
  EXPECT_FALSE(BottomBanner().has_value());
  EXPECT_NEAR(scene.Object("tutorial")->GetTransform().Position().y, -170.0f, 1e-3f) << "the hint in its place";
}

TEST(BannerInGame, TheGameOverScreenShowsTheBannerAndAFullScreenAdPutsItAwayTillItCloses) {
  GameScene scene(Phone());
  ASSERT_TRUE(scene.Loaded());
  scene.Play(1.0);
  scene.TapOn("tap area");
  ASSERT_TRUE(scene.SwingAtNextBall());  // the tutorial's pitch
  scene.Play(0.5);
  ASSERT_TRUE(scene.LetBallPass());
  if (GameScene::State() == GameState::AskForContinue) {
    scene.Play(1.0);
    scene.TapOn("no thanks", 0.5);
  }
  ASSERT_TRUE(scene.PlayUntil(GameState::Gameover));
  ASSERT_TRUE(scene.World().RunUntil([] { return BottomBanner().has_value(); }, 15.0)) << "no banner on game over";
  scene.Play(1.0);
  ASSERT_TRUE(scene.World().RunUntil([] { return AdMediationController::RewardedVideoReady(); }, 30.0));

  scene.TapOn("video for coins", 0.0);
  ASSERT_TRUE(scene.World().RunUntil([] { return GameScene::ShownAd().has_value(); }, 10.0)) << "no video";
  scene.World().Step(1);
  EXPECT_FALSE(BottomBanner().has_value()) << "no banner while the video plays";
  EXPECT_FALSE(BannerViewController::GetInstance()->Showing());
  ASSERT_TRUE(scene.World().RunUntil([] { return !GameScene::ShownAd().has_value(); }, 60.0));
  ASSERT_EQ(GameScene::State(), GameState::Gameover);
  EXPECT_TRUE(scene.World().RunUntil([] { return BottomBanner().has_value(); }, 15.0)) << "back after the video";
}

TEST(BannerInGame, BannersSwitchedOffAskForNoBannerAndLeaveTheLayoutAlone) {
  GameScene scene(Phone(false));
  ASSERT_TRUE(scene.Loaded());
  const float shop = Bottom(*scene.Get<ui::Widget>("shop button"));
  bool anyBanner = false;
  for (int frame = 0; frame < 60 * 20; frame++) {
    scene.World().Step(1);
    anyBanner = anyBanner || BottomBanner().has_value();
  }
  EXPECT_FALSE(anyBanner);
  EXPECT_EQ(scene.World().LogCount("- AMC - Start showing the BannerAd"), 0u) << "no banner request";
  EXPECT_EQ(scene.World().LogCount("- AMC - Start refreshing the BannerAd"), 0u);
  EXPECT_FALSE(BannerViewController::GetInstance()->Showing());
  EXPECT_FLOAT_EQ(Bottom(*scene.Get<ui::Widget>("shop button")), shop);
}

// A banner that never comes, on the title left alone for five minutes: the UI near the bottom
// edge stays in its place on every frame, and the game asks no more than once per retry
// interval (30 s in the shipped configuration) after its first request.
TEST(BannerInGame, ABannerThatNeverComesLeavesTheLayoutInPlaceAndIsAskedForOncePerRetry) {
  const struct {
    const char* name;
    float fillRate;
    float hangRate;
    bool offline;
  } modes[] = {
      {"never loads", 1.0f, 1.0f, false},
      {"fails every time", 0.0f, 0.0f, false},
      {"offline", 1.0f, 0.0f, true},
  };
  for (const auto& m : modes) {
    SCOPED_TRACE(m.name);
    GameScene::Options options = Phone();
    for (int n = 0; n < platform::kSimNetworkCount; n++) {
      platform::AdKindProfile& banner =
          options.adProfile->Of(static_cast<platform::SimNetwork>(n), platform::SimAdKind::Banner);
      banner.fillRate = m.fillRate;
      banner.loadHangRate = m.hangRate;
    }
    options.adProfile->offline = m.offline;
    GameScene scene(options);
    ASSERT_TRUE(scene.Loaded());
    scene.World().GetEngine().SetDrawing(false);  // five minutes; the layout is all that is looked at
    scene.Play(1.0);
    const float shop = Bottom(*scene.Get<ui::Widget>("shop button"));
    long long bannerFrames = 0;
    long long movedFrames = 0;
    for (int frame = 0; frame < 60 * 300; frame++) {
      scene.World().Step(1);
      bannerFrames += BottomBanner() ? 1 : 0;
      movedFrames += std::abs(Bottom(*scene.Get<ui::Widget>("shop button")) - shop) > 0.5f ? 1 : 0;
    }
    EXPECT_EQ(bannerFrames, 0);
    EXPECT_EQ(movedFrames, 0);
    const std::size_t requests = scene.World().LogCount("- AMC - Start showing the BannerAd") +
                                 scene.World().LogCount("- AMC - Start refreshing the BannerAd");
    EXPECT_GE(requests, 2u) << "retried";
    EXPECT_LE(requests, 300u / 30u + 1u);
    EXPECT_GE(scene.World().LogCount("- AMC - onBannerFailed"), 1u);
    std::printf("banner requests per minute on the title, %s: %.2f\n", m.name, static_cast<double>(requests) / 5.0);
  }
}

}  // namespace
