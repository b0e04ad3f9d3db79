#include "ads/ad_mediation_controller.h"
#include "ads/ads_system_controller.h"
#include "game_scene_rig.h"

#include <gtest/gtest.h>

namespace {

using gametest::GameScene;

// The game scene holds one facade that listens to the mediation while the game talks to the
// mediation itself: the game's preloads mark the facade's cache, and the game's loads keep the
// auto-retry they asked for (the facade, started first, turned it off before them).
TEST(AdsFacadeInGame, TheSceneHoldsOneFacadeThatFollowsTheGamesOwnLoads) {
  GameScene::Options options;
  options.adProfile = GameScene::AdsThatAlwaysFill();
  GameScene scene(options);
  ASSERT_TRUE(scene.Loaded());
  scene.Play(0.1);
  AdsSystemController* facade = AdsSystemController::GetInstance();
  ASSERT_NE(facade, nullptr);
  EXPECT_EQ(facade->Name(), "AdsSystemController");
  EXPECT_EQ(scene.World().GetEngine().FindAll<AdsSystemController>(true).size(), 1u);
  EXPECT_FALSE(scene.World().Logged("Duplicated AdsSystemController"));
  const AdMediationController* amc = AdMediationController::GetInstance();
  ASSERT_NE(amc, nullptr);
  EXPECT_TRUE(amc->State(ADType::Interstitial).enableAutoRetryLoad);
  EXPECT_TRUE(amc->State(ADType::IncentivizedAd).enableAutoRetryLoad);
  ASSERT_TRUE(
      scene.World().RunUntil([&] { return facade->haveAdsIncentivized() && facade->haveAdsInterstitial(); }, 10.0));
  EXPECT_FALSE(facade->IsCachingInterstitial());
  EXPECT_FALSE(facade->IsCachingIncentivized());
}

}  // namespace
