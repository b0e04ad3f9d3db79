/*
 * Drives the simulated ad SDKs the way a game would and checks which answers come back and in what
 * order. The SDK tests give the shared SimAdNetworks object a profile, may script single outcomes,
 * make an SDK call and then advance the World's clock, because answers arrive in later frames and
 * not inside the call. AppLovin and Inneractive answer by messages to a scene object looked up by
 * name, so that object has to exist before the answer is due. ironSource answers through event
 * handlers, which have to be added before the events fire. The remaining tests cover reading
 * profiles, random draws, handing answers to another thread and what the overlay draws.
 */
#include "engine/application.h"
#include "engine/component.h"
#include "engine/draw_list.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/testing/world.h"
#include "platform/ad_profile.h"
#include "platform/message_receiver.h"
#include "platform/sim_ad_networks.h"
#include "platform/sim_applovin.h"
#include "platform/sim_inneractive.h"
#include "platform/sim_ironsource.h"
#include "prompt_ad_profile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace {

using engine::testing::World;
using platform::AdProfile;
using platform::SimAdKind;
using platform::SimAdNetworks;
using platform::SimAppLovin;
using platform::SimIronSource;
using platform::SimLoadOutcome;
using platform::SimNetwork;
using platform::SimShowOutcome;

// Stands in for the game's receivers: keeps every message it is sent, as "method:argument".
class Recorder : public engine::Component, public platform::MessageReceiver {
 public:
  // Accepts every method, so a message that a test does not expect also lands in the list and
  // breaks the exact comparison instead of passing unseen.
  bool ReceiveMessage(std::string_view method, std::string_view argument) override {
    got.push_back(std::string(method) + ":" + std::string(argument));
    return true;
  }
  // Kept in order of arrival. Tests clear it between phases, so that each comparison covers one
  // phase only.
  std::vector<std::string> got;
};

// The waits in these tests are tuned to this profile: a load has answered after 0.3 s and a
// full-screen ad plays for 2 s. Changing those values means going through the RunFor calls again.
AdProfile Prompt() { return platform::testing::PromptAdProfile(); }

// Members are built in the order they are declared: the World first, then the reference to the
// shared networks object. The constructor body runs last, so the profile is set when the test's
// World already exists.
struct SimAdsTest : ::testing::Test {
  World world;
  SimAdNetworks& sim = SimAdNetworks::Get();
  // The networks object is shared by all tests in the process, so the profile is set anew for each
  // one and a test does not inherit the rates an earlier one chose.
  SimAdsTest() { sim.SetProfile(Prompt()); }

  // The component belongs to the scene object, so the reference is good only while that object
  // lives. The name has to match the one the simulated SDK sends to, since messages are delivered
  // by object name.
  Recorder& Receiver(const char* name) { return *engine::CreateObject(name)->AddComponent<Recorder>(); }
  // Brings AppLovin to the state where loads are accepted and answered. The key has to be set
  // before InitializeSdk, which checks it, and the receiver has to be named before the first load
  // answers.
  Recorder& StartAppLovin() {
    Recorder& r = Receiver("AppLovinManager");
    // A key of 86 equal letters passes the check for a well-formed key, whereas the 15 characters
    // of "short-and-wrong" in a later test do not.
    SimAppLovin::SetSdkKey(std::string(86, 'k'));
    SimAppLovin::InitializeSdk();
    SimAppLovin::SetEventReceiver("AppLovinManager");
    return r;
  }
};

// AppLovin sends all its events through one method and puts the event in the argument, so tests
// list only the arguments. AppLovin({"LOADEDINTER"}) gives
// {"onAppLovinEventReceived:LOADEDINTER"}, the form in which Recorder stores it.
std::vector<std::string> AppLovin(std::initializer_list<const char*> messages) {
  std::vector<std::string> out;
  for (const char* m : messages) out.push_back(std::string("onAppLovinEventReceived:") + m);
  return out;
}

// ---- Profile -------------------------------------------------------------------------------

TEST(AdProfileTest, ReadsDefaultsThenPerNetworkValuesAndKeepsTheRestBuiltIn) {
  World world;
  // Three layers meet here. ironSource rewarded takes fillRate 0.25 from its own entry, which
  // beats the default 0.5, but showLength 8 from the defaults. An AppLovin banner has no entry of
  // its own and gets 0.5 and 8.
  auto p = AdProfile::FromJson(R"({"offline": true, "defaults": {"fillRate": 0.5, "showLength": 8},
      "networks": {"ironSource": {"rewarded": {"fillRate": 0.25, "loadHangRate": 1, "showLateRate": 0.5}}}})",
                               "test");
  ASSERT_TRUE(p.has_value());
  EXPECT_TRUE(p->offline);
  EXPECT_FLOAT_EQ(p->Of(SimNetwork::AppLovin, SimAdKind::Banner).fillRate, 0.5f);
  EXPECT_FLOAT_EQ(p->Of(SimNetwork::AppLovin, SimAdKind::Banner).showLength, 8.0f);
  EXPECT_FLOAT_EQ(p->Of(SimNetwork::IronSource, SimAdKind::Rewarded).fillRate, 0.25f);
  EXPECT_FLOAT_EQ(p->Of(SimNetwork::IronSource, SimAdKind::Rewarded).showLength, 8.0f);
  EXPECT_FLOAT_EQ(p->Of(SimNetwork::IronSource, SimAdKind::Rewarded).loadHangRate, 1.0f);
  EXPECT_FLOAT_EQ(p->Of(SimNetwork::IronSource, SimAdKind::Rewarded).showLateRate, 0.5f);
  // The JSON sets showLateRate for ironSource rewarded alone, so it must not leak into AppLovin.
  // This value and the loadLatencyMax below come from neither the defaults nor a network entry and
  // keep what is built in.
  EXPECT_FLOAT_EQ(p->Of(SimNetwork::AppLovin, SimAdKind::Rewarded).showLateRate, 0.0f);
  EXPECT_FLOAT_EQ(p->Of(SimNetwork::Inneractive, SimAdKind::Banner).loadLatencyMax, 1.5f);
}

TEST(AdProfileTest, RefusesBadProfilesNamingTheKey) {
  World world;
  // The blame text only has to occur somewhere in the logged error. In the cases about rates that
  // add up, each value lies within 0 to 1 and only the sum is refused: 0.7 + 0.7 = 1.4 and 0.5 +
  // 0.6 = 1.1.
  const struct {
    const char* json;
    const char* blame;
  } cases[] = {
      {"[1, 2]", "not a JSON object"},
      {"{ nope", "not a JSON object: not valid JSON at line 1, column 4: syntax error"},
      {R"({"ofline": true})", "unknown key \"ofline\""},
      {R"({"offline": "yes"})", "offline must be true or false"},
      {R"({"networks": {"Vungle": {}}})", "unknown network \"Vungle\""},
      {R"({"networks": {"AppLovin": {"video": {}}}})", "networks.AppLovin.video"},
      {R"({"networks": {"AppLovin": {"banner": {"fillRate": 1.5}}}})",
       "networks.AppLovin.banner.fillRate must be from 0 to 1"},
      {R"({"defaults": {"showLength": "long"}})", "defaults.showLength must be a number"},
      {R"({"defaults": {"loadLatencyMin": 3, "loadLatencyMax": 1}})", "loadLatencyMin is above its loadLatencyMax"},
      {R"({"defaults": {"showFailRate": 0.7, "showHangRate": 0.7}})", "add up beyond 1"},
      {R"({"defaults": {"showFailRate": 0.5, "showLateRate": 0.6}})", "showHangRate and showLateRate add up beyond 1"},
      {R"({"defaults": {"showLateRate": -0.1}})", "defaults.showLateRate must be from 0 to 1"},
  };
  for (const auto& c : cases) {
    // Without this the counts below would include the errors of earlier cases. Exactly one line is
    // expected per bad profile.
    world.ClearLogs();
    EXPECT_FALSE(AdProfile::FromJson(c.json, "my.json").has_value()) << c.json;
    EXPECT_EQ(world.Logs().CountContaining("Ads profile my.json: "), 1u) << c.json;
    EXPECT_EQ(world.Logs().CountContaining(c.blame), 1u) << c.json;
  }
}

TEST(AdProfileTest, FilesLoadOrFailCleanlyAndTheShippedProfileIsValid) {
  World world;
  EXPECT_FALSE(AdProfile::LoadFile(world.DataPath() / "missing.json").has_value());
  EXPECT_TRUE(world.Logged("Ads profile " + (world.DataPath() / "missing.json").string() + ": cannot be read"));
  // A profile that is no file used to be read for ever (/dev/zero) or to block start-up (a FIFO).
  EXPECT_FALSE(AdProfile::LoadFile("/dev/zero").has_value());
  // The refusal rests on the kind of file, not on its content, so an endless device is turned away
  // before it is read.
  EXPECT_TRUE(world.Logged("Ads profile /dev/zero: cannot be read: '/dev/zero' is not a regular file"));
  const auto file = world.DataPath() / "offline.json";
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before LoadProfileFile opens it. Keeping the stream in a variable would leave the text
  // possibly unwritten.
  std::ofstream(file) << R"({"offline": true})";
  SimAdNetworks& sim = SimAdNetworks::Get();
  EXPECT_TRUE(sim.LoadProfileFile(file));
  EXPECT_TRUE(sim.Offline());
  // The profile's offline flag reaches the engine too, so game code that asks Application sees the
  // same missing connection as the simulated SDKs.
  EXPECT_EQ(engine::Application::Reachability(), engine::NetworkReachability::NotReachable);
  // Opening the stream again empties the file, so it now holds only this text. It is valid JSON,
  // but 3 is neither true nor false, and the whole profile is refused.
  std::ofstream(file) << R"({"offline": 3})";
  EXPECT_FALSE(sim.LoadProfileFile(file));
  EXPECT_TRUE(sim.Profile().offline);  // the profile in use stays

  // The refused files above logged errors on purpose. They have to go before the shipped profile
  // is held to zero errors.
  world.ClearLogs();
  const AdProfile shipped = AdProfile::LoadDefault();
  EXPECT_EQ(world.Logs().CountLevel(engine::LogLevel::Error), 0u);
  // Below 1 means that rewarded loads can go without an ad under the shipped profile, so its users
  // do meet the no-fill case.
  EXPECT_LT(shipped.Of(SimNetwork::AppLovin, SimAdKind::Rewarded).fillRate, 1.0f);
}

// ---- Draws ---------------------------------------------------------------------------------

TEST(SimAdNetworksTest, DrawsRepeatFromTheSeedWithoutMovingTheGamesDraws) {
  // Each call builds its own World from the seed and destroys it on return, so the three runs
  // follow one another and share no random state. Passing null skips the game's draws, which only
  // the first run needs.
  auto outcomes = [](std::uint64_t seed, std::vector<std::uint32_t>* gameDraws) {
    World::Options options;
    options.seed = seed;
    World world(options);
    SimAdNetworks& sim = SimAdNetworks::Get();
    AdProfile p = Prompt();
    // An even chance makes both outcomes turn up among 40 draws. At a rate of 0 or 1 the lists
    // would be equal for every seed and prove nothing.
    p.Of(SimNetwork::AppLovin, SimAdKind::Interstitial).fillRate = 0.5f;
    sim.SetProfile(p);
    std::vector<int> got;
    for (int i = 0; i < 40; i++)
      got.push_back(static_cast<int>(sim.DrawLoad(SimNetwork::AppLovin, SimAdKind::Interstitial)));
    if (gameDraws != nullptr) {
      // Taken after the 40 ad draws, so any number those had used up from the game's generator
      // would shift these three.
      for (int i = 0; i < 3; i++) gameDraws->push_back(engine::Random::NextU32());
    }
    return got;
  };
  std::vector<std::uint32_t> afterDraws;
  const auto first = outcomes(7, &afterDraws);
  EXPECT_EQ(first, outcomes(7, nullptr));
  EXPECT_NE(first, outcomes(8, nullptr));
  // The values 0 and 1 are SimLoadOutcome cast to int. Both have to occur, or the comparisons
  // between seeds would be comparing constant lists.
  EXPECT_NE(std::count(first.begin(), first.end(), 0), 0);
  EXPECT_NE(std::count(first.begin(), first.end(), 1), 0);
  // A generator that has drawn nothing yet, started from the same seed 7. Its first three numbers
  // must equal the game's three, which shows that the ad draws come from a stream of their own.
  engine::Random::Generator fresh(7);
  for (std::uint32_t draw : afterDraws) EXPECT_EQ(draw, fresh.NextU32());
}

TEST_F(SimAdsTest, ScriptedOutcomesComeFirstInOrderAndRatesOfOneAlwaysWin) {
  sim.ScriptLoad(SimNetwork::IronSource, SimAdKind::Banner, SimLoadOutcome::Hang);
  sim.ScriptLoad(SimNetwork::IronSource, SimAdKind::Banner, SimLoadOutcome::NoFill);
  sim.ScriptShow(SimNetwork::IronSource, SimAdKind::Banner, SimShowOutcome::Fail);
  // Loads and shows are counted together: two loads and one show make 3.
  EXPECT_EQ(sim.ScriptedLeft(), 3u);
  EXPECT_EQ(sim.DrawLoad(SimNetwork::IronSource, SimAdKind::Banner), SimLoadOutcome::Hang);
  EXPECT_EQ(sim.DrawLoad(SimNetwork::IronSource, SimAdKind::Banner), SimLoadOutcome::NoFill);
  // Both scripted loads are used up by now, so this draw falls back on the profile, which fills.
  // The scripted show is still waiting, because loads and shows have separate queues.
  EXPECT_EQ(sim.DrawLoad(SimNetwork::IronSource, SimAdKind::Banner), SimLoadOutcome::Fill);
  EXPECT_EQ(sim.DrawShow(SimNetwork::IronSource, SimAdKind::Banner), SimShowOutcome::Fail);
  AdProfile p = Prompt();
  // Only the hang rates are changed; the fill rate keeps the value from the profile. A hang rate
  // of 1 therefore has to win over filling.
  p.Of(SimNetwork::AppLovin, SimAdKind::Rewarded).loadHangRate = 1.0f;
  p.Of(SimNetwork::AppLovin, SimAdKind::Rewarded).showHangRate = 1.0f;
  sim.SetProfile(p);
  // One draw could be Hang by luck. Fifty in a row check that a rate of 1 leaves no gap for some
  // random value to slip through.
  for (int i = 0; i < 50; i++) {
    ASSERT_EQ(sim.DrawLoad(SimNetwork::AppLovin, SimAdKind::Rewarded), SimLoadOutcome::Hang);
    ASSERT_EQ(sim.DrawShow(SimNetwork::AppLovin, SimAdKind::Rewarded), SimShowOutcome::Hang);
  }
}

// ---- AppLovin ------------------------------------------------------------------------------

TEST_F(SimAdsTest, AppLovinIgnoresEverythingUntilStartedWithAValidKey) {
  Recorder& r = Receiver("AppLovinManager");
  SimAppLovin::SetEventReceiver("AppLovinManager");
  SimAppLovin::PreloadInterstitial();
  // A call made too early is dropped with a log line and is not kept for later, so the game has to
  // ask again once the SDK runs.
  EXPECT_TRUE(world.Logged("AppLovin SDK: PreloadInterstitial ignored, the SDK is not initialised"));
  const std::string badKey = "short-and-wrong";
  SimAppLovin::SetSdkKey(badKey);
  SimAppLovin::InitializeSdk();
  EXPECT_FALSE(SimAppLovin::IsInitialized());
  EXPECT_TRUE(world.Logged("AppLovin SDK: the SDK key is missing or malformed; ads stay off"));
  // The log says that the key is malformed without quoting it, so the key's text must not turn up
  // in any line.
  EXPECT_EQ(world.Logs().CountContaining(badKey), 0u);
  // Prompt loads answer within 0.3 s, so a full second of silence shows that neither the early
  // preload nor the failed start left an answer pending.
  world.RunFor(1.0);
  EXPECT_TRUE(r.got.empty());
  EXPECT_FALSE(SimAppLovin::HasPreloadedInterstitial());
}

TEST_F(SimAdsTest, AppLovinInterstitialLoadsShowsAndClosesItselfHeadless) {
  Recorder& r = StartAppLovin();
  SimAppLovin::PreloadInterstitial();
  SimAppLovin::PreloadInterstitial();  // one load answers both
  world.Step();
  // One frame is shorter than the load latency, so the answer cannot be there yet. Game code must
  // not count on an ad right after asking for it.
  EXPECT_TRUE(r.got.empty());
  world.RunFor(0.25);
  EXPECT_EQ(r.got, AppLovin({"LOADEDINTER"}));
  EXPECT_TRUE(SimAppLovin::HasPreloadedInterstitial());
  SimAppLovin::ShowInterstitial();
  // Showing uses up the loaded ad at once, inside the call, and ShownAd is set just as early. The
  // DISPLAYEDINTER message follows only in the next frame.
  EXPECT_FALSE(SimAppLovin::HasPreloadedInterstitial());
  ASSERT_TRUE(sim.ShownAd().has_value());
  EXPECT_EQ(sim.ShownAd()->network, SimNetwork::AppLovin);
  EXPECT_EQ(sim.ShownAd()->kind, SimAdKind::Interstitial);
  world.Step();
  EXPECT_EQ(r.got, AppLovin({"LOADEDINTER", "DISPLAYEDINTER"}));
  // Slightly more than the 2 s an ad plays. Without a window nobody can press the close button, so
  // the ad closes itself and HIDDENINTER arrives.
  world.RunFor(2.1);
  EXPECT_FALSE(sim.ShownAd().has_value());
  EXPECT_EQ(r.got, AppLovin({"LOADEDINTER", "DISPLAYEDINTER", "HIDDENINTER"}));
}

TEST_F(SimAdsTest, AppLovinRewardedVideoWatchedOrClosedEarly) {
  Recorder& r = StartAppLovin();
  SimAppLovin::LoadRewarded();
  world.RunFor(0.3);
  SimAppLovin::ShowRewarded();
  world.RunFor(2.2);
  // The reward comes as two messages before the ad is hidden: the approval, then the details split
  // by bars, where "1|coins" stands for an amount of 1 and the name "coins".
  EXPECT_EQ(r.got, AppLovin({"LOADEDREWARDED", "DISPLAYEDREWARDED", "REWARDAPPROVED", "REWARDAPPROVEDINFO|1|coins",
                             "HIDDENREWARDED"}));
  r.got.clear();
  SimAppLovin::LoadRewarded();
  world.RunFor(0.3);
  SimAppLovin::ShowRewarded();
  // One second into a 2 s video, so the close below counts as early. USERCLOSEDEARLY then takes
  // the place of both reward messages, while HIDDENREWARDED still comes.
  world.RunFor(1.0);
  EXPECT_TRUE(sim.CloseShownAd());
  world.Step();
  EXPECT_EQ(r.got, AppLovin({"LOADEDREWARDED", "DISPLAYEDREWARDED", "USERCLOSEDEARLY", "HIDDENREWARDED"}));
  // The return value tells whether an ad was on screen to close, and the call above has already
  // closed it.
  EXPECT_FALSE(sim.CloseShownAd());
}

TEST_F(SimAdsTest, AppLovinFailureModes) {
  Recorder& r = StartAppLovin();
  // No fill.
  sim.ScriptLoad(SimNetwork::AppLovin, SimAdKind::Interstitial, SimLoadOutcome::NoFill);
  SimAppLovin::PreloadInterstitial();
  world.RunFor(0.3);
  EXPECT_EQ(r.got, AppLovin({"LOADINTERFAILED"}));
  // A hung load never answers, until a new request gives it up.
  r.got.clear();
  sim.ScriptLoad(SimNetwork::AppLovin, SimAdKind::Interstitial, SimLoadOutcome::Hang);
  SimAppLovin::PreloadInterstitial();
  // Far longer than a load takes, to show that the simulated SDK has no timeout that would turn a
  // hung load into a failure.
  world.RunFor(30.0);
  EXPECT_TRUE(r.got.empty());
  // The scripted Hang was spent on the first request. The new one draws again from the profile and
  // fills, and only one answer arrives for the two requests.
  SimAppLovin::PreloadInterstitial();
  world.RunFor(0.3);
  EXPECT_EQ(r.got, AppLovin({"LOADEDINTER"}));
  // A show bound to fail: the ad expires as soon as it loaded.
  r.got.clear();
  // Plays out the interstitial loaded above, so that neither a ready ad nor its messages are left
  // over for the rewarded steps.
  SimAppLovin::ShowInterstitial();
  world.RunFor(2.2);
  r.got.clear();
  sim.ScriptShow(SimNetwork::AppLovin, SimAdKind::Rewarded, SimShowOutcome::Fail);
  SimAppLovin::LoadRewarded();
  world.RunFor(0.3);
  EXPECT_EQ(r.got, AppLovin({"LOADEDREWARDED"}));
  // The game is told that the ad loaded, yet finds it not ready. The scripted Fail is spent
  // without ShowRewarded being called, which the ScriptedLeft count at the end of this test
  // confirms.
  EXPECT_FALSE(SimAppLovin::IsRewardedReady());
  // A show that never answers: accepted, and silence.
  r.got.clear();
  sim.ScriptShow(SimNetwork::AppLovin, SimAdKind::Rewarded, SimShowOutcome::Hang);
  SimAppLovin::LoadRewarded();
  world.RunFor(0.3);
  SimAppLovin::ShowRewarded();
  world.RunFor(5.0);
  // Five seconds would cover the whole 2 s video. No displayed, failed or hidden message comes, so
  // a game that waits for one needs a time limit of its own.
  EXPECT_EQ(r.got, AppLovin({"LOADEDREWARDED"}));
  EXPECT_FALSE(sim.ShownAd().has_value());
  // Offline: loads fail, and scripted outcomes wait for the connection.
  r.got.clear();
  sim.ScriptLoad(SimNetwork::AppLovin, SimAdKind::Rewarded, SimLoadOutcome::Hang);
  engine::Application::SetReachability(engine::NetworkReachability::NotReachable);
  SimAppLovin::LoadRewarded();
  world.RunFor(0.3);
  EXPECT_EQ(r.got, AppLovin({"LOADREWARDEDFAILED"}));
  // The load failed because there was no connection and drew no outcome, so the scripted Hang is
  // still queued and counts as 1.
  EXPECT_EQ(sim.ScriptedLeft(), 1u);
}

TEST_F(SimAdsTest, AppLovinBannerShowsAtItsEdgeAndHides) {
  Recorder& r = StartAppLovin();
  SimAppLovin::ShowBanner(SimAppLovin::kCentre, SimAppLovin::kTop);
  world.RunFor(0.3);
  // One call both loads and displays an AppLovin banner. ironSource differs here: it wants a
  // separate DisplayBanner.
  EXPECT_EQ(r.got, AppLovin({"LOADEDBANNER", "DISPLAYEDBANNER"}));
  EXPECT_EQ(sim.Overlay().Banner(SimNetwork::AppLovin), platform::BannerEdge::Top);
  SimAppLovin::ShowBanner(SimAppLovin::kCentre, SimAppLovin::kBottom);
  SimAppLovin::HideBanner();  // drops the load under way
  world.RunFor(0.3);
  // The second ShowBanner adds neither a loaded nor a displayed message, as its load was dropped.
  // HideBanner reports once, for the banner that was on screen.
  EXPECT_EQ(r.got, AppLovin({"LOADEDBANNER", "DISPLAYEDBANNER", "HIDDENBANNER"}));
  EXPECT_FALSE(sim.Overlay().Banner(SimNetwork::AppLovin).has_value());
}

// ---- ironSource ----------------------------------------------------------------------------

struct IronSourceLog {
  std::vector<std::string> got;
  // The handlers keep a pointer to this log and are not removed here, so the log must not be
  // copied or moved and must outlive the events. Events fired before it is built are missed, which
  // is why tests create it before they advance time.
  explicit IronSourceLog(platform::IronSourceEvents& e) {
    auto add = [this](const char* name) { return [this, name] { got.emplace_back(name); }; };
    // Joins handler name, description and code with spaces, so a load without an ad reads
    // "loadFailed Load failed: no fill 509". One string then checks the event, the text and the
    // number.
    auto error = [this](const char* name) {
      return [this, name](const platform::IronSourceError& err) {
        got.push_back(std::string(name) + " " + err.description + " " + std::to_string(err.code));
      };
    };
    e.rewardedVideoAdOpened.Add(add("opened"));
    e.rewardedVideoAdClosed.Add(add("closed"));
    // One event carries both directions. Two words are logged so that the lists show when a video
    // was used up and when the next one came.
    e.rewardedVideoAvailabilityChanged.Add([this](bool on) { got.push_back(on ? "available" : "unavailable"); });
    e.rewardedVideoAdRewarded.Add([this](const platform::IronSourcePlacement& p) {
      got.push_back("rewarded " + std::to_string(p.rewardAmount) + " " + p.rewardName);
    });
    e.rewardedVideoAdShowFailed.Add(error("rewardedShowFailed"));
    e.interstitialAdReady.Add(add("ready"));
    e.interstitialAdLoadFailed.Add(error("loadFailed"));
    e.interstitialAdShowFailed.Add(error("showFailed"));
    e.interstitialAdOpened.Add(add("interOpened"));
    e.interstitialAdClosed.Add(add("interClosed"));
    e.bannerAdLoaded.Add(add("bannerLoaded"));
    e.bannerAdLoadFailed.Add(error("bannerFailed"));
    e.bannerAdClicked.Add(add("bannerClicked"));
  }
};

TEST_F(SimAdsTest, IronSourceFetchesRewardedVideosByItselfAndAfterEachShow) {
  SimIronSource::Init("", {"rewardedvideo"});
  EXPECT_TRUE(world.Logged("ironSource SDK: no app key; ads stay off"));
  // The refused start above does not block this one. The unknown unit only costs a log line, and
  // the valid unit beside it is still switched on.
  SimIronSource::Init("key", {"rewardedvideo", "offerwall"});
  EXPECT_TRUE(world.Logged("ironSource SDK: unknown ad unit \"offerwall\""));
  IronSourceLog log(SimIronSource::Events());
  SimIronSource::LoadInterstitial();
  EXPECT_TRUE(world.Logged("ironSource SDK: LoadInterstitial ignored, its ad unit is off"));
  // No load call is made for rewarded videos: Init with that unit starts the first fetch, and half
  // a second is enough for it to arrive.
  world.RunFor(0.5);
  EXPECT_TRUE(SimIronSource::IsRewardedVideoAvailable());
  SimIronSource::ShowRewardedVideo();
  world.RunFor(2.5);
  // Showing takes the video, so "unavailable" comes even before "opened". The closing "available"
  // is the next fetch, which fits into the 2.5 s along with the 2 s video.
  EXPECT_EQ(log.got, (std::vector<std::string>{"available", "unavailable", "opened", "rewarded 1 coins", "closed",
                                               "available"}));
}

TEST_F(SimAdsTest, IronSourceReportsErrorsWithDescriptionAndCode) {
  SimIronSource::Init("key", {"rewardedvideo", "interstitial", "banner"});
  IronSourceLog log(SimIronSource::Events());
  // Lets the first rewarded video arrive, and the clear below drops its "available", so the
  // expected list starts with the show.
  world.RunFor(0.5);
  log.got.clear();
  sim.ScriptShow(SimNetwork::IronSource, SimAdKind::Rewarded, SimShowOutcome::Fail);
  SimIronSource::ShowRewardedVideo();
  // No interstitial has been loaded, so this fails with 510 without drawing an outcome. The NoFill
  // scripted next is therefore still there for the load.
  SimIronSource::ShowInterstitial();
  sim.ScriptLoad(SimNetwork::IronSource, SimAdKind::Interstitial, SimLoadOutcome::NoFill);
  SimIronSource::LoadInterstitial();
  world.RunFor(0.3);
  engine::Application::SetReachability(engine::NetworkReachability::NotReachable);
  SimIronSource::LoadInterstitial();
  SimIronSource::LoadBanner(SimIronSource::BannerSize::Smart, SimIronSource::BannerPosition::Top);
  world.RunFor(0.3);
  // The failed show still costs the video, hence "unavailable" before the error. Being offline
  // gives 520 for interstitial and banner alike, while a missing fill gives 509.
  EXPECT_EQ(log.got, (std::vector<std::string>{
                         "unavailable",
                         "rewardedShowFailed Show failed: the video could not be played 1023",
                         "showFailed Show failed: no interstitial is ready 510",
                         "loadFailed Load failed: no fill 509",
                         "available",  // the SDK fetched the next one by itself
                         "loadFailed Load failed: no internet connection 520",
                         "bannerFailed Load failed: no internet connection 520",
                     }));
}

TEST_F(SimAdsTest, IronSourceInterstitialAndBanner) {
  SimIronSource::Init("key", {"interstitial", "banner"});
  IronSourceLog log(SimIronSource::Events());
  SimIronSource::LoadInterstitial();
  SimIronSource::LoadBanner(SimIronSource::BannerSize::Smart, SimIronSource::BannerPosition::Bottom);
  world.RunFor(0.3);
  EXPECT_FALSE(sim.Overlay().Banner(SimNetwork::IronSource).has_value());  // loaded, not displayed
  SimIronSource::DisplayBanner();
  EXPECT_EQ(sim.Overlay().Banner(SimNetwork::IronSource), platform::BannerEdge::Bottom);
  // True means that a visible banner took the tap, which is what raises the single "bannerClicked"
  // in the expected list.
  EXPECT_TRUE(sim.TapBanner(SimNetwork::IronSource));
  SimIronSource::ShowInterstitial();
  EXPECT_FALSE(sim.TapBanner(SimNetwork::IronSource));  // under the full-screen ad
  world.RunFor(2.2);
  SimIronSource::HideBanner();
  EXPECT_FALSE(sim.Overlay().Banner(SimNetwork::IronSource).has_value());
  // The second tap left no trace, as the full-screen ad covered the banner. The ad opened and
  // closed by itself within the 2.2 s.
  EXPECT_EQ(log.got,
            (std::vector<std::string>{"ready", "bannerLoaded", "bannerClicked", "interOpened", "interClosed"}));
}

// ---- Inneractive ---------------------------------------------------------------------------

TEST_F(SimAdsTest, InneractiveReportsToInnerPluginAndOnlyForTheLatestRequest) {
  Recorder& r = Receiver("inner_plugin");
  platform::SimInneractive::start("app", "spot");
  platform::SimInneractive::start("app", "spot");  // replaces the first
  world.RunFor(0.3);
  // Two starts but one impression: the load of the first request was dropped when the second
  // replaced it. The method names the event and the argument says what it concerns.
  EXPECT_EQ(r.got, (std::vector<std::string>{"impression:banner"}));
  EXPECT_EQ(sim.Overlay().Banner(SimNetwork::Inneractive), platform::BannerEdge::Bottom);
  sim.ScriptLoad(SimNetwork::Inneractive, SimAdKind::Banner, SimLoadOutcome::NoFill);
  platform::SimInneractive::start("app", "spot");
  world.RunFor(0.3);
  platform::SimInneractive::start("app", "spot");
  platform::SimInneractive::destroy();
  world.RunFor(0.3);
  // Neither the last start nor destroy adds a message, because destroy came before the load could
  // answer.
  EXPECT_EQ(r.got, (std::vector<std::string>{"impression:banner", "error:no fill"}));
  EXPECT_FALSE(sim.Overlay().Banner(SimNetwork::Inneractive).has_value());
  // Every start counts, whether it was replaced, failed or destroyed: 2 + 1 + 1 = 4.
  EXPECT_EQ(platform::SimInneractive::RequestCount(), 4u);
}

TEST_F(SimAdsTest, AMessageWithoutItsObjectIsLostWithAWarning) {
  // The caller learns of the loss from the return value, the log from the line checked below. A
  // misspelt receiver name shows up in this way.
  EXPECT_FALSE(platform::SendMessage("nobody", "impression", ""));
  EXPECT_TRUE(world.Logged("SendMessage impression: no active object named \"nobody\""));
}

TEST_F(SimAdsTest, WithAHandOverAnswersComeFromAWorkerThreadAndRunWhereTheyAreHandedTo) {
  Recorder& r = StartAppLovin();
  std::vector<std::function<void()>> handed;
  // Tasks arrive on a worker thread, as the offMainThread count proves, so the lock guards both
  // the list and the counter.
  std::mutex lock;
  int offMainThread = 0;
  sim.SetMainThreadHandOver([&](std::function<void()> task) {
    std::lock_guard guard(lock);
    if (!engine::Engine::IsMainThread()) offMainThread++;
    handed.push_back(std::move(task));
  });
  SimAppLovin::PreloadInterstitial();
  world.RunFor(0.5);
  // With a hand-over set, the SDK does not touch the scene by itself. The answer waits in the list
  // until the test runs it.
  EXPECT_TRUE(r.got.empty());
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(offMainThread, 1);
  handed.front()();  // the SDK's timer: it sends its message in a later frame
  // Emptied before the frames below, so that the next size of 1 can only mean the second task, the
  // one that delivers the message. One answer thus takes two hand-overs: timer, then message.
  handed.clear();
  world.Step(2);
  ASSERT_EQ(handed.size(), 1u);
  handed.front()();
  EXPECT_EQ(r.got, AppLovin({"LOADEDINTER"}));
}

TEST(SimAdNetworksTest, AnAnswerHandedOverInOneRunIsDroppedInTheNext) {
  // Declared outside the block so that the task survives the World in which it was made.
  std::function<void()> late;
  {
    World world;
    SimAdNetworks& sim = SimAdNetworks::Get();
    sim.SetProfile(Prompt());
    sim.SetMainThreadHandOver([&](std::function<void()> task) { late = std::move(task); });
    SimAppLovin::SetSdkKey(std::string(86, 'k'));
    SimAppLovin::InitializeSdk();
    SimAppLovin::SetEventReceiver("AppLovinManager");
    SimAppLovin::PreloadInterstitial();
    world.RunFor(0.5);
    ASSERT_TRUE(late);
    late();
    // Reset so that the check after the two frames proves a new task was handed over and does not
    // see the old one.
    late = nullptr;
    world.Step(2);
    ASSERT_TRUE(late);  // the message "LOADEDINTER", not delivered yet
  }
  World next;
  // The new run has a receiver of the right name, so a stale message could be delivered. That
  // makes the empty list below meaningful.
  auto* r = engine::CreateObject("AppLovinManager")->AddComponent<Recorder>();
  late();
  EXPECT_TRUE(r->got.empty());
  // A missing receiver would log a SendMessage line. There is none here, so the old answer ends
  // without a message and without a warning.
  EXPECT_EQ(next.Logs().CountContaining("SendMessage"), 0u);
}

// ---- The screen ----------------------------------------------------------------------------

// The texts drawn in the next frame.
std::vector<std::string> TextsOfNextFrame(World& world) {
  // The draw list is shared, and commands of earlier frames would otherwise be returned along with
  // those of this one.
  engine::DrawList::Frame().Clear();
  world.Step();
  std::vector<std::string> texts;
  // Follows the order of drawing, so the returned texts are in that order too. A command holds
  // only its kind and an index, and for a text the index leads to the entry with the string.
  for (const auto& c : engine::DrawList::Frame().Order()) {
    if (c.kind == engine::DrawList::Command::Kind::Text) texts.push_back(engine::DrawList::Frame().Text(c.index).text);
  }
  engine::DrawList::Frame().Clear();
  return texts;
}

TEST_F(SimAdsTest, InTheWindowAnAdDrawsWaitsForItsCloseButtonAndClosingEarlyLosesTheReward) {
  Recorder& r = StartAppLovin();
  // From here on ads no longer close themselves when they have played; they wait for the close
  // button or for CloseShownAd.
  sim.SetWindowed(true);
  SimAppLovin::LoadRewarded();
  world.RunFor(0.3);
  SimAppLovin::ShowRewarded();
  // One frame of the 2 s video has passed and the countdown still reads 2. The last text, X, is
  // the close button.
  EXPECT_EQ(TextsOfNextFrame(world), (std::vector<std::string>{"AppLovin", "Rewarded video", "Reward in 2", "X"}));

  // A tap on the close button's place on the screen, one second in.
  world.RunFor(1.0);
  const engine::Rect close = platform::SimAdOverlay::CloseButton();
  const glm::vec2 centre = (close.min + close.max) * 0.5f;
  const glm::vec2 screen{static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
  // Undoes ScreenToCanvas. The canvas has its origin in the middle of the screen, so the point is
  // scaled to pixels and then moved by half a screen: on a canvas 1000 wide and a screen 500 wide,
  // x = 400 becomes 400 / 2 + 250 = 450.
  const glm::vec2 pixel = centre / (engine::CanvasSize() / screen) + screen * 0.5f;
  // Guards the formula above: if the conversion changes, this fails instead of the tap quietly
  // missing the button.
  EXPECT_NEAR(SimAdNetworks::ScreenToCanvas(pixel).x, centre.x, 0.01f);
  world.Tap(pixel);
  world.Step(2);
  EXPECT_FALSE(sim.ShownAd().has_value());
  EXPECT_EQ(r.got, AppLovin({"LOADEDREWARDED", "DISPLAYEDREWARDED", "USERCLOSEDEARLY", "HIDDENREWARDED"}));

  // Watched to the end, it stays until closed.
  r.got.clear();
  SimAppLovin::LoadRewarded();
  world.RunFor(0.3);
  SimAppLovin::ShowRewarded();
  // Well past the 2 s of the video. Without a window the ad would be gone by now, but here it is
  // still shown and marked as watched.
  world.RunFor(5.0);
  ASSERT_TRUE(sim.ShownAd().has_value());
  EXPECT_TRUE(sim.ShownAd()->watchedToEnd);
  sim.CloseShownAd();
  world.Step();
  EXPECT_EQ(r.got, AppLovin({"LOADEDREWARDED", "DISPLAYEDREWARDED", "REWARDAPPROVED", "REWARDAPPROVEDINFO|1|coins",
                             "HIDDENREWARDED"}));
  engine::DrawList::Frame().Clear();
}

TEST_F(SimAdsTest, HeadlessAnAdIsDrawnTooSoAScreenshotShowsItAndItClosesItself) {
  Recorder& r = StartAppLovin();
  SimAppLovin::LoadRewarded();
  world.RunFor(0.3);
  SimAppLovin::ShowRewarded();
  EXPECT_EQ(TextsOfNextFrame(world), (std::vector<std::string>{"AppLovin", "Rewarded video", "Reward in 2", "X"}));
  world.RunFor(5.0);
  EXPECT_FALSE(sim.ShownAd().has_value());
  // Nothing else in this scene draws text, so an empty list means that the overlay stopped drawing
  // with the ad.
  EXPECT_TRUE(TextsOfNextFrame(world).empty());
  EXPECT_EQ(r.got, AppLovin({"LOADEDREWARDED", "DISPLAYEDREWARDED", "REWARDAPPROVED", "REWARDAPPROVEDINFO|1|coins",
                             "HIDDENREWARDED"}));
}

}  // namespace

// ---- Late shows ----------------------------------------------------------------------------

// A show that is accepted and comes on screen only kLateShowSeconds later; cancelled before,
// it never does, and the SDK is ready for the next.
TEST_F(SimAdsTest, ALateShowComesOnScreenAfterItsDelayUnlessCancelled) {
  // Both SDKs run side by side in this test, each with its own log, so a case can also show that
  // the other SDK stayed silent.
  Recorder& r = StartAppLovin();
  SimIronSource::Init("key", {"rewardedvideo", "interstitial"});
  IronSourceLog log(SimIronSource::Events());
  // Gives ironSource time to fetch its first rewarded video, which it does without a load call.
  world.RunFor(0.5);
  // Holding the SDK calls as functions lets one body run all four kinds. The load of ironSource
  // rewarded is empty because that SDK fetches its videos itself.
  const struct {
    const char* name;
    std::function<void()> load;
    std::function<void()> show;
    std::function<void()> cancel;
    SimNetwork network;
    SimAdKind kind;
  } cases[] = {
      {"AppLovin rewarded", SimAppLovin::LoadRewarded, SimAppLovin::ShowRewarded, SimAppLovin::CancelShowRewarded,
       SimNetwork::AppLovin, SimAdKind::Rewarded},
      {"AppLovin interstitial", SimAppLovin::PreloadInterstitial, SimAppLovin::ShowInterstitial,
       SimAppLovin::CancelShowInterstitial, SimNetwork::AppLovin, SimAdKind::Interstitial},
      {"ironSource rewarded", [] {}, SimIronSource::ShowRewardedVideo, SimIronSource::CancelShowRewardedVideo,
       SimNetwork::IronSource, SimAdKind::Rewarded},
      {"ironSource interstitial", SimIronSource::LoadInterstitial, SimIronSource::ShowInterstitial,
       SimIronSource::CancelShowInterstitial, SimNetwork::IronSource, SimAdKind::Interstitial},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The completed show goes first and the cancelled one second. From the second case on, each
    // load also relies on the previous round having left its SDK ready.
    for (bool cancelled : {false, true}) {
      sim.ScriptShow(c.network, c.kind, SimShowOutcome::Late);
      c.load();
      world.RunFor(0.5);
      // Drops the messages of the load, so that what is counted below comes from the show alone.
      r.got.clear();
      log.got.clear();
      c.show();
      // Stops one second before the ad is due. The 1.5 s that follow end half a second after that
      // moment, when an ad that was not cancelled is up and has about 1.5 of its 2 s left.
      world.RunFor(platform::kLateShowSeconds - 1.0);
      EXPECT_FALSE(sim.ShownAd().has_value());
      if (cancelled) c.cancel();
      world.RunFor(1.5);
      EXPECT_EQ(sim.ShownAd().has_value(), !cancelled);
      world.RunFor(3.0);  // a shown ad plays its 2 s and closes itself
      EXPECT_FALSE(sim.ShownAd().has_value());
      const std::size_t heard = r.got.size() + log.got.size();
      if (cancelled) {
        // Nothing but the next rewarded video that ironSource fetches.
        EXPECT_EQ(log.got, (c.network == SimNetwork::IronSource && c.kind == SimAdKind::Rewarded
                                ? std::vector<std::string>{"unavailable", "available"}
                                : std::vector<std::string>{}));
        EXPECT_TRUE(r.got.empty());
      } else {
        // A completed show reports at least that it came on screen and that it closed, through
        // whichever SDK the case uses.
        EXPECT_GE(heard, 2u);
      }
    }
  }
  // Eight Late outcomes were scripted, two for each of four cases. None may be left, so a
  // cancelled show uses up its outcome too.
  EXPECT_EQ(sim.ScriptedLeft(), 0u);
}
