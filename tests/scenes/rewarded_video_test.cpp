#include "ads/ad_mediation_controller.h"
#include "engine/application.h"
#include "game/game_controller.h"
#include "game/game_enums.h"
#include "game_scene_rig.h"
#include "platform/ad_profile.h"
#include "services/app_config.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using gametest::GameScene;

constexpr double kVideoLength = 12.0;

// Every ad fills quickly; a rewarded video plays 12 s (short, to keep the tests quick), so its
// countdown reads "Reward in 5" seven seconds in.
platform::AdProfile QuickAds() {
  platform::AdProfile p = platform::AdProfile::BuiltIn();
  for (auto& row : p.kinds) {
    for (auto& kind : row) {
      kind.fillRate = 1.0f;
      kind.loadLatencyMin = kind.loadLatencyMax = 0.3f;
      kind.showLength = 3.0f;
    }
  }
  p.Of(platform::SimNetwork::AppLovin, platform::SimAdKind::Rewarded).showLength = kVideoLength;
  p.Of(platform::SimNetwork::IronSource, platform::SimAdKind::Rewarded).showLength = kVideoLength;
  return p;
}

// Only `network` serves full-screen ads.
AppConfig Only(AdNetworkType network) {
  AppConfig config;
  config.adMediationProfile.adNetworkProfiles = {AdNetworkProfile{PlatformType::GooglePlay, network, 1}};
  return config;
}

GameScene::Options WindowedAds(AdNetworkType network) {
  GameScene::Options o;
  o.adProfile = QuickAds();
  o.adConfig = Only(network);
  o.adsWindowed = true;
  return o;
}

bool VideoReady() { return AdMediationController::RewardedVideoReady(); }

// The countdown the player reads on the video: "Reward in N".
int RewardIn() { return static_cast<int>(std::ceil(GameScene::ShownAd()->remaining)); }

// The swing was a hit: the next pitch, `wave`, is sequenced.
bool HitAndNextPitch(GameScene& scene, int wave) {
  return scene.World().RunUntil([wave] { return GameScene::Game().wave() == wave; }, 3.0);
}

// Starts a run from the title and hits the first two pitches; the third goes by.
void MissTheThirdPitch(GameScene& scene) {
  ASSERT_EQ(GameScene::State(), GameState::TitleScreen);
  ASSERT_TRUE(scene.World().RunUntil(VideoReady, 5.0));
  scene.TapOn("tap area");
  for (int pitch = 0; pitch < 2; pitch++) {
    ASSERT_TRUE(scene.SwingAtNextBall()) << "pitch " << pitch;
    ASSERT_TRUE(HitAndNextPitch(scene, pitch + 1)) << "pitch " << pitch << " is a hit";
  }
  ASSERT_TRUE(scene.PlayUntil(GameState::BallInFlight));
  ASSERT_EQ(GameScene::Game().wave(), 2);
  ASSERT_TRUE(scene.LetBallPass());
  ASSERT_EQ(GameScene::State(), GameState::AskForContinue);
  scene.Play(1.0);  // the offer is up
}

// Plays the video on screen until its countdown reads `seconds`.
bool WatchUntilRewardIn(GameScene& scene, int seconds) {
  return scene.World().RunUntil([seconds] { return GameScene::ShownAd() && RewardIn() <= seconds; }, kVideoLength);
}

struct NetworkCase {
  AdNetworkType network;
  const char* name;
};
const NetworkCase kNetworks[] = {{AdNetworkType::AppLovin, "AppLovin"}, {AdNetworkType::Ironsource, "ironSource"}};

TEST(RewardedVideo, AContinueVideoClosedEarlyDoesNotContinueTheRunAndOneWatchedToTheEndDoes) {
  for (const NetworkCase& n : kNetworks) {
    SCOPED_TRACE(n.name);
    GameScene scene(WindowedAds(n.network));
    ASSERT_TRUE(scene.Loaded());
    ASSERT_EQ(AdMediationController::GetInstance()->CurrentAdNetworkController()->getAdNetworkType(), n.network);
    MissTheThirdPitch(scene);

    scene.TapOn("continue button");
    ASSERT_TRUE(GameScene::ShownAd().has_value());
    ASSERT_TRUE(WatchUntilRewardIn(scene, 5));
    EXPECT_EQ(RewardIn(), 5);
    scene.TapAdClose();
    scene.Play(3.0);
    EXPECT_FALSE(GameScene::ShownAd().has_value());
    EXPECT_TRUE(scene.World().Logged("Rewarded video closed before its end. No reward"));
    EXPECT_EQ(GameScene::State(), GameState::AskForContinue) << "the run did not continue";
    EXPECT_EQ(GameScene::Game().continueLeft(), 2) << "the continue was not used";

    // The offer is still there: the next video, watched to its end, continues the run.
    ASSERT_TRUE(scene.World().RunUntil(VideoReady, 5.0));
    scene.Play(0.5);
    scene.TapOn("continue button");
    ASSERT_TRUE(GameScene::ShownAd().has_value());
    ASSERT_TRUE(WatchUntilRewardIn(scene, 0));
    scene.Play(0.5);
    EXPECT_EQ(GameScene::State(), GameState::AskForContinue) << "nothing happens before the video closes";
    scene.TapAdClose();
    ASSERT_TRUE(scene.PlayUntil(GameState::BallInFlight, 5.0)) << "the run continues";
    EXPECT_EQ(GameScene::Game().wave(), 2) << "with the missed pitch";
    EXPECT_EQ(GameScene::Game().continueLeft(), 1);
  }
}

TEST(RewardedVideo, TheCoinsVideoPaysOnlyWhenWatchedToTheEnd) {
  for (const NetworkCase& n : kNetworks) {
    SCOPED_TRACE(n.name);
    GameScene scene(WindowedAds(n.network));
    ASSERT_TRUE(scene.Loaded());
    ASSERT_TRUE(scene.World().RunUntil(VideoReady, 5.0));
    scene.TapOn("shop button", 1.0);
    ASSERT_EQ(GameScene::State(), GameState::ShopBat);
    engine::SceneObject* shop = scene.World().Find("bat shop");
    const int coins = GameScene::Game().coins;

    scene.TapOn("video", 0.5, shop);
    ASSERT_TRUE(GameScene::ShownAd().has_value());
    ASSERT_TRUE(WatchUntilRewardIn(scene, 5));
    scene.TapAdClose();
    scene.Play(3.0);
    EXPECT_FALSE(GameScene::ShownAd().has_value());
    EXPECT_EQ(GameScene::Game().coins, coins);

    ASSERT_TRUE(scene.World().RunUntil(VideoReady, 5.0));
    scene.TapOn("video", 0.5, shop);
    ASSERT_TRUE(GameScene::ShownAd().has_value());
    ASSERT_TRUE(WatchUntilRewardIn(scene, 0));
    scene.Play(0.5);
    EXPECT_EQ(GameScene::Game().coins, coins) << "paid when it closes";
    scene.TapAdClose();
    scene.Play(1.0);
    EXPECT_EQ(GameScene::Game().coins, coins + 35);
  }
}

// A session started offline: once the network is back, a video loads, so a continue is offered.
TEST(RewardedVideo, ASessionStartedOfflineGetsAVideoWhenTheNetworkComesBack) {
  GameScene::Options o;
  o.adProfile = QuickAds();
  o.adProfile->offline = true;
  o.adConfig = Only(AdNetworkType::AppLovin);
  GameScene scene(o);
  ASSERT_TRUE(scene.Loaded());
  scene.Play(20.0);
  EXPECT_FALSE(VideoReady());

  platform::AdProfile online = QuickAds();
  platform::SimAdNetworks::Get().SetProfile(online);
  engine::Application::SetReachability(engine::NetworkReachability::ReachableViaCarrier);
  EXPECT_TRUE(scene.World().RunUntil(VideoReady, 5.0));
  MissTheThirdPitch(scene);
  EXPECT_TRUE(scene.World().Find("continue button")->ActiveInHierarchy());
}

}  // namespace
