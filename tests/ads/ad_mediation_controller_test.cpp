/*
 * Checks AdMediationController against simulated ad networks. A test builds a Rig from RigOptions,
 * asks for loads and shows or raises adapter callbacks by hand, and then looks at the controller's
 * events, the state of the ad kind and the log. Time passes when a test runs the rig's world, so
 * deadlines are checked by running to just before and just after them. Log texts are part of what
 * is checked, so rewording a message in the controller or an adapter breaks tests here. Tables
 * hold the cases that differ between ad kinds, and a new Rig per case keeps one case's state out
 * of the next.
 */
#include "ads/ad_mediation_controller.h"

#include "ads/adapters/app_lovin_controller.h"
#include "ads/adapters/ironsource_controller.h"
#include "ads_rig.h"
#include "engine/application.h"
#include "engine/time.h"
#include "platform/sim_ad_networks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using ads_testing::Config;
using ads_testing::Count;
using ads_testing::Entry;
using ads_testing::Listen;
using ads_testing::LoggedInOrder;
using ads_testing::Rig;
using ads_testing::RigOptions;
using platform::SimAdKind;
using platform::SimLoadOutcome;
using platform::SimNetwork;
using platform::SimShowOutcome;
using M = AdMediationController;

// The clock that nextAutoRetryLoadTime and nextAutoShowTime are compared with below.
double Now() { return engine::Time::RealtimeSinceStartup(); }

// ---- Start-up and network choice -----------------------------------------------------------

TEST(MediationStartUp, ReadsTheShippedConfigurationKeepsAndroidsNetworksAndSwitches) {
  RigOptions options;
  // With no configuration given by the test, the controller falls back on the shipped one, whose
  // values are expected below.
  options.config.reset();
  // The counter has to exist before the Rig: OnInited is raised while the Rig is being built, and
  // a later listener would count 0.
  Count inited(M::OnInited);
  Rig rig(options);
  EXPECT_TRUE(M::IsInited());
  EXPECT_EQ(M::GetInstance(), rig.amc);
  EXPECT_EQ(rig.amc->Networks(), (std::vector{AdNetworkType::AppLovin, AdNetworkType::Ironsource}));
  EXPECT_EQ(rig.amc->NetworkWeights(), (std::vector{3, 1}));
  // Banners have a list of their own, which may name a network that the full-screen list does not.
  EXPECT_EQ(rig.amc->BannerNetworks(), (std::vector{AdNetworkType::AppLovin, AdNetworkType::Inneractive}));
  // Configured intervals are copied; those at -1 leave the defaults.
  EXPECT_EQ(rig.amc->autoShowInterstitialInterval, 240.0f);
  EXPECT_EQ(rig.amc->autoShowVideoInterval, 180.0f);
  EXPECT_EQ(rig.amc->autoShowIncentivizedAdInterval, 180.0f);
  EXPECT_EQ(rig.amc->refreshBannerInterval, 60.0f);
  EXPECT_EQ(rig.amc->autoRetryBannerInterval, 30.0f);
  EXPECT_TRUE(
      LoggedInOrder(rig.world, {"- AMC - initMediation", "IronsourceController - Init", "- AMC - switchAdNetwork"}));
  // With weights 3 and 1 either network may be picked, so the line is matched without the
  // network's name.
  EXPECT_EQ(rig.world.Logs().CountContaining("- AMC - Switch adnetwork to: "), 1u);
  EXPECT_EQ(inited.n, 1);
}

// Entries meant for other devices are dropped, and the rest keep their order, with the weights
// list running parallel to the networks list. Weights are held between 0 and 999: -3 becomes 0,
// 5000 becomes 999 and 7 stays 7.
TEST(MediationStartUp, KeepsOnlyTheEntriesOfTheDeviceAndClampsWeights) {
  const std::vector<AdNetworkProfile> entries = {
      Entry(AdNetworkType::Heyzap, 1, PlatformType::IPhone),
      Entry(AdNetworkType::Chartboost, 1, PlatformType::IPad),
      Entry(AdNetworkType::Vungle, 5000, PlatformType::IUniversal),
      Entry(AdNetworkType::AppLovin, -3, PlatformType::GooglePlay),
      Entry(AdNetworkType::Mobfox, 1, PlatformType::AmazonKindle),
      Entry(AdNetworkType::Ironsource, 7, PlatformType::Universal),
  };
  const struct {
    engine::PlatformKind device;
    std::vector<AdNetworkType> kept;
    std::vector<int> weights;
  } cases[] = {
      {engine::PlatformKind::Android, {AdNetworkType::AppLovin, AdNetworkType::Ironsource}, {0, 7}},
      // The desktop build stands in for an Android phone.
      {engine::PlatformKind::Desktop, {AdNetworkType::AppLovin, AdNetworkType::Ironsource}, {0, 7}},
      {engine::PlatformKind::IPhone, {AdNetworkType::Vungle, AdNetworkType::Ironsource}, {999, 7}},
  };
  // The same six entries go through a new Rig per device, so the differences in the result come
  // from the platform alone.
  for (const auto& c : cases) {
    RigOptions options;
    options.world.platform = c.device;
    options.config = Config(entries);
    Rig rig(options);
    EXPECT_EQ(rig.amc->Networks(), c.kept) << static_cast<int>(c.device);
    EXPECT_EQ(rig.amc->NetworkWeights(), c.weights) << static_cast<int>(c.device);
  }
}

TEST(MediationStartUp, WeightedPicksFollowTheWeightsAndRoundRobinStartsAtTheSecondEntry) {
  // Each row has a single possible winner, whatever the draw: an entry of weight 0 loses to one
  // with a positive weight, as in 0, 0, 9 giving index 2. When the weights add up to 0 the pick
  // falls back to index 0.
  const struct {
    std::vector<int> weights;
    int pick;
  } weighted[] = {{{4}, 0}, {{0, 5}, 1}, {{0, 0}, 0}, {{0, 0, 9}, 2}};
  for (const auto& c : weighted) {
    std::vector<AdNetworkProfile> entries;
    // The entries share one network type because only the index of the pick is checked.
    for (int w : c.weights) entries.push_back(Entry(AdNetworkType::AppLovin, w));
    RigOptions options;
    options.config = Config(entries);
    Rig rig(options);
    // Repeating the pick 20 times keeps a wrong draw from passing by luck.
    for (int i = 0; i < 20; i++) {
      EXPECT_EQ(rig.amc->NextNetworkIndex(), c.pick) << c.weights.size();
      rig.amc->switchAdNetwork();
    }
  }
  RigOptions options;
  options.switchType = AdnetworkSwitchType::RoundRobin;
  options.config =
      Config({Entry(AdNetworkType::AppLovin), Entry(AdNetworkType::Ironsource), Entry(AdNetworkType::Vungle)});
  Rig rig(options);
  // The first pick is read before the test's own switches, so it shows where start-up left the
  // round: at index 1, not 0.
  std::vector<int> picks{rig.amc->NextNetworkIndex()};
  for (int i = 0; i < 4; i++) {
    rig.amc->switchAdNetwork();
    picks.push_back(rig.amc->NextNetworkIndex());
  }
  // Three entries make the index wrap after 2, so four switches lead from 1 through 2, 0 and 1
  // back to 2.
  EXPECT_EQ(picks, (std::vector{1, 2, 0, 1, 2}));
}

// Vungle is picked and logged, yet the adapter in use becomes AppLovin. The test then raises the
// same click on both adapters to see which one the mediation still listens to.
TEST(MediationStartUp, AnyPickButTheCurrentNetworkMakesAppLovinCurrentAndDetachesTheOldAdapter) {
  RigOptions options;
  options.config = Config({Entry(AdNetworkType::Vungle)});
  Rig rig(options);
  EXPECT_TRUE(rig.world.Logged("- AMC - Switch adnetwork to: Vungle"));
  ASSERT_EQ(rig.Adapter().getAdNetworkType(), AdNetworkType::AppLovin);
  // ironSource was the adapter before the start-up switch, so its click must no longer reach the
  // mediation's handler.
  IronsourceController::GetInstance()->onInterstitialClicked.Raise("");
  EXPECT_FALSE(rig.world.Logged("- AMC - onInterstitialClicked"));
  // The same click from the current adapter does get logged, which shows that the silence above
  // comes from the detached handler and not from a changed log text.
  rig.Adapter().onInterstitialClicked.Raise("");
  EXPECT_TRUE(rig.world.Logged("- AMC - onInterstitialClicked"));
}

// Mended: the start-up adapter used to stay without the mediation's handlers when the pick was
// ironSource, so no outcome ever arrived.
TEST(MediationStartUp, AStartUpPickOfIronsourceKeepsItAndHearsItsOutcomes) {
  RigOptions options;
  options.config = Config({Entry(AdNetworkType::Ironsource)});
  Rig rig(options);
  // The start-up adapter is already ironSource, so this pick takes the path for switching to the
  // same network, and the handlers must be attached on that path too.
  EXPECT_TRUE(LoggedInOrder(
      rig.world, {"- AMC - Switch adnetwork to: Ironsource", "- AMC - Attempt to switch to same adnetwork, ignore."}));
  ASSERT_EQ(rig.Adapter().getAdNetworkType(), AdNetworkType::Ironsource);
  Count loaded(M::OnIncentivizedAdLoaded);
  rig.amc->loadIncentivizedAd(0, true);
  // The loaded event can arrive only if the mediation's handlers are attached to the adapter, so
  // waiting for it proves the connection.
  EXPECT_TRUE(rig.world.RunUntil([&] { return loaded.n > 0; }, 5.0));
  EXPECT_FALSE(rig.State(ADType::IncentivizedAd).isBeingLoaded);
  // A second switch to the same network attaches nothing twice.
  rig.amc->switchAdNetwork();
  // Clearing the log first makes the count below cover this one click.
  rig.world.ClearLogs();
  rig.Adapter().onIncentivizedAdClicked.Raise("");
  // An exact count is needed: a handler attached twice would log the line twice, and a plain check
  // for its presence would still pass.
  EXPECT_EQ(rig.world.LogCount("- AMC - onIncentivizedAdClicked"), 1u);
}

// ---- Outcomes: which event before which switch, per kind -----------------------------------

TEST(MediationOutcomes, EachKindRaisesItsEventAndSwitchesInItsOwnOrder) {
  using Raise = AdNetworkController::Callbacks AdNetworkController::*;
  // Each row ties an adapter callback to the controller event it must lead to. Video raises its
  // event before the switch in its three rows and the incentivized ad switches first in its three.
  // The interstitial switches first after a failed show or a close, but raises its event first
  // after a failed load. A failed show is the one outcome here that also moves the next automatic
  // show time.
  const struct {
    ADType kind;
    Raise callback;
    engine::Event<>* event;
    const char* log;
    bool switchFirst;
    bool updatesAutoShowTime;
    // A close is heard only for a kind on screen.
    bool onScreenFirst = false;
  } cases[] = {
      {ADType::Interstitial, &AdNetworkController::onInterstitialFailedShowing, &M::OnInterstitialFailedShowing,
       "- AMC - OnInterstitialFailedShowing", true, true},
      {ADType::Video, &AdNetworkController::onVideoFailedShowing, &M::OnVideoFailedShowing,
       "- AMC - OnVideoFailedShowing", false, true},
      {ADType::IncentivizedAd, &AdNetworkController::onIncentivizedAdFailedShowing, &M::OnIncentivizedAdFailedShowing,
       "- AMC - OnIncentivizedAdFailedShowing", true, true},
      {ADType::Interstitial, &AdNetworkController::onInterstitialClosed, &M::OnInterstitialClosed,
       "- AMC - onInterstitialClosed", true, false, true},
      {ADType::Video, &AdNetworkController::onVideoClosed, &M::OnVideoClosed, "- AMC - onVideoClosed", false, false,
       true},
      {ADType::IncentivizedAd, &AdNetworkController::onIncentivizedAdClosed, &M::OnIncentivizedAdClosed,
       "- AMC - onIncentivizedAdClosed", true, false, true},
      {ADType::Interstitial, &AdNetworkController::onInterstitialFailedLoading, &M::OnInterstitialFailedLoading,
       "- AMC - onInterstitialFailedLoading", false, false},
      {ADType::Video, &AdNetworkController::onVideoFailedLoading, &M::OnVideoFailedLoading,
       "- AMC - onVideoFailedLoading", false, false},
      {ADType::IncentivizedAd, &AdNetworkController::onIncentivizedAdFailedLoading, &M::OnIncentivizedAdFailedLoading,
       "- AMC - onIncentivizedAdFailedLoading", true, false},
  };
  for (const auto& c : cases) {
    Rig rig;
    if (c.onScreenFirst) {
      // Getting the ad on screen writes log lines of its own, so they are cleared before the
      // counts are taken.
      ads_testing::PutOnScreen(rig, c.kind);
      rig.world.ClearLogs();
    }
    const std::string kindName = c.kind == ADType::Interstitial ? "Interstitial"
                                 : c.kind == ADType::Video      ? "Video"
                                                                : "IncentivizedAd";
    // Start-up has already logged a switch, so the checks compare with this count instead of with
    // fixed numbers.
    const std::size_t switchesBefore = rig.world.LogCount("- AMC - switchAdNetwork");
    std::size_t switchesAtEvent = 0;
    int raised = 0;
    // The listener reads the log from inside the event, which is what reveals the order. Starting
    // from a count of 1, a kind that switches first shows 2 here, and one that raises its event
    // first still shows 1.
    Listen listen(*c.event, [&] {
      raised++;
      switchesAtEvent = rig.world.LogCount("- AMC - switchAdNetwork");
    });
    (rig.Adapter().*c.callback).Raise("");
    EXPECT_EQ(raised, 1) << c.log;
    EXPECT_TRUE(rig.world.Logged(c.log)) << c.log;
    EXPECT_EQ(switchesAtEvent, switchesBefore + (c.switchFirst ? 1 : 0)) << c.log;
    // Whatever the order, one outcome leads to exactly one switch.
    EXPECT_EQ(rig.world.LogCount("- AMC - switchAdNetwork"), switchesBefore + 1) << c.log;
    // The line is matched up to the word from, because the times that follow it vary.
    EXPECT_EQ(rig.world.Logs().CountContaining("- AMC - Update next auto show " + kindName + " time from "),
              c.updatesAutoShowTime ? 1u : 0u)
        << c.log;
  }
}

// A listener may ask for a new load from inside a failure event. Whether the network switch still
// goes through then depends on whether it comes before or after that event for the kind.
TEST(MediationOutcomes, AReloadFromInsideAnEventRaisedBeforeTheSwitchRefusesTheSwitch) {
  const struct {
    engine::Event<>* event;
    AdNetworkController::Callbacks AdNetworkController::*callback;
    void (M::*reload)(float, bool);
    ADType kind;
    bool switchRefused;
  } cases[] = {
      // The interstitial raises its event first: the reload makes the kind busy before the switch.
      {&M::OnInterstitialFailedLoading, &AdNetworkController::onInterstitialFailedLoading, &M::loadInterstitial,
       ADType::Interstitial, true},
      // The incentivized ad switches first: the reload comes after it.
      {&M::OnIncentivizedAdFailedLoading, &AdNetworkController::onIncentivizedAdFailedLoading, &M::loadIncentivizedAd,
       ADType::IncentivizedAd, false},
  };
  for (const auto& c : cases) {
    Rig rig;
    // The load starts while the failure is still being handled, just as a game would do it from
    // its own listener.
    Listen reload(*c.event, [&] { (rig.amc->*c.reload)(0, true); });
    (rig.Adapter().*c.callback).Raise("");
    EXPECT_EQ(rig.world.LogCount("- AMC - Cannot switch adnetwork currently."), c.switchRefused ? 1u : 0u);
    // The reload itself is accepted in both cases; just the switch is affected.
    EXPECT_TRUE(rig.State(c.kind).isBeingLoaded);
    // The adapter is AppLovin with or without the refusal, so the log line above is what tells the
    // two cases apart.
    EXPECT_EQ(rig.Adapter().getAdNetworkType(), AdNetworkType::AppLovin);
  }
}

TEST(MediationOutcomes, LoadedReportsWithATagOrThatNobodyWaitsForAreIgnored) {
  const struct {
    AdNetworkController::Callbacks AdNetworkController::*callback;
    engine::Event<>* event;
    const char* name;
    const char* warning;
  } cases[] = {
      {&AdNetworkController::onInterstitialLoaded, &M::OnInterstitialLoaded, "Interstitial",
       "- AMC - Only happen if there is double cache"},
      {&AdNetworkController::onVideoLoaded, &M::OnVideoLoaded, "Video", "- AMC - Should not be happening..."},
      {&AdNetworkController::onIncentivizedAdLoaded, &M::OnIncentivizedAdLoaded, "IncentivizedAd",
       "- AMC - Should not be happening..."},
  };
  // No load is pending for the kind, and two reports come in. The one tagged server is logged and
  // dropped as an automatic fetch; the one with an empty tag passes that check and ends in the
  // warning that nobody was waiting.
  for (const auto& c : cases) {
    Rig rig;
    Count loaded(*c.event);
    (rig.Adapter().*c.callback).Raise("server");
    EXPECT_TRUE(rig.world.Logged(std::string("- AMC - on") + c.name + "Loaded (Server Auto Fetch): server. Ignore."));
    (rig.Adapter().*c.callback).Raise("");
    EXPECT_TRUE(LoggedInOrder(rig.world, {std::string("- AMC - on") + c.name + "Loaded: ", c.warning}));
    EXPECT_EQ(rig.world.Logs().Count(engine::LogLevel::Warning, c.warning), 1u);
    // Neither report may reach the game, which would otherwise take an ad it never asked for as
    // ready.
    EXPECT_EQ(loaded.n, 0) << c.name;
  }
}

TEST(MediationOutcomes, ShowsAreRefusedWhileAnotherAdIsOnScreenAndOfflineLoadsSilently) {
  Rig rig;
  ads_testing::PutOnScreen(rig, ADType::Interstitial);
  // The refusal below means something only if the interstitial really holds the screen, so the
  // test stops here otherwise.
  ASSERT_TRUE(rig.amc->isFullScreenAdShowing());
  rig.amc->showIncentivizedAd("");
  EXPECT_TRUE(
      rig.world.Logged("- AMC - Cannot show the IncentivizedAd: other full-screen ad showing or attempting to show."));
  // A refused show must leave no state behind, because a kind left trying to show would block
  // later shows.
  EXPECT_FALSE(rig.State(ADType::IncentivizedAd).isTryingToShow);
  EXPECT_FALSE(rig.State(ADType::IncentivizedAd).isShowed);
  // Closing the interstitial frees the screen, so it cannot be the cause of the refusals that
  // follow.
  rig.Adapter().onInterstitialClosed.Raise("");

  platform::AdProfile offline = ads_testing::Prompt();
  offline.offline = true;
  rig.sim.SetProfile(offline);
  rig.world.ClearLogs();
  rig.amc->loadInterstitial(0, true);
  rig.amc->loadIncentivizedAd(0, true);
  rig.amc->loadAndShowVideo(0, true);
  // Offline requests are turned away before the line that announces a load, for plain loads as
  // well as for load and show.
  EXPECT_EQ(rig.world.Logs().CountContaining("- AMC - Start cache"), 0u);
  EXPECT_FALSE(rig.State(ADType::Interstitial).isBeingLoaded);
  // Offline, a show is refused with the same line as for an occupied screen, although the
  // interstitial was closed above.
  rig.amc->showInterstitial("");
  EXPECT_TRUE(
      rig.world.Logged("- AMC - Cannot show the Interstitial: other full-screen ad showing or attempting to show."));
  EXPECT_FALSE(rig.State(ADType::Interstitial).isTryingToShow);
}

// Mended: the AppLovin adapter answered a show with nothing loaded with a warning only, which
// left the kind trying to show for ever.
TEST(MediationOutcomes, AnAppLovinShowWithNothingLoadedReportsFailedShowing) {
  const struct {
    void (M::*show)(const std::string&);
    engine::Event<>* failed;
    ADType kind;
    const char* warning;
    const char* handler;
  } cases[] = {
      {&M::showInterstitial, &M::OnInterstitialFailedShowing, ADType::Interstitial, "Interstitial not preloaded yet",
       "- AMC - OnInterstitialFailedShowing"},
      {&M::showIncentivizedAd, &M::OnIncentivizedAdFailedShowing, ADType::IncentivizedAd,
       "IncentivizedAd not preloaded yet", "- AMC - OnIncentivizedAdFailedShowing"},
  };
  // Nothing is loaded beforehand, so the adapter has to turn the show down itself.
  for (const auto& c : cases) {
    Rig rig;
    Count failed(*c.failed);
    (rig.amc->*c.show)("");
    EXPECT_EQ(rig.world.Logs().Count(engine::LogLevel::Warning, c.warning), 1u);
    // The adapter's warning comes before the mediation's handler, because it is the adapter's
    // failure report that calls the handler.
    EXPECT_TRUE(LoggedInOrder(rig.world, {c.warning, c.handler}));
    // No time is run between the show and this check, so the failure has to be reported within the
    // call itself.
    EXPECT_EQ(failed.n, 1);
    EXPECT_FALSE(rig.State(c.kind).isTryingToShow);
    // The screen counts as free again, so the next show of any kind is not held up by the failed
    // one.
    EXPECT_TRUE(rig.amc->canShowFullScreenAd());
  }
}

TEST(MediationOutcomes, AShowThatIsNeverAnsweredIsGivenUpAsFailedShowing) {
  Rig rig;
  // The simulated network accepts the show and then never reports back, which leaves the
  // mediation's own time limit as the only way out.
  rig.sim.ScriptShow(SimNetwork::AppLovin, SimAdKind::Rewarded, SimShowOutcome::Hang);
  Count loaded(M::OnIncentivizedAdLoaded);
  Count failed(M::OnIncentivizedAdFailedShowing);
  rig.amc->loadIncentivizedAd(0, true);
  // The ad must be loaded first; otherwise the show would fail at once for lack of an ad and the
  // time limit would never be tested.
  ASSERT_TRUE(rig.world.RunUntil([&] { return loaded.n > 0; }, 5.0));
  rig.amc->showIncentivizedAd("");
  ASSERT_TRUE(rig.State(ADType::IncentivizedAd).isTryingToShow);
  // The limit is read from the controller, so changing it does not break the test. The two runs
  // stop half a second before the limit and half a second after it.
  rig.world.RunFor(rig.amc->timeToWaitBeforeGiveUpShow - 0.5);
  EXPECT_EQ(failed.n, 0);
  rig.world.RunFor(1.0);
  EXPECT_EQ(failed.n, 1);
  EXPECT_TRUE(rig.world.Logged("- AMC - No answer to showing the IncentivizedAd in time. Give up."));
  EXPECT_FALSE(rig.State(ADType::IncentivizedAd).isTryingToShow);
}

TEST(MediationOutcomes, AShowedOrClosedReportForAKindNotShowingIsIgnoredWithAWarning) {
  using Raise = AdNetworkController::Callbacks AdNetworkController::*;
  const struct {
    ADType kind;
    Raise showedCallback;
    Raise closedCallback;
    engine::Event<>* showed;
    engine::Event<>* closed;
    const char* name;
  } cases[] = {
      {ADType::Interstitial, &AdNetworkController::onInterstitialShowed, &AdNetworkController::onInterstitialClosed,
       &M::OnInterstitialShowed, &M::OnInterstitialClosed, "Interstitial"},
      {ADType::Video, &AdNetworkController::onVideoShowed, &AdNetworkController::onVideoClosed, &M::OnVideoShowed,
       &M::OnVideoClosed, "Video"},
      {ADType::IncentivizedAd, &AdNetworkController::onIncentivizedAdShowed,
       &AdNetworkController::onIncentivizedAdClosed, &M::OnIncentivizedAdShowed, &M::OnIncentivizedAdClosed,
       "IncentivizedAd"},
  };
  // First both reports arrive with no show asked for, then the same reports arrive in the course
  // of a real show. The second half proves that the guard lets proper reports through.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    Count showed(*c.showed);
    Count closed(*c.closed);
    // The log is emptied so that the start-up switch does not spoil the check for zero switches
    // below.
    rig.world.ClearLogs();
    (rig.Adapter().*c.showedCallback).Raise("");
    (rig.Adapter().*c.closedCallback).Raise("");
    const std::string showedWarning = std::string("- AMC - on") + c.name + "Showed while not trying to show. Ignore.";
    const std::string closedWarning = std::string("- AMC - on") + c.name + "Closed while not showed. Ignore.";
    EXPECT_EQ(rig.world.Logs().Count(engine::LogLevel::Warning, showedWarning), 1u);
    EXPECT_EQ(rig.world.Logs().Count(engine::LogLevel::Warning, closedWarning), 1u);
    EXPECT_EQ(showed.n, 0);
    EXPECT_EQ(closed.n, 0);
    EXPECT_FALSE(rig.State(c.kind).isShowed);
    // An ignored report must not mark the screen as taken, or shows would be blocked with no ad up
    // to close.
    EXPECT_TRUE(rig.amc->canShowFullScreenAd());
    // A proper close switches the network; an ignored one must not.
    EXPECT_EQ(rig.world.LogCount("- AMC - switchAdNetwork"), 0u);
    // Once asked for and on screen, the same reports count.
    ads_testing::PutOnScreen(rig, c.kind);
    (rig.Adapter().*c.closedCallback).Raise("");
    EXPECT_EQ(showed.n, 1);
    EXPECT_EQ(closed.n, 1);
    // The warnings are still at one each, so the reports of the real show did not set them off
    // again.
    EXPECT_EQ(rig.world.Logs().Count(engine::LogLevel::Warning, showedWarning), 1u);
    EXPECT_EQ(rig.world.Logs().Count(engine::LogLevel::Warning, closedWarning), 1u);
  }
}

// Given up as failed, a show must not come on screen later: its close would raise
// OnIncentivizedAdClosed, the game's reward, with nothing asked.
TEST(MediationOutcomes, AShowThatAnswersAfterTheGiveUpIsCancelledAndNeverComesOnScreen) {
  // Each adapter has its own way to cancel a show, so both networks are tried. A configuration
  // with a single entry fixes which one is used.
  for (AdNetworkType network : {AdNetworkType::AppLovin, AdNetworkType::Ironsource}) {
    SCOPED_TRACE(AdNetworkTypeName(network));
    RigOptions options;
    options.config = Config({Entry(network)});
    Rig rig(options);
    const SimNetwork simNetwork = network == AdNetworkType::AppLovin ? SimNetwork::AppLovin : SimNetwork::IronSource;
    // Late differs from Hang in that the network does answer, but after the mediation has given
    // up.
    rig.sim.ScriptShow(simNetwork, SimAdKind::Rewarded, SimShowOutcome::Late);
    rig.amc->loadIncentivizedAd(0, true);
    ASSERT_TRUE(rig.world.RunUntil([&] { return rig.amc->isIncentivizedAdAvailable(""); }, 5.0));
    rig.world.Step(2);
    // These counters are made after the load, right before the show whose outcome they watch.
    Count showed(M::OnIncentivizedAdShowed);
    Count completed(M::OnIncentivizedAdCompleted);
    Count closed(M::OnIncentivizedAdClosed);
    Count failed(M::OnIncentivizedAdFailedShowing);
    rig.amc->showIncentivizedAd("");
    ASSERT_TRUE(rig.State(ADType::IncentivizedAd).isTryingToShow);
    rig.world.RunFor(rig.amc->timeToWaitBeforeGiveUpShow + 0.5);
    EXPECT_EQ(failed.n, 1);
    // The order matters: the adapter is told to cancel before the failure is handled, so a game
    // reacting to the failure finds the old show already called off.
    EXPECT_TRUE(LoggedInOrder(rig.world, {"- AMC - No answer to showing the IncentivizedAd in time. Give up.",
                                          network == AdNetworkType::AppLovin ? "AppLovin - cancelShowIncentivizedAd"
                                                                             : "Ironsource - cancelShowIncentivizedAd",
                                          "- AMC - OnIncentivizedAdFailedShowing"}));
    // Past the time the late show would have come on screen.
    rig.world.RunFor(platform::kLateShowSeconds);
    EXPECT_FALSE(rig.sim.ShownAd().has_value());
    // Zero in these three means that the game saw no trace of the cancelled show beyond its
    // failure.
    EXPECT_EQ(showed.n, 0);
    EXPECT_EQ(completed.n, 0);
    EXPECT_EQ(closed.n, 0);
    // The late show is stopped at the adapter; it does not merely arrive and get ignored by the
    // mediation, which would have left this warning.
    EXPECT_EQ(rig.world.Logs().CountContaining("while not trying to show"), 0u);
    EXPECT_TRUE(rig.amc->canShowFullScreenAd());
  }
}

// ---- Timers --------------------------------------------------------------------------------

TEST(MediationTimers, ALoadThatNeverAnswersIsAbandonedOnTimeAndLoadedAgain) {
  // Video is not among the cases; the rows differ in the kind, the load method and the wording of
  // the retry line.
  const struct {
    SimAdKind simKind;
    ADType kind;
    void (M::*load)(float, bool);
    engine::Event<>* loaded;
    const char* name;
    const char* retryLine;
  } cases[] = {
      {SimAdKind::Interstitial, ADType::Interstitial, &M::loadInterstitial, &M::OnInterstitialLoaded, "Interstitial",
       "- AMC - Auto Retry Load Interstitial time reached. Prepare to load again."},
      {SimAdKind::Rewarded, ADType::IncentivizedAd, &M::loadIncentivizedAd, &M::OnIncentivizedAdLoaded,
       "IncentivizedAd", "- AMC - Auto Retry Load Incentivized Ad time reached. Prepare to load again."},
  };
  for (const auto& c : cases) {
    Rig rig;
    // The first load never gets an answer, so isBeingLoaded would stay true if the retry time did
    // not end it.
    rig.sim.ScriptLoad(SimNetwork::AppLovin, c.simKind, SimLoadOutcome::Hang);
    Count loaded(*c.loaded);
    const double asked = Now();
    (rig.amc->*c.load)(5, true);
    EXPECT_TRUE(LoggedInOrder(rig.world, {std::string("- AMC - Start cache ") + c.name,
                                          std::string("- AMC - Start loading the ") + c.name + " after 5 seconds",
                                          std::string("- AMC - Set auto-retry-load ") + c.name + " to: True"}));
    // The wait for an answer is counted from the delayed start: 5 seconds of delay and 60 seconds
    // of waiting give 65.
    EXPECT_NEAR(rig.State(c.kind).nextAutoRetryLoadTime, asked + 65.0, 1e-6);
    // Stopping at 64.9 seconds leaves the deadline just ahead, and the run of up to 0.2 seconds
    // below crosses it.
    rig.world.RunFor(64.9);
    EXPECT_EQ(rig.world.LogCount(c.retryLine), 0u);
    EXPECT_TRUE(rig.State(c.kind).isBeingLoaded);
    rig.world.RunUntil([&] { return rig.world.Logged(c.retryLine); }, 0.2);
    const double retried = Now();
    // The deadline is noticed on a frame, so the retry may come up to one frame of 1/60 second
    // late.
    EXPECT_NEAR(retried, asked + 65.0, 1.0 / 60 + 1e-6);
    // The retry does not repeat the original delay of 5 seconds, so the next deadline is 60
    // seconds after it and not 65.
    EXPECT_TRUE(rig.world.Logged(std::string("- AMC - Start loading the ") + c.name + " after 0 seconds"));
    EXPECT_TRUE(rig.State(c.kind).isBeingLoaded);
    EXPECT_NEAR(rig.State(c.kind).nextAutoRetryLoadTime, retried + 60.0, 1e-3);
    // The second load is a fresh request, which fills.
    EXPECT_TRUE(rig.world.RunUntil([&] { return loaded.n == 1; }, 5.0));
    EXPECT_FALSE(rig.State(c.kind).isBeingLoaded);
  }
}

// A session started offline: nothing would ask for ads again, since the answers that make the
// game reload never come.
TEST(MediationTimers, ALoadRefusedOfflineIsRetriedWhenTheNetworkComesBackAtMostOncePerWait) {
  const struct {
    ADType kind;
    void (M::*load)(float, bool);
    engine::Event<>* loaded;
    const char* retryLine;
  } cases[] = {
      {ADType::IncentivizedAd, &M::loadIncentivizedAd, &M::OnIncentivizedAdLoaded,
       "- AMC - Network reachable again. Retry loading the IncentivizedAd"},
      {ADType::Interstitial, &M::loadInterstitial, &M::OnInterstitialLoaded,
       "- AMC - Network reachable again. Retry loading the Interstitial"},
  };
  auto offline = [](Rig& rig) {
    platform::AdProfile p = ads_testing::Prompt();
    p.offline = true;
    rig.sim.SetProfile(p);
  };
  auto online = [](Rig& rig) {
    rig.sim.SetProfile(ads_testing::Prompt());
    engine::Application::SetReachability(engine::NetworkReachability::ReachableViaCarrier);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.retryLine);
    Rig rig;
    Count loaded(*c.loaded);
    offline(rig);
    (rig.amc->*c.load)(0, true);
    // A full minute offline shows that the request is kept waiting and not tried over and over.
    rig.world.RunFor(60.0);
    EXPECT_EQ(rig.world.LogCount(c.retryLine), 0u);
    // A load refused offline does not count as in progress; it is remembered in loadWhenReachable
    // instead, so the kind stays free.
    EXPECT_FALSE(rig.State(c.kind).isBeingLoaded);
    EXPECT_TRUE(rig.State(c.kind).loadWhenReachable);

    // Back online: retried at once, with the retry flag it was asked with.
    online(rig);
    rig.world.Step(2);
    EXPECT_EQ(rig.world.LogCount(c.retryLine), 1u);
    // The minimum wait before another such retry runs from this moment.
    const double retried = Now();
    EXPECT_TRUE(rig.State(c.kind).enableAutoRetryLoad);
    // The mark is cleared once the retry is made, or the same request would be repeated.
    EXPECT_FALSE(rig.State(c.kind).loadWhenReachable);
    ASSERT_TRUE(rig.world.RunUntil([&] { return loaded.n == 1; }, 5.0));

    // The network goes and comes back within the wait: the next try waits for its end.
    offline(rig);
    (rig.amc->*c.load)(0, true);
    // Two seconds is well inside the wait, so coming back online must not start a load straight
    // away this time.
    rig.world.RunFor(2.0);
    online(rig);
    ASSERT_TRUE(rig.world.RunUntil([&] { return rig.world.LogCount(c.retryLine) == 2u; }, 40.0));
    // The second retry is measured from the first one, not from the return of the network, with
    // two frames of tolerance.
    EXPECT_NEAR(Now(), retried + rig.amc->timeToWaitBeforeRetryLoadWhenReachable, 2.0 / 60);
    ASSERT_TRUE(rig.world.RunUntil([&] { return loaded.n == 2; }, 5.0));

    // Online, a refusal (the kind busy) is not remembered.
    (rig.amc->*c.load)(0, true);
    (rig.amc->*c.load)(0, true);
    // The second of the two calls is refused because the first is still loading. Remembering that
    // refusal would cause a needless extra load later, so the mark is for offline refusals alone.
    EXPECT_FALSE(rig.State(c.kind).loadWhenReachable);
  }
}

// In dev mode the interstitial shows without a load before it. The test follows one such show
// through to its close, then checks that the screen is released for the automatic ones.
TEST(MediationTimers, InDevModeAnAppLovinInterstitialClosesAfterItsLengthAndTheNextOneShows) {
  RigOptions options;
  options.world.devMode = true;
  Rig rig(options);
  ASSERT_EQ(rig.Adapter().getAdNetworkType(), AdNetworkType::AppLovin);
  Count showed(M::OnInterstitialShowed);
  Count closed(M::OnInterstitialClosed);
  // The length comes from the simulated network, so the checks just before and after the close
  // follow any change to it.
  const double length = rig.sim.ShowLength(SimNetwork::AppLovin, SimAdKind::Interstitial);
  rig.amc->autoShowInterstitialInterval = 10;
  rig.amc->showInterstitial("");
  EXPECT_EQ(showed.n, 1);
  EXPECT_TRUE(rig.amc->isFullScreenAdShowing());
  rig.world.RunFor(length - 0.2);
  EXPECT_EQ(closed.n, 0);
  EXPECT_FALSE(rig.amc->canShowFullScreenAd());
  // The two runs add up to 0.2 seconds past the ad's length, enough for the close to arrive.
  rig.world.RunFor(0.4);
  EXPECT_EQ(closed.n, 1);
  EXPECT_TRUE(LoggedInOrder(rig.world, {"AppLovin - showInterstitial", "- AMC - onInterstitialShowed",
                                        "AppLovin - _onInterstitialClosed", "- AMC - onInterstitialClosed"}));
  EXPECT_FALSE(rig.amc->isFullScreenAdShowing());
  EXPECT_TRUE(rig.amc->canShowFullScreenAd());
  // The automatic interstitials go on showing.
  rig.amc->startAutoAd(1);
  // With a first delay of 1 second and an interval of 10, 30 seconds leave ample room for the two
  // further shows needed to reach 3.
  rig.world.RunFor(30.0);
  EXPECT_GE(showed.n, 3);
  // An ad that is still up when the run ends has been counted as showed but not yet as closed,
  // hence the allowance of 1.
  EXPECT_EQ(closed.n, showed.n - (rig.amc->isFullScreenAdShowing() ? 1 : 0));
}

// An abandoned load and show does not start over by itself as a plain load does. It gives up the
// load, keeps the wish to show, and the next plain load fulfils it.
TEST(MediationTimers, AnAbandonedLoadAndShowKeepsItsShowForTheNextLoad) {
  Rig rig;
  rig.sim.ScriptLoad(SimNetwork::AppLovin, SimAdKind::Interstitial, SimLoadOutcome::Hang);
  rig.amc->loadAndShowInterstitial(0, true);
  EXPECT_TRUE(LoggedInOrder(rig.world, {"- AMC - Start cache & show Interstitial",
                                        "- AMC - Start loading the Interstitial after 0 seconds"}));
  // One second more than the 60 seconds a load may stay unanswered.
  rig.world.RunFor(61.0);
  EXPECT_TRUE(
      LoggedInOrder(rig.world, {"- AMC - no cached interstitial, load.",
                                "- AMC - Auto Retry Load Interstitial time reached. Prepare to load & show again."}));
  // The load is over, which lets a new one be accepted, while showAfterLoaded outlives it.
  EXPECT_FALSE(rig.State(ADType::Interstitial).isBeingLoaded);
  EXPECT_TRUE(rig.State(ADType::Interstitial).showAfterLoaded);
  Count showed(M::OnInterstitialShowed);
  // This call asks for a load alone; the show that follows comes from the flag kept above.
  rig.amc->loadInterstitial(0, true);
  EXPECT_TRUE(rig.world.RunUntil([&] { return showed.n == 1; }, 5.0));
  EXPECT_TRUE(LoggedInOrder(rig.world, {"- AMC - onInterstitialLoaded: ", "- AMC - Start showing the Interstitial",
                                        "- AMC - onInterstitialShowed"}));
}

// The new time is the later of the planned one and the end of the quiet period: 100 against 30
// stays 100, 10 against 30 becomes 30, and 10 against 0 stays 10. The adjustment is logged only
// when the time really moves.
TEST(MediationTimers, EnsuringAQuietPeriodNeverMovesTheNextAutomaticShowEarlier) {
  const struct {
    float startDelay;
    float ensure;
    double expectedFromNow;
    bool adjusted;
  } cases[] = {{100, 30, 100, false}, {10, 30, 30, true}, {10, 0, 10, false}};
  for (const auto& c : cases) {
    Rig rig;
    rig.amc->startAutoShowInterstitialRegularly(c.startDelay, true);
    EXPECT_TRUE(rig.world.Logged("- AMC - Start auto show Interstitial regularly, with guaranteedDelay: " +
                                 std::to_string(static_cast<int>(c.startDelay))));
    rig.world.ClearLogs();
    // Taken right before the call, with no time run since the start, so both the start delay and
    // the quiet period count from it.
    const double now = Now();
    rig.amc->ensureAutoShowIntersitialNotShowFor(c.ensure);
    EXPECT_NEAR(rig.State(ADType::Interstitial).nextAutoShowTime, now + c.expectedFromNow, 1e-6);
    EXPECT_EQ(rig.world.Logs().CountContaining("- AMC - Adjusted nextAutoShowInterstitialTime to: "),
              c.adjusted ? 1u : 0u);
  }
}

TEST(MediationTimers, AutomaticInterstitialsShowAtTheirIntervalUntilStopped) {
  Rig rig;
  // The interval is set before the start, so the first automatic show already plans its successor
  // 20 seconds on.
  rig.amc->autoShowInterstitialInterval = 20;
  Count showed(M::OnInterstitialShowed);
  Count closed(M::OnInterstitialClosed);
  rig.amc->startAutoAd(5);
  rig.world.RunFor(4.5);
  EXPECT_EQ(showed.n, 0);
  // This brings the total to 6 seconds, one past the first delay of 5.
  rig.world.RunFor(1.5);
  EXPECT_EQ(showed.n, 1);
  // Every show sets the next one an interval later: about 25.5 s and 45.5 s.
  rig.world.RunFor(50.0);
  // The total is now 56 seconds: the third show has come and gone, and a fourth would be due only
  // at about 65.5.
  EXPECT_EQ(showed.n, 3);
  EXPECT_EQ(closed.n, 3);
  rig.amc->stopAllAutoAds();
  EXPECT_TRUE(rig.world.Logged("- AMC - STOP auto show Interstitial regularly"));
  // Another 60 seconds would have held several more shows at this interval, so a count still at 3
  // proves that the stop took effect.
  rig.world.RunFor(60.0);
  EXPECT_EQ(showed.n, 3);
}

}  // namespace
