// The simulated in-house ads plug-in, called over the engine's bridge as the game calls it, with
// its reports caught by an object of the receiver's name.

#include "platform/sim_in_house_ads.h"

#include "engine/android_bridge.h"
#include "engine/component.h"
#include "engine/scene_object.h"
#include "engine/testing/temp_folder.h"
#include "engine/testing/world.h"
#include "platform/in_house_profile.h"
#include "platform/message_receiver.h"
#include "platform/sim_ad_networks.h"
#include "platform/sim_ad_overlay.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <variant>
#include <vector>

namespace {

using engine::android::Args;
using engine::android::Bridge;
using engine::android::ClassRef;
using platform::InHouseProfile;
using platform::SimInHouseAds;
using Strings = std::vector<std::string>;

// Serves both as the key that starts the plug-in and as the text that must not appear in the log.
constexpr const char* kKey = "test-inhouse-key-5150";

class Reports : public engine::Component, public platform::MessageReceiver {
 public:
  Strings got;
  // Takes LogEvent alone. Other methods are turned down with false and leave no entry in the list.
  bool ReceiveMessage(std::string_view method, std::string_view argument) override {
    if (method != "LogEvent") return false;
    got.emplace_back(argument);
    return true;
  }
};

// Builds the text that ActiveVessa accepts: twelve values, each followed by a semicolon, then two
// more semicolons. The package is the second value and the key the fifth; the plug-in later
// compares the key with the one given to InitialAds.
std::string Activation(const std::string& key, const std::string& bundle = "com.quorvel.slugger") {
  return "ad-id;" + bundle + ";1.0;Slugger;" + key + ";True;Desktop;vm;Handheld;Linux;English;127.0.0.1;;;";
}

// Fixed times from which the waits below follow: 0.5 s to start, 0.2 s until an ad shows, then 3 s
// of video or 2 s of interstitial. The failure rates are left as built in.
InHouseProfile Steady() {
  InHouseProfile p = InHouseProfile::BuiltIn();
  p.initLatency = 0.5;
  p.showLatency = 0.2;
  p.rewarded.showLength = 3.0;
  p.interstitial.showLength = 2.0;
  // The second entry has the package that Activation sends by default, so the list contains the
  // game itself and the plug-in has to skip it.
  p.apps = {{"Dunk Star", "com.quorvel.dunkstar", {1, 0, 0, 1}},
            {"Slugger", "com.quorvel.slugger", {0, 0, 1, 1}},
            {"Goal Rush", "com.quorvel.goalrush", {0, 1, 0, 1}}};
  return p;
}

struct SimInHouseAdsTest : ::testing::Test {
  engine::testing::World world;
  Reports* reports = nullptr;
  ClassRef plugin;

  SimInHouseAdsTest() {
    Bridge::Reset();
    SimInHouseAds::Get().SetProfile(Steady());
    // The plug-in sends its reports to an object of this name, so it is created, and one frame
    // run, before any call is made.
    reports = engine::CreateObject(SimInHouseAds::kReceiverObject)->AddComponent<Reports>();
    world.Step();
    auto found = ClassRef::Find(SimInHouseAds::kPluginClass);
    // The ASSERT macros of GoogleTest return from the function and cannot be used in a
    // constructor. A failed look-up is therefore recorded here, and the test below keeps the value
    // from being taken.
    EXPECT_TRUE(found.Ok()) << found.ErrorText();
    if (found) plugin = std::move(found).Value();
  }

  void Call(const char* method, const Args& args = {}) {
    const auto result = plugin.CallStatic<void>(method, args);
    EXPECT_TRUE(result.Ok()) << method << ": " << result.ErrorText();
  }
  // Follows the order the plug-in needs: the activation leaves the key, then InitialAds has to
  // bring the same one. The second of waiting covers the 0.5 s start. A failed ASSERT leaves only
  // this method, not the calling test.
  void Start(const std::string& key = kKey) {
    ASSERT_EQ(plugin.CallStatic<int>("ActiveVessa", {Activation(key)}).Value(), 1);
    Call("SetAdsId", {std::string("ad-id")});
    Call("InitialAds", {std::string(key)});
    world.RunFor(1.0);
  }
};

TEST_F(SimInHouseAdsTest, StartsWithTheActivationsKeyAndReportsBothKindsReady) {
  Start();
  // One report per full-screen kind, the interstitial first. Banners have no report of their own
  // at the start.
  EXPECT_EQ(reports->got, (Strings{"fullads_init", "videoads_init"}));
  EXPECT_TRUE(SimInHouseAds::Get().Started());
  EXPECT_EQ(SimInHouseAds::Get().AdsId(), "ad-id");
}

TEST_F(SimInHouseAdsTest, RefusesToStartWithoutAMatchingKeyAndNeverLogsAKey) {
  struct Case {
    const char* name;
    bool activate;
    std::string key;
  };
  // The case without an activation has to stay first, because the later ones activate the plug-in
  // with the right key and nothing here takes that back.
  const Case cases[] = {
      {"no activation", false, kKey},
      {"empty key", true, ""},
      {"another key", true, "not-the-key-0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reports->got.clear();
    world.ClearLogs();
    if (c.activate) {
      ASSERT_EQ(plugin.CallStatic<int>("ActiveVessa", {Activation(kKey)}).Value(), 1);
    }
    Call("InitialAds", {c.key});
    world.RunFor(1.0);
    EXPECT_EQ(reports->got, Strings{"Cpro_init_fail"});
    EXPECT_FALSE(SimInHouseAds::Get().Started());
    EXPECT_EQ(world.Logs().CountContaining("not started"), 1u);
    // The right key is searched for in each case, since the plug-in knows it from the activation
    // even when another one is passed in.
    EXPECT_EQ(world.Logs().CountContaining(kKey), 0u);
    if (!c.key.empty()) {
      EXPECT_EQ(world.Logs().CountContaining(c.key), 0u);
    }
  }
}

TEST_F(SimInHouseAdsTest, ActivationWithoutTwelveValuesIsRefused) {
  // Four ways to miss the format: no values, three values, one value too many, and the full text
  // with its last two semicolons cut off.
  for (const std::string& text : {std::string(), std::string("a;b;c;;"), Activation(kKey) + "x;",
                                  Activation(kKey).substr(0, Activation(kKey).size() - 2)}) {
    EXPECT_EQ(plugin.CallStatic<int>("ActiveVessa", {text}).Value(), 0) << text;
  }
  // Even the right key fails now, which shows that a refused activation leaves no key behind to
  // match.
  Call("InitialAds", {std::string(kKey)});
  world.RunFor(1.0);
  EXPECT_EQ(reports->got, Strings{"Cpro_init_fail"});
}

TEST_F(SimInHouseAdsTest, AVideoPlayedThroughEndsThenClosesAndShowsAnotherOfTheMakersApps) {
  Start();
  reports->got.clear();
  Call("ShowRewardAds");
  // The ad appears after 0.2 s and plays for 3 s, so at 0.5 s it is certainly on screen.
  world.RunFor(0.5);
  const auto shown = platform::SimAdNetworks::Get().ShownAd();
  ASSERT_TRUE(shown.has_value());
  ASSERT_TRUE(shown->promotion.has_value());
  // An in-house ad carries the promoted app in place of a network, so code that reads ShownAd has
  // to allow for an empty network.
  EXPECT_FALSE(shown->network.has_value());
  EXPECT_EQ(shown->kind, platform::SimAdKind::Rewarded);
  EXPECT_EQ(shown->promotion->title, "Dunk Star");
  // Brings the total to 4.5 s, past the 0.2 + 3.0 = 3.2 s at which the video ends and closes
  // itself.
  world.RunFor(4.0);
  EXPECT_EQ(reports->got, (Strings{"videoads_show", "videoads_end", "videoads_close"}));

  // The next show skips the game's own package.
  reports->got.clear();
  Call("ShowIntertitialAds");
  world.RunFor(0.5);
  ASSERT_TRUE(platform::SimAdNetworks::Get().ShownAd().has_value());
  // Both kinds share one turn through the list: the video took the first app, the second is the
  // game's own, so the third is next.
  EXPECT_EQ(platform::SimAdNetworks::Get().ShownAd()->promotion->title, "Goal Rush");
  world.RunFor(3.0);
  EXPECT_EQ(reports->got, (Strings{"fullads_show", "fullads_end", "fullads_close"}));
}

TEST_F(SimInHouseAdsTest, AVideoClosedEarlyClosesWithoutAnEnd) {
  // In windowed mode the ad waits to be closed, and the test decides when that happens.
  platform::SimAdNetworks::Get().SetWindowed(true);
  Start();
  reports->got.clear();
  Call("ShowRewardAds");
  // About 0.8 s into the 3 s video, so the close counts as early and "videoads_end" must be
  // missing.
  world.RunFor(1.0);
  ASSERT_TRUE(platform::SimAdNetworks::Get().CloseShownAd());
  world.RunFor(0.5);
  EXPECT_EQ(reports->got, (Strings{"videoads_show", "videoads_close"}));
  // The networks object is shared with the tests that follow, so the mode is put back.
  platform::SimAdNetworks::Get().SetWindowed(false);
}

TEST_F(SimInHouseAdsTest, FailuresReportTheKindsErrorWithTheProfilesDetails) {
  InHouseProfile p = Steady();
  p.rewarded.failRate = 1.0;
  p.errorText = "no promotion to show (code 204)";
  SimInHouseAds::Get().SetProfile(p);
  Call("ShowRewardAds");  // before the start
  world.RunFor(0.5);
  // The profile makes every rewarded show fail, but the missing start is checked first and gives
  // its own text instead of the profile's.
  EXPECT_EQ(reports->got, Strings{"videoads_error: the plug-in is not started"});
  Start();
  reports->got.clear();
  Call("ShowRewardAds");
  world.RunFor(1.0);
  EXPECT_EQ(reports->got, Strings{"videoads_error: no promotion to show (code 204)"});
  EXPECT_FALSE(platform::SimAdNetworks::Get().ShownAd().has_value());

  // Nothing but the game itself to promote.
  p.rewarded.failRate = 0.0;
  p.apps = {{"Slugger", "com.quorvel.slugger", {0, 0, 1, 1}}};
  // Replacing the profile does not undo the start: the next show uses the new list straight away
  // and finds only the game's own package in it.
  SimInHouseAds::Get().SetProfile(p);
  reports->got.clear();
  Call("ShowIntertitialAds");
  world.RunFor(1.0);
  EXPECT_EQ(reports->got, Strings{"fullads_error: no app to promote"});
}

TEST_F(SimInHouseAdsTest, ABannerShowsTheAppInItsColourAndATapReportsAClick) {
  Start();
  reports->got.clear();
  Call("ShowBannerAds");
  world.RunFor(0.5);
  platform::SimAdOverlay& overlay = platform::SimAdNetworks::Get().Overlay();
  ASSERT_TRUE(overlay.PromotionBanner().has_value());
  EXPECT_EQ(overlay.PromotionBanner()->title, "Dunk Star");
  EXPECT_EQ(overlay.PromotionBanner()->colour, (engine::Color{1, 0, 0, 1}));
  // The middle of the strip lies inside the banner whatever the screen size, so the tap does not
  // depend on a layout.
  const engine::Rect strip = overlay.BannerStrip(platform::BannerEdge::Bottom);
  EXPECT_TRUE(overlay.Tap((strip.min + strip.max) * 0.5f, 0.0));
  world.RunFor(0.2);
  EXPECT_EQ(reports->got, (Strings{"bannerads_show", "bannerads_click"}));
}

// ---- The profile ----

TEST(InHouseProfile, TheShippedProfileIsValidAndPromotesSeveralApps) {
  engine::testing::World world;
  const InHouseProfile p = InHouseProfile::LoadDefault();
  EXPECT_EQ(world.Logs().CountLevel(engine::LogLevel::Error), 0u);
  // At least two, so that one is left to promote even when the game's own package is in the list.
  EXPECT_GE(p.apps.size(), 2u);
  EXPECT_GT(p.rewarded.showLength, 0.0);
}

TEST(InHouseProfile, ReadsEveryKey) {
  const auto parsed = InHouseProfile::Parse(R"({"initLatency": 2, "initFailRate": 0.25, "showLatency": 0,
      "interstitial": {"showLength": 4, "failRate": 0.5}, "rewarded": {"showLength": 30},
      "banner": {"failRate": 1}, "errorText": "server said no",
      "apps": [{"name": "Ace Serve", "package": "com.quorvel.aceserve", "colour": "#3a6FD8"}]})",
                                            "t");
  // The text after the check is built only when the check fails, and then the result does hold the
  // error string, so reading it there does not throw.
  ASSERT_TRUE(std::holds_alternative<InHouseProfile>(parsed)) << std::get<std::string>(parsed);
  const InHouseProfile& p = std::get<InHouseProfile>(parsed);
  EXPECT_EQ(p.initLatency, 2.0);
  EXPECT_EQ(p.initFailRate, 0.25);
  // A latency of 0 is allowed, unlike a show length, which has to be at least 0.1.
  EXPECT_EQ(p.showLatency, 0.0);
  EXPECT_EQ(p.interstitial.showLength, 4.0);
  EXPECT_EQ(p.interstitial.failRate, 0.5);
  EXPECT_EQ(p.rewarded.showLength, 30.0);
  // The JSON gives rewarded only a showLength, so its failRate stays at the built-in 0.
  EXPECT_EQ(p.rewarded.failRate, 0.0);
  EXPECT_EQ(p.banner.failRate, 1.0);
  EXPECT_EQ(p.errorText, "server said no");
  ASSERT_EQ(p.apps.size(), 1u);
  EXPECT_EQ(p.apps[0].packageName, "com.quorvel.aceserve");
  // Two hex digits per channel: 3a is 58, and 58 / 255 is about 0.227. The blue d8 is 216, about
  // 0.847. Capital and small letters may be mixed.
  EXPECT_FLOAT_EQ(p.apps[0].colour.r, 0x3a / 255.0f);
  EXPECT_FLOAT_EQ(p.apps[0].colour.b, 0xd8 / 255.0f);
}

TEST(InHouseProfile, RefusesABadProfileNamingTheKey) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Each error names the full path to the key, with apps counted from 0. For a package listed
  // twice the later entry is blamed, hence apps[1].
  const Case cases[] = {
      {"", "not a JSON object"},
      {"[1]", "not a JSON object"},
      {R"({"initLatency": -1})", "initLatency must be from 0 to 3600"},
      {R"({"initLatency": "1"})", "initLatency must be a number"},
      {R"({"initFailRate": 1.5})", "initFailRate must be from 0 to 1"},
      {R"({"rewarded": {"showLength": 0}})", "rewarded.showLength must be from 0.1 to 3600"},
      {R"({"rewarded": {"loud": true}})", "unknown key \"rewarded.loud\""},
      {R"({"banner": {"showLength": 3}})", "unknown key \"banner.showLength\""},
      {R"({"interstitial": 3})", "interstitial must be an object"},
      {R"({"errorText": ""})", "errorText must have 1 to 200 characters"},
      {R"({"apps": {}})", "apps must be an array"},
      {R"({"apps": [{"package": "com.a.b", "colour": "#000000"}]})", "apps[0] has no name"},
      {R"({"apps": [{"name": "A", "colour": "#000000"}]})", "apps[0] has no package"},
      {R"({"apps": [{"name": "A", "package": "com.a.b"}]})", "apps[0] has no colour"},
      {R"({"apps": [{"name": "A", "package": "../etc", "colour": "#000000"}]})", "apps[0].package must be"},
      {R"({"apps": [{"name": "A", "package": "com.a.b", "colour": "red"}]})", "apps[0].colour must be"},
      {R"({"apps": [{"name": "A", "package": "com.a.b", "colour": "#00000g"}]})", "apps[0].colour must be"},
      {R"({"apps": [{"name": "A", "package": "com.a.b", "colour": "#000000"},
                    {"name": "B", "package": "com.a.b", "colour": "#000000"}]})",
       "apps[1].package \"com.a.b\" is listed twice"},
      {R"({"apps": [{"name": "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "package": "com.a.b", "colour": "#000000"}]})",
       "apps[0].name must have 1 to 40 characters"},
      {R"({"speed": 1})", "unknown key \"speed\""},
  };
  for (const Case& c : cases) {
    const auto parsed = InHouseProfile::Parse(c.text, "inhouse.json");
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.text;
    const std::string& error = std::get<std::string>(parsed);
    // The second argument of Parse is only a label for messages, so the error can name a file
    // although none was read.
    EXPECT_NE(error.find("In-house ads profile inhouse.json: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
  }
}

TEST(InHouseProfile, ABadFileIsRefusedAndThePluginKeepsItsProfile) {
  engine::testing::World world;
  Bridge::Reset();
  engine::testing::TempFolder folder;
  const auto file = folder.Path() / "inhouse.json";
  // Valid JSON whose value, 7200, is above the limit of 3600. The unnamed stream closes at the end
  // of the statement, so the text is on disk before it is loaded.
  std::ofstream(file) << R"({"showLatency": 7200})";
  SimInHouseAds& plugin = SimInHouseAds::Get();
  plugin.SetProfile(Steady());
  EXPECT_FALSE(plugin.LoadProfileFile(file));
  // Still the 0.2 set by Steady: a refused file changes nothing in the profile in use.
  EXPECT_EQ(plugin.Profile().showLatency, 0.2);
  EXPECT_EQ(world.Logs().CountContaining("showLatency must be from 0 to 3600"), 1u);
  EXPECT_FALSE(plugin.LoadProfileFile(folder.Path() / "missing.json"));
  std::ofstream(file, std::ios::trunc) << R"({"showLatency": 1.5})";
  EXPECT_TRUE(plugin.LoadProfileFile(file));
  // The same path works once its content is valid, so the two earlier refusals do not stop a later
  // load.
  EXPECT_EQ(plugin.Profile().showLatency, 1.5);
}

}  // namespace
