// Ten minutes of a sloppy player with banners that fill half the time, come late or never: on
// every frame the layout matches what is on screen. No element near the bottom edge lies under a
// banner strip, and the UI never sits raised over an empty strip for more than one frame.

#include "ads/ad_mediation_controller.h"
#include "ads/banner_view_controller.h"
#include "app/autoplay_bot.h"
#include "engine/engine.h"
#include "engine/net/web_request.h"
#include "engine/scene_object.h"
#include "engine/testing/world.h"
#include "engine/transform.h"
#include "platform/ad_profile.h"
#include "platform/sim_ad_networks.h"
#include "platform/sim_ad_overlay.h"
#include "scenes/game_scene.h"
#include "services/ad_mediation_profile.h"
#include "services/app_config.h"
#include "ui/widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::testing::World;

platform::AdProfile FlakyBanners() {
  std::optional<platform::AdProfile> profile = platform::AdProfile::FromJson(R"({
    "networks": {
      "AppLovin": {"banner": {"fillRate": 0.5, "loadLatencyMin": 0.1, "loadLatencyMax": 4.0, "loadHangRate": 0.1}},
      "ironSource": {"banner": {"fillRate": 0.5, "loadLatencyMin": 0.1, "loadLatencyMax": 4.0, "loadHangRate": 0.1}},
      "Inneractive": {"banner": {"fillRate": 0.5, "loadLatencyMin": 0.1, "loadLatencyMax": 4.0, "loadHangRate": 0.1}}
    }})",
                                                                             "flaky banners");
  EXPECT_TRUE(profile.has_value());
  return profile.value_or(platform::AdProfile::BuiltIn());
}

std::optional<engine::Rect> BottomBanner() {
  platform::SimAdOverlay& overlay = platform::SimAdNetworks::Get().Overlay();
  for (int n = 0; n < platform::kSimNetworkCount; n++) {
    if (overlay.Banner(static_cast<platform::SimNetwork>(n)) == platform::BannerEdge::Bottom) {
      return overlay.BannerStrip(platform::BannerEdge::Bottom);
    }
  }
  return std::nullopt;
}

// An element near the bottom edge: the object that follows the banner layout, the part drawn
// and pressed (the same object, or a button that slides away from its place and back), and the
// id of its place.
struct Element {
  const char* follower;
  const char* shown;
  const char* id;
};
constexpr Element kElements[] = {
    {"shop button place", "shop button", "BshopButton"},
    {"more games button place", "more games button", "BmoreGamesButton"},
    {"tutorial", "tutorial", "Btutorial"},
    {"free draw invitation", "go", "BfreeDrawInvitation"},
};

struct Tracked {
  engine::SceneObject* follower = nullptr;
  engine::SceneObject* shown = nullptr;
  engine::SceneObject* hidePoint = nullptr;
};

engine::SceneObject* Find(World& world, std::string_view name, const engine::SceneObject* under = nullptr) {
  engine::SceneObject* found = world.Find(name, under);
  if (found == nullptr) found = world.Find(name, world.Find("BannerViewController"));
  return found;
}

// The lowest canvas y of the widgets that show under `object`, when it is at its place; none
// when nothing shows or it has slid away (where it rests is what must clear the banner).
std::optional<float> RestingBottom(const Tracked& t) {
  if (t.shown != t.follower && glm::length(t.shown->GetTransform().LocalPosition()) > 0.5f) return std::nullopt;
  std::optional<float> bottom;
  std::vector<ui::Widget*> widgets = t.shown->GetComponentsInChildren<ui::Widget>(false);
  if (ui::Widget* own = t.shown->GetComponent<ui::Widget>()) widgets.push_back(own);
  for (const ui::Widget* w : widgets) {
    if (!w->Object().ActiveInHierarchy() || !w->Enabled() || w->Width() <= 0.0f) continue;
    for (const glm::vec3& c : w->WorldCorners()) bottom = std::min(bottom.value_or(c.y), c.y);
  }
  return bottom;
}

// What one ten-minute run saw, frame by frame.
struct Seen {
  long long frames = 0;
  long long bannerFrames = 0;
  long long raisedFrames = 0;
  long long appearances = 0;
  long long coveredFrames = 0;
  long long longestRaisedRun = 0;
  std::size_t failures = 0;
  std::size_t refreshes = 0;
  long long runs = 0;
  std::string firstFault;
};

// Ten minutes of game time with a sloppy bot who stays a while on the title and game-over
// screens, sampling the screen just before each frame is drawn. `banners` replaces the shipped
// banner networks when given.
void PlayTenMinutes(std::uint64_t seed, const std::optional<std::vector<AdNetworkProfile>>& banners, Seen& seen) {
  World::Options options;
  options.screenWidth = 540;
  options.screenHeight = 960;
  options.seed = seed;
  World world(options);
  engine::WebRequest::SetSynchronous(true);
  world.GetEngine().SetDrawing(false);
  platform::SimAdNetworks::Get().SetProfile(FlakyBanners());
  scenes::RegisterGameScenes();
  engine::SceneObject* botObject = engine::CreateObject("AutoplayBot");
  engine::KeepAcrossScenes(botObject);
  AutoplayBot* bot = botObject->AddComponent<AutoplayBot>();
  bot->skill = BotSkill::Sloppy;
  bot->visitShop = true;
  // Long stays on the title and game-over screens let banners load, fail and refresh there.
  bot->lingerOnScreens = 90.0f;
  ASSERT_TRUE(world.LoadScene("game"));
  if (banners) {
    std::optional<AppConfig> config = AppConfig::Load("appConfig/defaultConfig");
    ASSERT_TRUE(config.has_value());
    config->adMediationProfile.bannerNetworkProfiles = *banners;
    engine::SceneObject* mediation = world.Find("AdMediationController");
    ASSERT_NE(mediation, nullptr);
    mediation->GetComponent<AdMediationController>()->appConfig = config;
  }

  std::vector<Tracked> tracked;
  for (const Element& e : kElements) {
    Tracked t{Find(world, e.follower), nullptr, Find(world, std::string(e.id) + " hide")};
    ASSERT_NE(t.follower, nullptr) << e.follower;
    ASSERT_NE(t.hidePoint, nullptr) << e.id;
    t.shown = e.shown == std::string_view(e.follower) ? t.follower : Find(world, e.shown, t.follower);
    ASSERT_NE(t.shown, nullptr) << e.shown;
    tracked.push_back(t);
  }

  long long raisedRun = 0;
  bool bannerBefore = false;
  const engine::EventToken sample = world.GetEngine().OnBeforeRender().Add([&] {
    seen.frames++;
    const std::optional<engine::Rect> strip = BottomBanner();
    if (strip && !bannerBefore) seen.appearances++;
    bannerBefore = strip.has_value();
    seen.bannerFrames += strip ? 1 : 0;
    bool raised = false;
    for (std::size_t i = 0; i < tracked.size(); i++) {
      const Tracked& t = tracked[i];
      raised =
          raised || std::abs(t.follower->GetTransform().Position().y - t.hidePoint->GetTransform().Position().y) > 0.5f;
      const std::optional<float> bottom = RestingBottom(t);
      if (strip && bottom && *bottom < strip->max.y) {
        seen.coveredFrames++;
        if (seen.firstFault.empty()) {
          seen.firstFault =
              std::string(kElements[i].shown) + " under the banner at frame " + std::to_string(seen.frames);
        }
      }
    }
    seen.raisedFrames += raised ? 1 : 0;
    raisedRun = raised && !strip ? raisedRun + 1 : 0;
    seen.longestRaisedRun = std::max(seen.longestRaisedRun, raisedRun);
  });

  world.RunFor(600.0);
  world.GetEngine().OnBeforeRender().Remove(sample);
  engine::WebRequest::SetSynchronous(false);
  seen.failures = world.Logs().Count("- AMC - onBannerFailed");
  seen.refreshes = world.Logs().Count("- AMC - Start refreshing the BannerAd");
  seen.runs = bot->Taps().title;
}

TEST(BannerLayout, TenMinutesOfASloppyPlayerWithFlakyBannersNeverLeaveTheLayoutWrong) {
  const auto entry = [](AdNetworkType network) { return AdNetworkProfile{PlatformType::GooglePlay, network, 1}; };
  const struct {
    const char* name;
    std::uint64_t seed;
    std::optional<std::vector<AdNetworkProfile>> banners;
  } cases[] = {
      {"shipped banner networks", 7, std::nullopt},
      // ironSource shows the banner it has again without a word; AppLovin loads a new one.
      {"AppLovin and ironSource in turn", 8,
       std::vector{entry(AdNetworkType::AppLovin), entry(AdNetworkType::Ironsource)}},
      {"ironSource only", 9, std::vector{entry(AdNetworkType::Ironsource)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Seen seen;
    PlayTenMinutes(c.seed, c.banners, seen);
    EXPECT_EQ(seen.coveredFrames, 0) << seen.firstFault;
    EXPECT_LE(seen.longestRaisedRun, 1) << "frames in a row with the UI raised and no banner";
    // The run went through what it is for: banners coming and going, failures and refreshes.
    EXPECT_GE(seen.frames, 36000);
    EXPECT_GE(seen.appearances, 5);
    EXPECT_GE(seen.raisedFrames, 60 * 60);
    EXPECT_GE(seen.failures, 2u);
    EXPECT_GE(seen.refreshes, 2u);
    EXPECT_GE(seen.runs, 4);
    std::printf(
        "banner layout, %s: %lld frames, %lld with a banner (%lld appearances), %lld raised; %zu failed, %zu "
        "refreshes, %lld runs\n",
        c.name, seen.frames, seen.bannerFrames, seen.appearances, seen.raisedFrames, seen.failures, seen.refreshes,
        seen.runs);
  }
}

}  // namespace
