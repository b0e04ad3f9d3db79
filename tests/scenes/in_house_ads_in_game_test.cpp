// The maker's own ads in the real game scene: the helper activates the simulated plug-in as the
// game starts, and a rewarded promotion closed by a tap on its close button completes once.

#include "engine/android_bridge.h"
#include "engine/draw_list.h"
#include "engine/sdl/offscreen_renderer.h"
#include "engine/settings.h"
#include "game_scene_rig.h"
#include "platform/in_house_profile.h"
#include "platform/sim_in_house_ads.h"
#include "services/in_house_cross_promotion_helper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using gametest::GameScene;
using Quorvel::CrossPromotion::InHouseCrossPromotionHelper;

// Reduces the bridge's call record to the static calls on the plug-in's class, in the order they
// were made, so that a test can compare sequence and number at once. It only reads the record and
// does not empty it, so a test that wants its own calls alone clears the record first.
std::vector<std::string> PluginMethods() {
  std::vector<std::string> methods;
  for (const auto& r : engine::android::Bridge::Calls()) {
    if (r.kind == engine::android::CallRecord::Kind::CallStatic && r.className == platform::SimInHouseAds::kPluginClass)
      methods.push_back(r.member);
  }
  return methods;
}

TEST(InHouseAdsInGame, TheGameActivatesThePluginAndARewardedPromotionCompletesOnceWithTrue) {
  // Cleared before the scene is built, because the constructor of GameScene already loads the
  // scene and runs a frame, and calls made then belong to the expected sequence.
  engine::android::Bridge::ClearCalls();
  GameScene::Options options;
  // The checks between the end of the video and the tap on the close button need the promotion
  // still on screen, which this setting provides.
  options.adsWindowed = true;
  GameScene scene(options);
  ASSERT_TRUE(scene.Loaded());
  platform::SimInHouseAds& plugin = platform::SimInHouseAds::Get();
  platform::InHouseProfile profile = plugin.Profile();
  // A failure by chance would leave nothing to show. The profile is read, changed in one field and
  // put back whole, so its other values stay, and the copy also gives the show length for the wait
  // below.
  profile.rewarded.failRate = 0.0;
  plugin.SetProfile(profile);

  ASSERT_TRUE(scene.World().RunUntil([&] { return plugin.Started(); }, 5.0)) << "activated as the game starts";
  // Comparing the whole list catches a missing, a repeated and a reordered call alike.
  EXPECT_EQ(PluginMethods(), (std::vector<std::string>{"ActiveVessa", "SetAdsId", "InitialAds"}));
  InHouseCrossPromotionHelper* helper = InHouseCrossPromotionHelper::Instance();
  ASSERT_EQ(helper->Object().Name(), InHouseCrossPromotionHelper::kObjectName) << "the scene's own helper";
  EXPECT_TRUE(helper->IsAdsProviderInitialized(InHouseCrossPromotionHelper::kProviderName));
  scene.Play(1.0);
  ASSERT_EQ(GameScene::State(), GameState::TitleScreen);

  std::vector<bool> completions;
  // Each completion is appended rather than kept in a flag, so a second call would show as a
  // second element and a failed one as false.
  helper->ShowRewardVideoAds([&completions](bool ok) { completions.push_back(ok); });
  ASSERT_TRUE(scene.World().RunUntil([] { return GameScene::ShownAd().has_value(); }, 2.0));
  ASSERT_TRUE(GameScene::ShownAd()->promotion.has_value()) << "a promotion of one of the maker's apps";
  EXPECT_NE(GameScene::ShownAd()->promotion->detail, "com.quorvel.slugger") << "never the game itself";
  // Drawn over the game, as a player sees it, with its close button.
  engine::DrawList::Frame().Clear();
  // The draw list was emptied just before this step, so the texts gathered below are not mixed
  // with those of earlier frames.
  scene.World().Step();
  const engine::DrawList& frame = engine::DrawList::Frame();
  std::vector<std::string> texts;
  // The commands are walked in the list's order, so a text's position in `texts` tells what it is
  // drawn over: a later one lies on top of an earlier one.
  for (const auto& c : frame.Order()) {
    if (c.kind == engine::DrawList::Command::Kind::Text) texts.push_back(frame.Text(c.index).text);
  }
  const std::string title = GameScene::ShownAd()->promotion->title;
  const auto drawn = std::find(texts.begin(), texts.end(), title);
  ASSERT_NE(drawn, texts.end()) << "the promoted app's name is drawn";
  // This also proves that the title's own text was drawn: were it missing, the search would end at
  // texts.size(), which no found position exceeds. With 8 texts and the name at 5, a prompt at 2
  // passes, while a missing one gives 5 > 8 and fails.
  EXPECT_GT(drawn - texts.begin(), std::find(texts.begin(), texts.end(), "tap to start") - texts.begin())
      << "over the title screen";
  EXPECT_EQ(texts.back(), "X") << "the close button on top";
  const std::filesystem::path png = std::filesystem::path(::testing::TempDir()) / "slugger-inhouse-promotion.png";
  // Half of the 1080 by 1920 screen in each direction, so the picture keeps its proportions.
  ASSERT_TRUE(engine::sdl::RenderToPng(frame, 540, 960, png));
  EXPECT_GT(std::filesystem::file_size(png), 1000u);
  engine::DrawList::Frame().Clear();
  // Waits for the length set in the profile, with a second to spare.
  ASSERT_TRUE(
      scene.World().RunUntil([] { return GameScene::ShownAd()->watchedToEnd; }, profile.rewarded.showLength + 1.0));
  scene.Play(0.5);
  EXPECT_EQ(completions, std::vector<bool>{true}) << "the end completes the video";
  ASSERT_TRUE(GameScene::ShownAd().has_value()) << "and the promotion waits for its close button";
  scene.TapAdClose();
  scene.Play(1.0);
  EXPECT_FALSE(GameScene::ShownAd().has_value());
  // The extra two seconds give a late second completion time to arrive before the list is compared
  // again.
  scene.Play(2.0);
  EXPECT_EQ(completions, std::vector<bool>{true}) << "the close after the end completes nothing more";
  EXPECT_EQ(GameScene::State(), GameState::TitleScreen) << "the game went on under it";

  // The key the game was built with reached the plug-in and no line of the log.
  const std::optional<std::string> key = engine::Settings::Get(InHouseCrossPromotionHelper::kAndroidKeySetting);
  // The search below needs a real key: an empty string is found at position 0 of any line, so
  // every line of the log would fail.
  ASSERT_TRUE(key && !key->empty());
  EXPECT_EQ(helper->androidSecretKey, *key);
  for (const auto& line : scene.World().Logs().Entries())
    EXPECT_EQ(line.text.find(*key), std::string::npos) << line.text;
  EXPECT_EQ(scene.World().Logs().CountContaining("[CrossPromotion: ] params 2 "), 1u);
  EXPECT_EQ(scene.World().Logs().CountContaining("[CrossPromotion: ] active vessa  "), 1u);
}

// Loads the scene twice in one world. The call record is cleared only before the first load and so
// covers both: three calls in total mean that the second load activated nothing.
TEST(InHouseAdsInGame, LoadingTheGameAgainKeepsTheOneHelperActivatedOnce) {
  engine::android::Bridge::ClearCalls();
  GameScene scene;
  ASSERT_TRUE(scene.Loaded());
  // The first activation has to be complete before the reload, so that any further call can be put
  // down to the second load.
  ASSERT_TRUE(scene.World().RunUntil([] { return platform::SimInHouseAds::Get().Started(); }, 5.0));
  ASSERT_TRUE(scene.World().LoadScene("game"));
  scene.Play(3.0);
  EXPECT_EQ(scene.World().GetEngine().FindAll<InHouseCrossPromotionHelper>(true).size(), 1u);
  EXPECT_EQ(PluginMethods(), (std::vector<std::string>{"ActiveVessa", "SetAdsId", "InitialAds"}));
  EXPECT_EQ(scene.World().Logs().CountContaining("SendMessage"), 0u) << "every report found its helper";
}

}  // namespace
