/*
 * Drives the AppLovin, ironSource and Inneractive adapters against simulated SDKs and checks which
 * callbacks come out, in what order, and what is logged or put on the overlay. The fixture builds
 * a world with an ad profile and platform settings; a test then fetches an adapter with
 * GetInstance, attaches a Heard to its callback lists, makes requests and runs the world so that
 * delayed answers arrive. Checks made before the world runs again pin what must happen inside the
 * call itself. Most expectations compare whole lists, so an extra callback fails a test just as a
 * missing one does.
 */
#include "ads/ad_network_controller.h"
#include "ads/adapters/app_lovin_controller.h"
#include "ads/adapters/app_lovin_manager.h"
#include "ads/adapters/inner_manager.h"
#include "ads/adapters/inneractive_controller.h"
#include "ads/adapters/ironsource_controller.h"
#include "ads_rig.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/testing/world.h"
#include "platform/sim_ad_networks.h"
#include "platform/sim_applovin.h"
#include "platform/sim_ironsource.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::testing::World;
using platform::SimAdKind;
using platform::SimLoadOutcome;
using platform::SimNetwork;
using platform::SimShowOutcome;
using Lines = std::vector<std::string>;

// Writes down, by name, every callback an adapter raises.
class Heard {
 public:
  // Adds one handler to each listed callback list and keeps the tokens for the destructor. Only
  // callbacks raised from here on are recorded, so anything an adapter raised while starting is
  // not seen.
  explicit Heard(AdNetworkController& adapter) {
    // The texts are what the expectations compare with. A callback list left out of this table
    // goes unheard, and a test that expects silence would not notice it.
    const std::pair<AdNetworkController::Callbacks*, const char*> lists[] = {
        {&adapter.onInterstitialShowed, "onInterstitialShowed"},
        {&adapter.onInterstitialClosed, "onInterstitialClosed"},
        {&adapter.onInterstitialClicked, "onInterstitialClicked"},
        {&adapter.onInterstitialFailedShowing, "onInterstitialFailedShowing"},
        {&adapter.onInterstitialLoaded, "onInterstitialLoaded"},
        {&adapter.onInterstitialFailedLoading, "onInterstitialFailedLoading"},
        {&adapter.onInterstitialAudioStarted, "onInterstitialAudioStarted"},
        {&adapter.onInterstitialAudioFinished, "onInterstitialAudioFinished"},
        {&adapter.onVideoShowed, "onVideoShowed"},
        {&adapter.onVideoClosed, "onVideoClosed"},
        {&adapter.onVideoClicked, "onVideoClicked"},
        {&adapter.onVideoFailedShowing, "onVideoFailedShowing"},
        {&adapter.onVideoLoaded, "onVideoLoaded"},
        {&adapter.onVideoFailedLoading, "onVideoFailedLoading"},
        {&adapter.onVideoAudioStarted, "onVideoAudioStarted"},
        {&adapter.onVideoAudioFinished, "onVideoAudioFinished"},
        {&adapter.onIncentivizedAdShowed, "onIncentivizedAdShowed"},
        {&adapter.onIncentivizedAdClosed, "onIncentivizedAdClosed"},
        {&adapter.onIncentivizedAdClicked, "onIncentivizedAdClicked"},
        {&adapter.onIncentivizedAdFailedShowing, "onIncentivizedAdFailedShowing"},
        {&adapter.onIncentivizedAdLoaded, "onIncentivizedAdLoaded"},
        {&adapter.onIncentivizedAdFailedLoading, "onIncentivizedAdFailedLoading"},
        {&adapter.onIncentivizedAdCompleted, "onIncentivizedAdCompleted"},
        {&adapter.onIncentivizedAdIncompleted, "onIncentivizedAdIncompleted"},
        {&adapter.onIncentivizedAdAudioStarted, "onIncentivizedAdAudioStarted"},
        {&adapter.onIncentivizedAdAudioFinished, "onIncentivizedAdAudioFinished"},
        {&adapter.onBannerLoaded, "onBannerLoaded"},
        {&adapter.onBannerFailed, "onBannerFailed"},
        {&adapter.onBannerClicked, "onBannerClicked"},
    };
    for (const auto& [list, name] : lists) {
      // The handler keeps the address of this object and its own copy of the name, so it does not
      // depend on the table, which is gone when the constructor returns.
      tokens_.emplace_back(list, list->Add([this, name = std::string(name)](const std::string& adTag) {
        // An empty tag gives the bare name; a callback raised with the tag "x" would be recorded
        // as "onVideoLoaded(x)" and would not equal "onVideoLoaded".
        got.push_back(adTag.empty() ? name : name + "(" + adTag + ")");
      }));
    }
  }
  // The handlers point at this object, so they must leave the lists before it goes. The lists are
  // members of the adapter, which therefore has to outlive the Heard.
  ~Heard() {
    for (auto& [list, token] : tokens_) list->Remove(token);
  }
  // A copy would hold the same tokens and remove them a second time, while the handlers kept
  // writing to the first object.
  Heard(const Heard&) = delete;
  Heard& operator=(const Heard&) = delete;

  // Hands over what was heard and leaves the record empty, so the next expectation covers only
  // what comes after this call.
  Lines Take() { return std::exchange(got, {}); }
  /// As Take, without the rewarded videos that ironSource fetches by itself meanwhile.
  Lines TakeWithoutRewardedLoads() {
    // Take empties the whole record first, so the lines skipped here are gone as well and do not
    // turn up in a later Take.
    Lines out;
    for (std::string& line : Take()) {
      if (line != "onIncentivizedAdLoaded") out.push_back(std::move(line));
    }
    return out;
  }
  // Open to the tests so that a RunUntil condition can look at the last entry without emptying the
  // record.
  Lines got;

 private:
  // Remove is called on the list that issued the token, so the two are kept together.
  std::vector<std::pair<AdNetworkController::Callbacks*, engine::EventToken>> tokens_;
};

// A world with this game's platform record and the prompt simulator profile, no mediation.
struct AdapterTest : ::testing::Test {
  // Declared before the simulator reference, so the world is built before SimAdNetworks::Get is
  // called.
  World world;
  platform::SimAdNetworks& sim = platform::SimAdNetworks::Get();
  AdapterTest() : AdapterTest(World::Options{}) {}
  // Takes the options so that a derived fixture can choose them before the world is built. All of
  // this runs before the test body, so the profile and settings are in place when a test first
  // fetches an adapter.
  explicit AdapterTest(World::Options options) : world(options) {
    sim.SetProfile(ads_testing::Prompt());
    // Stays open to the end of the constructor, so the settings object is both created and
    // configured inside it.
    engine::BuildScope build;
    ConfigureSluggerPlatformSettings(*engine::CreateObject("PlatformSettings")->AddComponent<PlatformSettings>());
  }
};

struct DevModeAdapterTest : AdapterTest {
  // Static because its result is an argument to the base constructor, which runs before the
  // derived fixture exists.
  static World::Options Dev() {
    World::Options o;
    o.devMode = true;
    return o;
  }
  DevModeAdapterTest() : AdapterTest(Dev()) {}
};

// ---- AppLovin ------------------------------------------------------------------------------

TEST_F(AdapterTest, AppLovinManagerActsOnTheFirstKeywordAMessageContains) {
  struct Raised {
    engine::Event<>* event;
    const char* name;
  };
  using A = AppLovinManager;
  // Every event in the table is listened to in every case, so a row shows both that its own event
  // is raised and that the others stay silent.
  const Raised events[] = {
      {&A::onIncentivizedAdLoadSucceeded, "onIncentivizedAdLoadSucceeded"},
      {&A::onIncentivizedAdLoadFailed, "onIncentivizedAdLoadFailed"},
      {&A::onIncentivizedAdShown, "onIncentivizedAdShown"},
      {&A::onIncentivizedAdClosed, "onIncentivizedAdClosed"},
      {&A::onIncentivizedAdCompleted, "onIncentivizedAdCompleted"},
      {&A::onIncentivizedAdIncompleted, "onIncentivizedAdIncompleted"},
      {&A::onInterstitialLoadSucceeded, "onInterstitialLoadSucceeded"},
      {&A::onInterstitialLoadFailed, "onInterstitialLoadFailed"},
      {&A::onInterstitialShown, "onInterstitialShown"},
      {&A::onInterstitialClosed, "onInterstitialClosed"},
      {&A::onBannerLoadSucceeded, "onBannerLoadSucceeded"},
      {&A::onBannerLoadFailed, "onBannerLoadFailed"},
      {&A::onBannerClosed, "onBannerClosed"},
      {&A::onBannerShown, "onBannerShown"},
  };
  Lines raised;
  // Declared after raised and so destroyed before it: the handlers write into raised by reference
  // and must be gone first.
  std::vector<std::unique_ptr<ads_testing::Listen>> listens;
  for (const Raised& e : events) {
    listens.push_back(
        std::make_unique<ads_testing::Listen>(*e.event, [&raised, name = e.name] { raised.push_back(name); }));
  }
  // A null log means that only the "!!!! " line is expected, and its level is then ignored; a null
  // event means that nothing is raised. Two rows pin the matching order.
  // "REWARDAPPROVEDINFO|1|coins" also contains REWARDAPPROVED but must not complete the ad, so the
  // longer keyword has to be tried first. "LOADEDREWARDED and LOADEDINTER" holds two keywords and
  // must raise the rewarded event alone.
  const struct {
    const char* ev;
    engine::LogLevel level;
    const char* log;  // besides "!!!! " + ev
    const char* event;
  } cases[] = {
      {"LOADEDREWARDED", engine::LogLevel::Info, "LOADEDREWARDED", "onIncentivizedAdLoadSucceeded"},
      {"LOADREWARDEDFAILED", engine::LogLevel::Info, "LOADREWARDEDFAILED", "onIncentivizedAdLoadFailed"},
      {"HIDDENREWARDED", engine::LogLevel::Info, "HIDDENREWARDED", "onIncentivizedAdClosed"},
      {"REWARDAPPROVEDINFO|1|coins", engine::LogLevel::Info, nullptr, nullptr},
      {"REWARDAPPROVED", engine::LogLevel::Info, "REWARDAPPROVED", "onIncentivizedAdCompleted"},
      {"REWARDREJECTED", engine::LogLevel::Error, "Applovin - REWARDREJECTED", nullptr},
      {"USERCLOSEDEARLY", engine::LogLevel::Info, nullptr, "onIncentivizedAdIncompleted"},
      {"DISPLAYEDREWARDED", engine::LogLevel::Info, "DISPLAYEDREWARDED", "onIncentivizedAdShown"},
      {"REWARDTIMEOUT", engine::LogLevel::Error, "Applovin - REWARDTIMEOUT", nullptr},
      {"LOADEDINTER", engine::LogLevel::Error, "Applovin - LOADEDINTER", "onInterstitialLoadSucceeded"},
      {"LOADINTERFAILED", engine::LogLevel::Error, "Applovin - LOADINTERFAILED", "onInterstitialLoadFailed"},
      {"DISPLAYEDINTER", engine::LogLevel::Info, nullptr, "onInterstitialShown"},
      {"HIDDENINTER", engine::LogLevel::Info, nullptr, "onInterstitialClosed"},
      {"LOADEDBANNER", engine::LogLevel::Info, nullptr, "onBannerLoadSucceeded"},
      {"LOADBANNERFAILED", engine::LogLevel::Info, nullptr, "onBannerLoadFailed"},
      {"DISPLAYEDBANNER", engine::LogLevel::Info, nullptr, "onBannerShown"},
      {"HIDDENBANNER", engine::LogLevel::Info, nullptr, "onBannerClosed"},
      {"LOADEDREWARDED and LOADEDINTER", engine::LogLevel::Info, "LOADEDREWARDED", "onIncentivizedAdLoadSucceeded"},
      {"SOMETHINGELSE", engine::LogLevel::Info, nullptr, nullptr},
  };
  // No AppLovinController is fetched in this test. Its handlers would add their own "AppLovin -
  // _on..." lines and break the exact log comparison below.
  AppLovinManager* manager = AppLovinManager::Ensure();
  ASSERT_EQ(manager->Name(), "AppLovinManager");
  for (const auto& c : cases) {
    // Log and record are emptied for each row, so that no row is judged by what an earlier one
    // left.
    world.ClearLogs();
    raised.clear();
    manager->onAppLovinEventReceived(c.ev);
    // The raw message is echoed first, then comes the keyword's own line if it has one.
    // REWARDREJECTED gives Info "!!!! REWARDREJECTED" followed by Error "Applovin -
    // REWARDREJECTED".
    std::vector<std::pair<engine::LogLevel, std::string>> expected{
        {engine::LogLevel::Info, std::string("!!!! ") + c.ev}};
    if (c.log != nullptr) expected.emplace_back(c.level, c.log);
    std::vector<std::pair<engine::LogLevel, std::string>> logged;
    // The whole log is compared, levels and order included, so a stray line fails the row too.
    for (const auto& e : world.Logs().Entries()) logged.emplace_back(e.level, e.text);
    EXPECT_EQ(logged, expected) << c.ev;
    EXPECT_EQ(raised, c.event ? Lines{c.event} : Lines{}) << c.ev;
  }
}

// Raises the manager's static events directly, leaving message parsing out, to check only how the
// controller translates them into adapter callbacks.
TEST_F(AdapterTest, AppLovinHandlersRaiseTheirCallbacksInOrder) {
  // Fetching the controller comes first because it is what hooks the handlers to the manager's
  // events; raised before that, they would reach no one here.
  AppLovinController* adapter = AppLovinController::GetInstance();
  EXPECT_TRUE(platform::SimAppLovin::IsInitialized());
  EXPECT_TRUE(ads_testing::LoggedInOrder(world, {"AppLovinController - Init", "!!! addListeners"}));
  Heard heard(*adapter);
  using A = AppLovinManager;
  // The order inside raises matters: a rewarded video's audio starts after it is showed and
  // finishes before it is closed. Interstitials raise no audio callbacks. A banner counts as
  // loaded when it is shown, so its load success raises nothing.
  const struct {
    engine::Event<>* event;
    const char* handler;
    Lines raises;
  } cases[] = {
      {&A::onIncentivizedAdLoadSucceeded, "_onIncentivizedAdLoadSucceeded", {"onIncentivizedAdLoaded"}},
      {&A::onIncentivizedAdLoadFailed, "_onIncentivizedAdLoadFailed", {"onIncentivizedAdFailedLoading"}},
      {&A::onIncentivizedAdShown, "_onIncentivizedAdShown", {"onIncentivizedAdShowed", "onIncentivizedAdAudioStarted"}},
      {&A::onIncentivizedAdClosed,
       "_onIncentivizedAdClosed",
       {"onIncentivizedAdAudioFinished", "onIncentivizedAdClosed"}},
      {&A::onIncentivizedAdCompleted, "_onIncentivizedAdCompleted", {"onIncentivizedAdCompleted"}},
      {&A::onIncentivizedAdIncompleted, "_onIncentivizedAdIncompleted", {"onIncentivizedAdIncompleted"}},
      {&A::onInterstitialLoadSucceeded, "_onInterstitialLoadSucceeded", {"onInterstitialLoaded"}},
      {&A::onInterstitialLoadFailed, "_onInterstitialLoadFailed", {"onInterstitialFailedLoading"}},
      {&A::onInterstitialShown, "_onInterstitialShown", {"onInterstitialShowed"}},
      {&A::onInterstitialClosed, "_onInterstitialClosed", {"onInterstitialClosed"}},
      {&A::onBannerLoadSucceeded, "_onBannerLoadSucceeded", {}},
      {&A::onBannerLoadFailed, "_onBannerLoadFailed", {"onBannerFailed"}},
      {&A::onBannerShown, "_onBannerShown", {"onBannerLoaded"}},
  };
  for (const auto& c : cases) {
    world.ClearLogs();
    // The world is not run between this and Take, so the handler has to raise its callbacks within
    // the call.
    c.event->Raise();
    EXPECT_EQ(heard.Take(), c.raises) << c.handler;
    EXPECT_TRUE(world.Logged(std::string("AppLovin - ") + c.handler)) << c.handler;
  }
  // The banner's closing has no handler.
  A::onBannerClosed.Raise();
  EXPECT_TRUE(heard.got.empty());
}

TEST_F(AdapterTest, AppLovinLoadsAnswerAtOnceWhenAnAdIsAlreadyThere) {
  AppLovinController* adapter = AppLovinController::GetInstance();
  Heard heard(*adapter);
  adapter->loadInterstitial("");
  adapter->loadIncentivizedAd("");
  // The first answers do not come inside the load calls; they need the world to run.
  EXPECT_TRUE(heard.got.empty());
  world.RunFor(1.0);
  EXPECT_EQ(heard.Take(), (Lines{"onInterstitialLoaded", "onIncentivizedAdLoaded"}));
  // The loads below answer at once only if an ad is held, so the test stops here if none is.
  ASSERT_TRUE(adapter->isInterstitialAvailable(""));
  adapter->loadInterstitial("");
  adapter->loadIncentivizedAd("");
  // Nothing has run since the two calls, so both answers came from inside them, in the order of
  // the requests.
  EXPECT_EQ(heard.Take(), (Lines{"onInterstitialLoaded", "onIncentivizedAdLoaded"}));
  // No video: nothing happens and nothing is available.
  adapter->loadVideo("");
  adapter->showVideo("");
  // Gives a late answer time to arrive before silence is checked.
  world.RunFor(1.0);
  EXPECT_FALSE(adapter->isVideoAvailable(""));
  EXPECT_TRUE(heard.got.empty());
}

TEST_F(AdapterTest, AppLovinBannerGoesToTheAskedEdge) {
  AppLovinController* adapter = AppLovinController::GetInstance();
  Heard heard(*adapter);
  adapter->showBannerAd(AdNetworkController::BannerPosition::Top, "");
  world.RunFor(1.0);
  EXPECT_EQ(sim.Overlay().Banner(SimNetwork::AppLovin), platform::BannerEdge::Top);
  // One showBannerAd yields one onBannerLoaded, and it carries no tag because the request had
  // none.
  EXPECT_EQ(heard.Take(), Lines{"onBannerLoaded"});
  adapter->refreshBannerAd(AdNetworkController::BannerPosition::Bottom, "");
  world.RunFor(1.0);
  EXPECT_EQ(sim.Overlay().Banner(SimNetwork::AppLovin), platform::BannerEdge::Bottom);
  adapter->hideBannerAd("");
  world.RunFor(0.5);
  // An empty optional means that no banner of this network is on the overlay.
  EXPECT_FALSE(sim.Overlay().Banner(SimNetwork::AppLovin).has_value());
}

TEST_F(DevModeAdapterTest, InTheEditorAppLovinStartsNoSdkAndCountsAdsAsThere) {
  AppLovinController* adapter = AppLovinController::GetInstance();
  EXPECT_TRUE(world.Logged("AppLovinController - Init"));
  // The controller logs its start as usual, but the simulated SDK stays uninitialized, unlike in
  // the test without developer mode.
  EXPECT_FALSE(platform::SimAppLovin::IsInitialized());
  Heard heard(*adapter);
  EXPECT_TRUE(adapter->isInterstitialAvailable(""));
  EXPECT_TRUE(adapter->isIncentivizedAdAvailable(""));
  adapter->loadInterstitial("");
  adapter->showInterstitial("");
  // Load and show both answer inside their calls here; the world has not run in between.
  EXPECT_EQ(heard.Take(), (Lines{"onInterstitialLoaded", "onInterstitialShowed"}));
  adapter->showBannerAd(AdNetworkController::BannerPosition::Top, "");
  world.RunFor(1.0);
  EXPECT_FALSE(sim.Overlay().Banner(SimNetwork::AppLovin).has_value());
  // Shown, the interstitial closes after its length, as a real one does.
  world.RunFor(sim.ShowLength(SimNetwork::AppLovin, SimAdKind::Interstitial));
  // The list also covers the banner request above: it raised neither onBannerLoaded nor
  // onBannerFailed.
  EXPECT_EQ(heard.Take(), Lines{"onInterstitialClosed"});
}

// ---- ironSource ----------------------------------------------------------------------------

TEST_F(AdapterTest, IronsourceShowsAnInterstitialThatWasNotReadyOnceItIs) {
  IronsourceController* adapter = IronsourceController::GetInstance();
  Heard heard(*adapter);
  // Drops the lines written while the adapter started, so the order checked below belongs to this
  // show alone.
  world.ClearLogs();
  adapter->showInterstitial("");
  // Finding no interstitial, the show starts a load itself; the test never calls loadInterstitial.
  EXPECT_TRUE(ads_testing::LoggedInOrder(
      world, {"Ironsource - showInterstitial", "isInterstitialAvailable False", "Ironsource - loadInterstitial"}));
  // Polls for the close for at most 5 s. The record may still be empty, so that is checked before
  // back is read.
  ASSERT_TRUE(world.RunUntil([&] { return !heard.got.empty() && heard.got.back() == "onInterstitialClosed"; }, 5.0));
  EXPECT_EQ(heard.TakeWithoutRewardedLoads(),
            (Lines{"onInterstitialLoaded", "onInterstitialShowed", "onInterstitialAudioStarted",
                   "onInterstitialAudioFinished", "onInterstitialClosed"}));
  EXPECT_TRUE(ads_testing::LoggedInOrder(
      world, {"Ironsource - InterstitialAdReadyEvent", "Ironsource - InterstitialAdOpenedEvent",
              "Ironsource - InterstitialAdClosedEvent"}));
}

TEST_F(AdapterTest, IronsourceShowsARewardedVideoAsSoonAsOneIsAvailable) {
  IronsourceController* adapter = IronsourceController::GetInstance();
  Heard heard(*adapter);
  // Asked before the SDK had fetched its first video.
  adapter->showIncentivizedAd("");
  ASSERT_TRUE(world.RunUntil([&] { return !heard.got.empty() && heard.got.back() == "onIncentivizedAdClosed"; }, 5.0));
  // Rewarded loads are not filtered out here: exactly one must come before the show, and the next
  // video's load must not yet have come when the close ends the wait. The reward arrives before
  // the audio finishes and the ad closes.
  EXPECT_EQ(heard.Take(),
            (Lines{"onIncentivizedAdLoaded", "onIncentivizedAdShowed", "onIncentivizedAdAudioStarted",
                   "onIncentivizedAdCompleted", "onIncentivizedAdAudioFinished", "onIncentivizedAdClosed"}));
  EXPECT_TRUE(world.Logged("Ironsource - RewardedVideoAvailabilityChangedEvent True"));
  EXPECT_TRUE(world.Logged("Ironsource - RewardedVideoAvailabilityChangedEvent False"));
  // With one available, a load answers at once.
  ASSERT_TRUE(world.RunUntil([&] { return adapter->isIncentivizedAdAvailable(""); }, 5.0));
  // Discards the callbacks of that wait; otherwise its onIncentivizedAdLoaded would be counted
  // with the one expected from the load call.
  heard.Take();
  adapter->loadIncentivizedAd("");
  EXPECT_EQ(heard.Take(), Lines{"onIncentivizedAdLoaded"});
}

// The mediation gave up on the show: the video that becomes available later is not shown.
TEST_F(AdapterTest, IronsourceDropsAShowWaitingForAVideoWhenItIsCancelled) {
  IronsourceController* adapter = IronsourceController::GetInstance();
  Heard heard(*adapter);
  // If a video were already there, the show would not have to wait and there would be nothing to
  // cancel.
  ASSERT_FALSE(adapter->isIncentivizedAdAvailable(""));
  adapter->showIncentivizedAd("");
  adapter->cancelShowIncentivizedAd("");
  ASSERT_TRUE(world.RunUntil([&] { return adapter->isIncentivizedAdAvailable(""); }, 5.0));
  // Runs on well after the video has arrived, so that a show still waiting would have had time to
  // appear in the list below.
  world.RunFor(3.0);
  EXPECT_EQ(heard.Take(), Lines{"onIncentivizedAdLoaded"});
  EXPECT_FALSE(sim.ShownAd().has_value());
  EXPECT_TRUE(adapter->isIncentivizedAdAvailable(""));

  // The same for an interstitial that was not ready.
  adapter->showInterstitial("");
  adapter->cancelShowInterstitial("");
  world.RunFor(3.0);
  // The cancel drops the waiting show but not the load it started: the interstitial still arrives,
  // is not shown, and stays available.
  EXPECT_EQ(heard.TakeWithoutRewardedLoads(), Lines{"onInterstitialLoaded"});
  EXPECT_FALSE(sim.ShownAd().has_value());
  EXPECT_TRUE(adapter->isInterstitialAvailable(""));
}

TEST_F(AdapterTest, IronsourceLogsErrorsWithTheirDescriptionAndCode) {
  IronsourceController* adapter = IronsourceController::GetInstance();
  Heard heard(*adapter);
  // Both outcomes are set before the requests they apply to. The rewarded load is left unscripted,
  // because a video must arrive before its show can fail.
  sim.ScriptLoad(SimNetwork::IronSource, SimAdKind::Interstitial, SimLoadOutcome::NoFill);
  sim.ScriptShow(SimNetwork::IronSource, SimAdKind::Rewarded, SimShowOutcome::Fail);
  adapter->loadInterstitial("");
  // The wait is for the rewarded video, but the interstitial's failure arrives during it too,
  // which is why that comes first in the list at the end.
  ASSERT_TRUE(world.RunUntil([&] { return adapter->isIncentivizedAdAvailable(""); }, 5.0));
  adapter->showIncentivizedAd("");
  world.RunFor(0.5);
  // The line is the event's name, the description and then the code: "Load failed: no fill" and
  // 509.
  EXPECT_TRUE(world.Logged("Ironsource - InterstitialAdLoadFailedEvent Load failed: no fill 509"));
  EXPECT_TRUE(
      world.Logged("Ironsource - RewardedVideoAdShowFailedEvent Show failed: the video could not be played 1023"));
  // After a failed show the SDK fetches the next video by itself.
  EXPECT_EQ(heard.Take(), (Lines{"onInterstitialFailedLoading", "onIncentivizedAdLoaded",
                                 "onIncentivizedAdFailedShowing", "onIncentivizedAdLoaded"}));
}

TEST_F(AdapterTest, IronsourceLoadsOneBannerForTwoShowsAndANewOneForARefresh) {
  IronsourceController* adapter = IronsourceController::GetInstance();
  Heard heard(*adapter);
  adapter->showBannerAd(AdNetworkController::BannerPosition::Top, "");
  world.RunFor(1.0);
  EXPECT_EQ(sim.Overlay().Banner(SimNetwork::IronSource), platform::BannerEdge::Top);
  adapter->hideBannerAd("");
  // Checked without running the world: the hide takes effect within the call.
  EXPECT_FALSE(sim.Overlay().Banner(SimNetwork::IronSource).has_value());
  adapter->showBannerAd(AdNetworkController::BannerPosition::Top, "");
  world.RunFor(1.0);
  EXPECT_EQ(sim.Overlay().Banner(SimNetwork::IronSource), platform::BannerEdge::Top);
  // Still one after two shows, so the second show put the hidden banner back without a new load.
  EXPECT_EQ(world.LogCount("Ironsource - BannerAdLoadedEvent"), 1u);
  // Shown again without a word from the SDK: the adapter still tells that a banner is up.
  EXPECT_EQ(world.LogCount("Ironsource - the loaded banner is on screen again"), 1u);
  adapter->refreshBannerAd(AdNetworkController::BannerPosition::Bottom, "");
  world.RunFor(1.0);
  // The refresh does load again, taking the count from 1 to 2, and it also moves the banner from
  // Top to Bottom.
  EXPECT_EQ(world.LogCount("Ironsource - BannerAdLoadedEvent"), 2u);
  EXPECT_EQ(sim.Overlay().Banner(SimNetwork::IronSource), platform::BannerEdge::Bottom);
  EXPECT_TRUE(sim.TapBanner(SimNetwork::IronSource));
  world.RunFor(0.5);
  // The three onBannerLoaded stand for the first load, the return to the screen and the refresh,
  // although the SDK reported only two loads.
  EXPECT_EQ(heard.TakeWithoutRewardedLoads(),
            (Lines{"onBannerLoaded", "onBannerLoaded", "onBannerLoaded", "onBannerClicked"}));
}

// A banner that failed to load never comes to display: the next show asks for a new one, which
// is heard of when it loads, and shown again later it is heard of again.
TEST_F(AdapterTest, IronsourceAsksForANewBannerAfterAFailedOne) {
  IronsourceController* adapter = IronsourceController::GetInstance();
  Heard heard(*adapter);
  // The scripted failure is used up by the first load; the second show falls back on the profile
  // and gets a banner.
  sim.ScriptLoad(SimNetwork::IronSource, SimAdKind::Banner, SimLoadOutcome::NoFill);
  adapter->showBannerAd(AdNetworkController::BannerPosition::Bottom, "");
  world.RunFor(1.0);
  EXPECT_FALSE(sim.Overlay().Banner(SimNetwork::IronSource).has_value());
  adapter->showBannerAd(AdNetworkController::BannerPosition::Bottom, "");
  world.RunFor(1.0);
  EXPECT_EQ(sim.Overlay().Banner(SimNetwork::IronSource), platform::BannerEdge::Bottom);
  EXPECT_EQ(world.LogCount("Ironsource - BannerAdLoadedEvent"), 1u);
  // This line would mean that the adapter took the failed banner for a loaded one and only asked
  // to display it.
  EXPECT_FALSE(world.Logged("ironSource SDK: DisplayBanner with no banner loaded"));
  adapter->hideBannerAd("");
  adapter->showBannerAd(AdNetworkController::BannerPosition::Bottom, "");
  EXPECT_EQ(sim.Overlay().Banner(SimNetwork::IronSource), platform::BannerEdge::Bottom) << "up in the same call";
  world.RunFor(1.0);
  // One callback for each show: the failed load, the new load, and the same banner put back after
  // the hide.
  EXPECT_EQ(heard.TakeWithoutRewardedLoads(), (Lines{"onBannerFailed", "onBannerLoaded", "onBannerLoaded"}));
}

// ---- Inneractive ---------------------------------------------------------------------------

TEST_F(AdapterTest, InneractiveHearsOnlyItsLatestRequestAndNothingAfterAHide) {
  InneractiveController* adapter = InneractiveController::GetInstance();
  EXPECT_TRUE(world.Logged("InneractiveController - Init"));
  EXPECT_FALSE(adapter->isInterstitialAvailable(""));
  EXPECT_FALSE(adapter->isIncentivizedAdAvailable(""));
  Heard heard(*adapter);
  adapter->showBannerAd(AdNetworkController::BannerPosition::Top, "");
  // Holds on to the first request's listener, because the refresh replaces InnerManager::listener
  // and the test still has to call the old one.
  const std::shared_ptr<IInnerListener> first = InnerManager::listener;
  adapter->refreshBannerAd(AdNetworkController::BannerPosition::Top, "");
  // The show and the refresh each took a new number, so the latest request is the second.
  EXPECT_EQ(InneractiveController::ListenerID, 2);
  world.ClearLogs();
  // Answers arriving on the replaced listener: it logs its own warning, but the adapter must not
  // pass them on as banner callbacks.
  first->onImpression();
  first->onError();
  EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning, "InnerListener onImpression"), 1u);
  EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning, "InnerListener onError"), 1u);
  // This counts the line "onImpression" without the "InnerListener" prefix, the one that appears
  // once the current listener is answered.
  EXPECT_EQ(world.LogCount("onImpression"), 0u);
  EXPECT_TRUE(heard.got.empty());
  // The plug-in answers the latest request through "inner_plugin".
  world.RunFor(1.0);
  EXPECT_EQ(heard.Take(), Lines{"onBannerLoaded"});
  // One accepted answer writes this line twice, yet raises a single onBannerLoaded.
  EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning, "onImpression"), 2u);
  // Both requests asked for Top; this adapter's banner is expected at the bottom all the same.
  EXPECT_EQ(sim.Overlay().Banner(SimNetwork::Inneractive), platform::BannerEdge::Bottom);
  adapter->hideBannerAd("");
  // The hide is given two frames before its result is checked.
  world.Step(2);
  // With the object and the listener both let go, no current listener is left for an answer that
  // comes after the hide.
  EXPECT_FALSE(InnerManager::obj);
  EXPECT_FALSE(InnerManager::listener);
  EXPECT_FALSE(sim.Overlay().Banner(SimNetwork::Inneractive).has_value());
}

}  // namespace
