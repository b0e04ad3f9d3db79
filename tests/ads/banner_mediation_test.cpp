/*
 * Drives AdMediationController's banner requests through a simulated world and checks them from
 * three sides: the log lines, the static banner events and the strip on the simulated overlay.
 * Most tests build a Rig, call show, refresh or hide, then run simulated time until an event count
 * or log count is reached. The first group covers which adapter serves a banner and where its
 * handlers are attached, the second the refresh, retry and give-up timing, the last the frame in
 * which the strip appears. Outcomes of ad loads are scripted before the request that is to meet
 * them, so the order of those two calls matters.
 */
#include "ads/ad_mediation_controller.h"
#include "ads/adapters/app_lovin_controller.h"
#include "ads/adapters/ironsource_controller.h"
#include "ads_rig.h"
#include "engine/time.h"
#include "platform/sim_ad_networks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using ads_testing::Config;
using ads_testing::Count;
using ads_testing::Entry;
using ads_testing::LoggedInOrder;
using ads_testing::Rig;
using ads_testing::RigOptions;
using platform::SimAdKind;
using platform::SimLoadOutcome;
using platform::SimNetwork;
using Position = AdNetworkController::BannerPosition;
using M = AdMediationController;

// The counts of these lines tell a show request from a refresh request, since both end in the same
// loaded and failed events. They have to match the controller's log text exactly.
constexpr const char* kShowLine = "- AMC - Start showing the BannerAd";
constexpr const char* kRefreshLine = "- AMC - Start refreshing the BannerAd";
constexpr const char* kSameLine = "- AMC - Attempt to switch to same banner network, ignore.";

// Real seconds, which SetTimeScale does not stretch. BannerState::nextRefreshTime is on this
// clock, while the retry wait runs on engine::Time::Elapsed().
double Now() { return engine::Time::RealtimeSinceStartup(); }

// The full-screen network AppLovin, these banner networks (round robin), and the banner intervals.
RigOptions BannerOptions(std::vector<AdNetworkProfile> banners, int refresh = -1, int retry = -1) {
  // A retry of -1 leaves the controller with 30 seconds, which the retry test asserts before it
  // relies on it.
  RigOptions options;
  options.config->adMediationProfile.bannerNetworkProfiles = std::move(banners);
  options.config->adMediationProfile.refreshBannerInterval = refresh;
  options.config->adMediationProfile.autoRetryBannerInterval = retry;
  return options;
}

// Asks the simulated overlay and not the controller, so a test sees what is really on screen. An
// empty result means that the network has no strip up.
std::optional<platform::BannerEdge> StripOf(Rig& rig, SimNetwork network) { return rig.sim.Overlay().Banner(network); }

// ---- Network choice ------------------------------------------------------------------------

TEST(BannerNetworkChoice, AnEmptyBannerListShowsThroughTheFullScreenAdapterWithoutASwitch) {
  // The default rig has no banner profiles, so the banner controller is the full-screen adapter
  // itself.
  Rig rig;
  ASSERT_TRUE(rig.amc->BannerNetworks().empty());
  EXPECT_EQ(rig.amc->getBannerController(), rig.amc->CurrentAdNetworkController());
  EXPECT_TRUE(rig.amc->canSwitchBannerNetwork());
  Count loaded(M::OnBannerLoaded);
  rig.world.ClearLogs();
  rig.amc->showBannerAd(Position::Bottom, "");
  EXPECT_TRUE(LoggedInOrder(rig.world, {"- AMC - switchBannerNetwork", kShowLine}));
  // The switch is entered, as the line above shows, but with an empty list there is no network to
  // pick and so no pick is logged.
  EXPECT_EQ(rig.world.Logs().CountContaining("- AMC - Switch banner network to: "), 0u);
  ASSERT_TRUE(rig.world.RunUntil([&] { return loaded.n > 0; }, 5.0));
  EXPECT_EQ(StripOf(rig, SimNetwork::AppLovin), platform::BannerEdge::Bottom);
  EXPECT_EQ(rig.amc->GetBannerState().position, Position::Bottom);
  // The extra seconds give a second loaded event time to arrive, as it would if the handlers were
  // attached twice.
  rig.world.RunFor(3.0);
  EXPECT_EQ(loaded.n, 1);
}

// The banner network differs from the full-screen one here, so the first show really switches and
// the later ones meet the same-network test.
TEST(BannerNetworkChoice, IronsourceOnlyHidesTheAppLovinBannerOnceThenKeepsIronsource) {
  Rig rig(BannerOptions({Entry(AdNetworkType::Ironsource)}));
  ASSERT_EQ(rig.Adapter().getAdNetworkType(), AdNetworkType::AppLovin);
  // An AppLovin banner up before the first switch.
  AppLovinController::GetInstance()->showBannerAd(Position::Top, "");
  ASSERT_TRUE(rig.world.RunUntil([&] { return StripOf(rig, SimNetwork::AppLovin).has_value(); }, 5.0));
  Count loaded(M::OnBannerLoaded);
  Count clicked(M::OnBannerClicked);
  rig.world.ClearLogs();

  // No frame runs between this call and the next check, so the old network's strip has to be
  // hidden within the call itself.
  rig.amc->showBannerAd(Position::Bottom, "");
  EXPECT_FALSE(StripOf(rig, SimNetwork::AppLovin).has_value());
  EXPECT_TRUE(LoggedInOrder(
      rig.world, {"- AMC - switchBannerNetwork", "- AMC - Switch banner network to: Ironsource", kShowLine}));
  EXPECT_FALSE(rig.world.Logged(kSameLine));
  ASSERT_NE(rig.amc->getBannerController(), nullptr);
  EXPECT_EQ(rig.amc->getBannerController()->getAdNetworkType(), AdNetworkType::Ironsource);
  // The full-screen side keeps its own adapter.
  EXPECT_EQ(rig.Adapter().getAdNetworkType(), AdNetworkType::AppLovin);
  ASSERT_TRUE(rig.world.RunUntil([&] { return loaded.n == 1; }, 5.0));
  EXPECT_EQ(StripOf(rig, SimNetwork::IronSource), platform::BannerEdge::Bottom);

  // Each further show picks ironSource again from a list of one. The same-network line is followed
  // by the show line, so ignoring the switch must not stop the show.
  for (int i = 0; i < 3; i++) {
    rig.world.ClearLogs();
    rig.amc->showBannerAd(Position::Bottom, "");
    EXPECT_TRUE(LoggedInOrder(rig.world, {"- AMC - Switch banner network to: Ironsource", kSameLine, kShowLine}));
    rig.world.RunFor(2.0);
    // The ironSource banner loaded once is displayed again, not loaded again, and heard of.
    EXPECT_EQ(StripOf(rig, SimNetwork::IronSource), platform::BannerEdge::Bottom);
  }
  // The logs are cleared at the start of each round, so this count covers the last show: the
  // adapter reported no new load for it.
  EXPECT_EQ(rig.world.LogCount("Ironsource - BannerAdLoadedEvent"), 0u);
  // One event from the first load and one for each of the three repeated shows: 1 + 3 = 4.
  EXPECT_EQ(loaded.n, 4);
  // Handlers attached once: one tap, one event.
  ASSERT_TRUE(rig.sim.TapBanner(SimNetwork::IronSource));
  // Half a second leaves room for a second click event, which a doubled handler would raise.
  rig.world.RunFor(0.5);
  EXPECT_EQ(clicked.n, 1);
  EXPECT_EQ(rig.world.LogCount("- AMC - onBannerClicked"), 1u);
}

// Mended: with the banner list naming the full-screen adapter's network, the switch stopped at
// the same-network test and no banner handler was ever attached, so no banner event came.
TEST(BannerNetworkChoice, ABannerListOfTheFullScreenNetworkShowsThroughThatAdapterAndHearsEveryBannerOnce) {
  const struct {
    AdNetworkType network;
    const char* switchLine;
  } cases[] = {
      {AdNetworkType::AppLovin, "- AMC - Switch banner network to: AppLovin"},
      // The start-up pick of ironSource keeps the start-up adapter, which no switch attached.
      {AdNetworkType::Ironsource, "- AMC - Switch banner network to: Ironsource"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(AdNetworkTypeName(c.network));
    // The same network stands in the banner list and in the full-screen list, so one adapter
    // serves both and the switch finds its network already in use from the first show on.
    RigOptions options = BannerOptions({Entry(c.network)});
    options.config->adMediationProfile.adNetworkProfiles = {Entry(c.network)};
    Rig rig(options);
    ASSERT_EQ(rig.Adapter().getAdNetworkType(), c.network);
    Count loaded(M::OnBannerLoaded);
    for (int show = 1; show <= 3; show++) {
      rig.world.ClearLogs();
      rig.amc->showBannerAd(Position::Bottom, "");
      EXPECT_TRUE(LoggedInOrder(rig.world, {c.switchLine, kSameLine, kShowLine}));
      EXPECT_EQ(rig.amc->getBannerController(), rig.amc->CurrentAdNetworkController());
      // AppLovin loads a banner for every show; ironSource displays its first one again.
      const int expected = show;
      ASSERT_TRUE(rig.world.RunUntil([&] { return loaded.n == expected; }, 5.0)) << show;
      // Waiting past the expected count and comparing again catches a late duplicate, which the
      // wait above would miss because it stops at the first match.
      rig.world.RunFor(2.0);
      EXPECT_EQ(loaded.n, expected);
    }
    // The logs were cleared before the last show, so this is one line for one show, although three
    // shows have gone through the same handlers.
    EXPECT_EQ(rig.world.LogCount("- AMC - onBannerLoaded"), 1u);
    // The attachment is recorded by adapter. It has to name the adapter in use even though the
    // switch stopped at the same-network test.
    EXPECT_EQ(rig.amc->GetBannerState().handlersAttachedTo, rig.amc->CurrentAdNetworkController());
  }
}

// The first pick is the second entry of the list, so the round robin moves on before it picks.
// Four shows over two entries give Ironsource, AppLovin, Ironsource, AppLovin.
TEST(BannerNetworkChoice, RoundRobinAlternatesStartingWithIronsourceAndEachBannerIsHeardOnce) {
  Rig rig(BannerOptions({Entry(AdNetworkType::AppLovin), Entry(AdNetworkType::Ironsource)}));
  // The order expected below holds for round robin alone, so the switch type is checked first.
  ASSERT_EQ(rig.amc->bannerNetworkSwitchType, AdnetworkSwitchType::RoundRobin);
  Count loaded(M::OnBannerLoaded);
  std::vector<AdNetworkType> served;
  // AppLovin loads a banner for every show; ironSource displays the one it loaded first again,
  // and each is heard of.
  for (int show = 1; show <= 4; show++) {
    rig.amc->showBannerAd(Position::Bottom, "");
    served.push_back(rig.amc->getBannerController()->getAdNetworkType());
    const int expected = show;
    ASSERT_TRUE(rig.world.RunUntil([&] { return loaded.n == expected; }, 5.0)) << show;
    rig.world.RunFor(2.0);
    EXPECT_EQ(loaded.n, expected);
    // One strip on screen: the switch hid the other network's.
    const SimNetwork up = served.back() == AdNetworkType::AppLovin ? SimNetwork::AppLovin : SimNetwork::IronSource;
    const SimNetwork other = up == SimNetwork::AppLovin ? SimNetwork::IronSource : SimNetwork::AppLovin;
    EXPECT_TRUE(StripOf(rig, up).has_value()) << show;
    EXPECT_FALSE(StripOf(rig, other).has_value()) << show;
  }
  EXPECT_EQ(served, (std::vector{AdNetworkType::Ironsource, AdNetworkType::AppLovin, AdNetworkType::Ironsource,
                                 AdNetworkType::AppLovin}));
  // The logs are not cleared in this test, so the counts span all four shows: two picks of each
  // network.
  EXPECT_EQ(rig.world.LogCount("- AMC - Switch banner network to: Ironsource"), 2u);
  EXPECT_EQ(rig.world.LogCount("- AMC - Switch banner network to: AppLovin"), 2u);
  // Neighbouring picks differ in a list of two, so the same-network test is not met at all.
  EXPECT_EQ(rig.world.LogCount(kSameLine), 0u);
}

// Mended: banner handlers follow the full-screen adapter when it changes under a banner that
// uses it; they stayed on the old one, deaf to the adapter that now serves banners.
TEST(BannerNetworkChoice, BannerHandlersFollowTheFullScreenAdapterWhenItChanges) {
  RigOptions options;
  // Round robin from index 0: the start-up pick is Ironsource (kept), the next Vungle (AppLovin).
  options.config = Config({Entry(AdNetworkType::Vungle), Entry(AdNetworkType::Ironsource)});
  // The start-up pick and the later switchAdNetwork call both depend on this order. With it the
  // adapter changes from ironSource to AppLovin on the first switch.
  options.switchType = AdnetworkSwitchType::RoundRobin;
  Rig rig(options);
  ASSERT_EQ(rig.Adapter().getAdNetworkType(), AdNetworkType::Ironsource);
  Count loaded(M::OnBannerLoaded);
  Count clicked(M::OnBannerClicked);
  // The banner uses the full-screen adapter, so this show attaches the handlers to ironSource.
  // That is the state which the switch below has to move.
  rig.amc->showBannerAd(Position::Bottom, "");
  ASSERT_TRUE(rig.world.RunUntil([&] { return loaded.n == 1; }, 5.0));
  EXPECT_EQ(rig.amc->GetBannerState().handlersAttachedTo, IronsourceController::GetInstance());

  // No banner request follows before the checks, so the handlers have to move as part of the
  // full-screen switch.
  rig.amc->switchAdNetwork();
  ASSERT_EQ(rig.Adapter().getAdNetworkType(), AdNetworkType::AppLovin);
  EXPECT_EQ(rig.amc->getBannerController(), AppLovinController::GetInstance());
  EXPECT_EQ(rig.amc->GetBannerState().handlersAttachedTo, AppLovinController::GetInstance());
  // Both adapters raise a click and one may count. A total of 1 alone would not tell which one was
  // heard; the attachment check above and the AppLovin click further down settle that.
  AppLovinController::GetInstance()->onBannerClicked.Raise("");
  IronsourceController::GetInstance()->onBannerClicked.Raise("");
  EXPECT_EQ(clicked.n, 1);
  // Another full-screen switch to the same adapter attaches nothing twice.
  rig.amc->switchAdNetwork();
  AppLovinController::GetInstance()->onBannerClicked.Raise("");
  // 1 + 1 = 2. Handlers attached twice to AppLovin would count the last click double and give 3.
  EXPECT_EQ(clicked.n, 2);
}

// Built on a bare World because a Rig comes with its adapter in place. Each of the three requests
// has to stop at its null check.
TEST(BannerNetworkChoice, WithoutAnAdapterTheRequestsLogTheirErrorsAndChangeNothing) {
  engine::testing::World world;
  platform::SimAdNetworks::Get().SetProfile(ads_testing::Prompt());
  AdMediationController* amc = nullptr;
  {
    // No frame is run after the component is added, so the requests below meet a controller that
    // has not started and has no adapter.
    engine::BuildScope build;
    amc = engine::CreateObject("AdMediationController")->AddComponent<AdMediationController>();
  }
  // Not started yet: no adapter at all.
  ASSERT_EQ(amc->getBannerController(), nullptr);
  // A copy taken before the requests. An early return has to leave the refresh, hide and schedule
  // fields as they were.
  const M::BannerState before = amc->GetBannerState();
  amc->showBannerAd(Position::Bottom, "");
  amc->refreshBannerAd(Position::Bottom, "");
  amc->hideBannerAd("");
  EXPECT_TRUE(LoggedInOrder(world, {"- AMC - Cannot show the bannerAd: null adnetworkcontroller.",
                                    "- AMC - Cannot refresh the bannerAd: null adnetworkcontroller.",
                                    "- AMC - Cannot hide the bannerAd: null adnetworkcontroller."}));
  const M::BannerState after = amc->GetBannerState();
  EXPECT_EQ(after.isRefreshing, before.isRefreshing);
  EXPECT_EQ(after.isHiding, before.isHiding);
  // Both requests asked for Bottom. Top still standing shows that the position is not stored
  // before the adapter is checked.
  EXPECT_EQ(after.position, Position::Top);
  EXPECT_EQ(after.nextRefreshTime, before.nextRefreshTime);
}

// ---- Refresh, retry and hide ---------------------------------------------------------------

TEST(BannerRefresh, AShownBannerIsRefreshedEveryIntervalOfRealTimeUntilItIsHidden) {
  Rig rig(BannerOptions({}, /*refresh=*/60));
  // The waits and tolerances below are built on 60 seconds, so the interval taken from the profile
  // is checked first.
  ASSERT_EQ(rig.amc->refreshBannerInterval, 60.0f);
  Count loaded(M::OnBannerLoaded);
  const double shownAt = Now();
  rig.amc->showBannerAd(Position::Top, "");
  // The refresh is planned in the show call itself, counted from the request and not from the
  // moment the banner loads.
  EXPECT_DOUBLE_EQ(rig.amc->GetBannerState().nextRefreshTime, shownAt + 60.0);
  // Real time: a slowed game does not slow the refresh.
  engine::Time::SetTimeScale(0.25f);
  ASSERT_TRUE(rig.world.RunUntil([&] { return rig.world.LogCount(kRefreshLine) == 1; }, 70.0));
  // The due time is noticed on a frame, so the refresh may come slightly late. A timer on game
  // time would need 60 / 0.25 = 240 real seconds and would miss the limit of 70 above.
  EXPECT_NEAR(Now() - shownAt, 60.0, 1.0 / 30);
  // Set from the request until the network answers. The loaded event below clears it.
  EXPECT_TRUE(rig.amc->GetBannerState().isRefreshing);
  // The first loaded event belongs to the show, the second to the refresh.
  ASSERT_TRUE(rig.world.RunUntil([&] { return loaded.n == 2; }, 5.0));
  EXPECT_FALSE(rig.amc->GetBannerState().isRefreshing);
  EXPECT_EQ(StripOf(rig, SimNetwork::AppLovin), platform::BannerEdge::Top);
  ASSERT_TRUE(rig.world.RunUntil([&] { return rig.world.LogCount(kRefreshLine) == 2; }, 70.0));
  engine::Time::SetTimeScale(1.0f);

  rig.amc->hideBannerAd("");
  EXPECT_TRUE(rig.world.Logged("- AMC - Start hiding the BannerAd"));
  EXPECT_TRUE(rig.amc->GetBannerState().isHiding);
  rig.world.RunFor(5.0);
  EXPECT_FALSE(StripOf(rig, SimNetwork::AppLovin).has_value());
  // Five refresh intervals. The count stays at the two refreshes made before the hide.
  rig.world.RunFor(300.0);
  EXPECT_EQ(rig.world.LogCount(kRefreshLine), 2u);
  EXPECT_FALSE(StripOf(rig, SimNetwork::AppLovin).has_value());

  // The next show brings the refresh back, an interval after it.
  const double shownAgainAt = Now();
  rig.amc->showBannerAd(Position::Top, "");
  EXPECT_FALSE(rig.amc->GetBannerState().isHiding);
  ASSERT_TRUE(rig.world.RunUntil([&] { return rig.world.LogCount(kRefreshLine) == 3; }, 70.0));
  EXPECT_NEAR(Now() - shownAgainAt, 60.0, 1.0 / 30);
}

// An interval of 0 means no automatic refresh. The schedule holds infinity, a time that no clock
// reaches, and ten minutes pass without a refresh line.
TEST(BannerRefresh, WithoutARefreshIntervalABannerStaysAsItIs) {
  Rig rig;
  ASSERT_EQ(rig.amc->refreshBannerInterval, 0.0f);
  rig.amc->showBannerAd(Position::Bottom, "");
  EXPECT_EQ(rig.amc->GetBannerState().nextRefreshTime, std::numeric_limits<double>::infinity());
  rig.world.RunFor(600.0);
  EXPECT_EQ(rig.world.LogCount(kRefreshLine), 0u);
  EXPECT_EQ(rig.world.LogCount(kShowLine), 1u);
}

// Game seconds from the failure to the retry's request, and which request the retry makes.
TEST(BannerRetry, AFailedBannerIsAskedAgainAfterTheRetryIntervalOfGameTime) {
  // Each request kind runs at two time scales, so that a retry on the wrong clock or of the wrong
  // kind shows up in one of the four cases.
  const struct {
    bool refresh;
    float timeScale;
    const char* retryLine;
  } cases[] = {
      {false, 1.0f, kShowLine},
      {false, 0.5f, kShowLine},
      {true, 1.0f, kRefreshLine},
      {true, 0.5f, kRefreshLine},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.refresh ? "refresh" : "show") + " at time scale " + std::to_string(c.timeScale));
    Rig rig(BannerOptions({}, /*refresh=*/60));
    ASSERT_EQ(rig.amc->autoRetryBannerInterval, 30.0f);
    // The scripted outcome is used up by one load: the retry below asks the same network and gets
    // its banner without further scripting.
    rig.sim.ScriptLoad(SimNetwork::AppLovin, SimAdKind::Banner, SimLoadOutcome::NoFill);
    engine::Time::SetTimeScale(c.timeScale);
    Count failed(M::OnBannerFailed);
    Count loaded(M::OnBannerLoaded);
    double failedAtGame = 0;
    double failedAtReal = 0;
    // Notes both clocks at the moment of failure, because the retry wait is counted from there and
    // not from the request.
    ads_testing::Listen note(M::OnBannerFailed, [&] {
      failedAtGame = engine::Time::Elapsed();
      failedAtReal = Now();
    });
    if (c.refresh) {
      rig.amc->refreshBannerAd(Position::Bottom, "");
    } else {
      rig.amc->showBannerAd(Position::Bottom, "");
    }
    ASSERT_TRUE(rig.world.RunUntil([&] { return failed.n == 1; }, 5.0));
    const M::BannerState afterFailure = rig.amc->GetBannerState();
    EXPECT_TRUE(afterFailure.retryPending);
    // While the retry is pending the regular refresh is off, so the two cannot both ask for a
    // banner.
    EXPECT_EQ(afterFailure.nextRefreshTime, std::numeric_limits<double>::infinity());
    // A failed refresh stays marked as refreshing until its retry is answered, and its retry goes
    // out as a refresh. A failed show is retried as a show.
    EXPECT_EQ(afterFailure.isRefreshing, c.refresh);
    // The first request has already logged this line once, so the retry is recognised by the count
    // rising and not by the line being there.
    const std::size_t before = rig.world.LogCount(c.retryLine);
    ASSERT_TRUE(rig.world.RunUntil([&] { return rig.world.LogCount(c.retryLine) > before; }, 90.0));
    EXPECT_NEAR(engine::Time::Elapsed() - failedAtGame, 30.0, 1.0 / 30);
    // At time scale 0.5 the 30 game seconds take 30 / 0.5 = 60 real seconds, which is why the wait
    // above allows 90.
    EXPECT_NEAR(Now() - failedAtReal, 30.0 / c.timeScale, 1.0 / 30);
    // The line of the other request kind must be absent from the whole case, first request
    // included.
    EXPECT_EQ(rig.world.LogCount(c.refresh ? kShowLine : kRefreshLine), 0u);
    // The retry schedules the refresh again, and this time the banner comes.
    EXPECT_DOUBLE_EQ(rig.amc->GetBannerState().nextRefreshTime, Now() + 60.0);
    ASSERT_TRUE(rig.world.RunUntil([&] { return loaded.n == 1; }, 5.0));
    EXPECT_FALSE(rig.amc->GetBannerState().isRefreshing);
    EXPECT_FALSE(rig.amc->GetBannerState().retryPending);
    EXPECT_EQ(failed.n, 1);
    engine::Time::SetTimeScale(1.0f);
  }
}

// Hiding has to clear both plans: the pending retry and the regular refresh.
TEST(BannerRetry, HidingDropsTheRetrySoAHiddenBannerStaysHidden) {
  Rig rig(BannerOptions({}, /*refresh=*/60));
  rig.sim.ScriptLoad(SimNetwork::AppLovin, SimAdKind::Banner, SimLoadOutcome::NoFill);
  Count failed(M::OnBannerFailed);
  rig.amc->showBannerAd(Position::Bottom, "");
  ASSERT_TRUE(rig.world.RunUntil([&] { return failed.n == 1; }, 5.0));
  rig.amc->hideBannerAd("");
  EXPECT_FALSE(rig.amc->GetBannerState().retryPending);
  // Long enough for the 30 second retry and for three 60 second refreshes, had either survived the
  // hide.
  rig.world.RunFor(200.0);
  EXPECT_EQ(rig.world.LogCount(kShowLine), 1u);
  EXPECT_EQ(rig.world.LogCount(kRefreshLine), 0u);
  EXPECT_FALSE(StripOf(rig, SimNetwork::AppLovin).has_value());
}

// ironSource still answers a banner request made before a hide.
TEST(BannerRetry, AFailureThatArrivesAfterAHideSchedulesNoRetry) {
  Rig rig(BannerOptions({Entry(AdNetworkType::Ironsource)}, /*refresh=*/60));
  rig.sim.ScriptLoad(SimNetwork::IronSource, SimAdKind::Banner, SimLoadOutcome::NoFill);
  Count failed(M::OnBannerFailed);
  // Both calls come before any frame runs, so the request is still unanswered when the hide
  // arrives.
  rig.amc->showBannerAd(Position::Bottom, "");
  rig.amc->hideBannerAd("");
  // The failure still reaches the game's listeners after the hide. What the hide prevents is the
  // retry.
  ASSERT_TRUE(rig.world.RunUntil([&] { return failed.n == 1; }, 5.0));
  EXPECT_FALSE(rig.amc->GetBannerState().retryPending);
  rig.world.RunFor(200.0);
  EXPECT_EQ(rig.world.LogCount(kShowLine), 1u);
  EXPECT_EQ(rig.world.LogCount(kRefreshLine), 0u);
  EXPECT_FALSE(StripOf(rig, SimNetwork::IronSource).has_value());
}

// With no retry to take over, the failure must neither cancel the planned refresh nor leave
// isRefreshing set.
TEST(BannerRetry, WithTheRetryOffAFailedRefreshLeavesTheRefreshOnItsSchedule) {
  RigOptions options = BannerOptions({}, /*refresh=*/60);
  Rig rig(options);
  // Zero turns the retry off. It is set on the running controller, after the profile has been
  // applied.
  rig.amc->autoRetryBannerInterval = 0;
  Count failed(M::OnBannerFailed);
  rig.amc->showBannerAd(Position::Bottom, "");
  // The show has to get its banner first. Scripting the failure earlier would spend it on the show
  // and not on the refresh.
  rig.world.RunFor(1.0);
  rig.sim.ScriptLoad(SimNetwork::AppLovin, SimAdKind::Banner, SimLoadOutcome::NoFill);
  ASSERT_TRUE(rig.world.RunUntil([&] { return failed.n == 1; }, 65.0));
  EXPECT_EQ(rig.world.LogCount(kRefreshLine), 1u);
  EXPECT_FALSE(rig.amc->GetBannerState().retryPending);
  // Not stuck refreshing: the next automatic refresh comes an interval after the last.
  EXPECT_FALSE(rig.amc->GetBannerState().isRefreshing);
  ASSERT_TRUE(rig.world.RunUntil([&] { return rig.world.LogCount(kRefreshLine) == 2; }, 65.0));
  // Still the single show from the start, so nothing was asked again outside the refresh schedule.
  EXPECT_EQ(rig.world.LogCount(kShowLine), 1u);
}

// A network that stays silent would leave isRefreshing set for good. The controller limits the
// wait, reports a failure of its own and goes on through the ordinary retry.
TEST(BannerRetry, ARefreshThatNeverAnswersIsGivenUpAndRefreshedAgain) {
  Rig rig(BannerOptions({}, /*refresh=*/60));
  Count failed(M::OnBannerFailed);
  Count loaded(M::OnBannerLoaded);
  rig.amc->showBannerAd(Position::Bottom, "");
  ASSERT_TRUE(rig.world.RunUntil([&] { return loaded.n == 1; }, 5.0));
  // Scripted after the first banner has loaded, so that the silence falls on the refresh.
  rig.sim.ScriptLoad(SimNetwork::AppLovin, SimAdKind::Banner, SimLoadOutcome::Hang);
  ASSERT_TRUE(rig.world.RunUntil([&] { return rig.world.LogCount(kRefreshLine) == 1; }, 65.0));
  const double refreshedAt = Now();
  ASSERT_TRUE(rig.world.RunUntil([&] { return failed.n == 1; }, 60.0));
  // The network gives no answer here, so the failure event comes from the controller, at the end
  // of its own waiting time counted from the refresh request.
  EXPECT_NEAR(Now() - refreshedAt, rig.amc->timeToWaitBeforeGiveUpBannerRefresh, 1.0 / 30);
  EXPECT_TRUE(rig.world.Logged("- AMC - No answer to refreshing the BannerAd in time. Give up."));
  // The 30 second retry wait plus the load fit into 40 seconds. The second refresh line below
  // shows that the retry was made as a refresh.
  ASSERT_TRUE(rig.world.RunUntil([&] { return loaded.n == 2; }, 40.0));
  EXPECT_EQ(rig.world.LogCount(kRefreshLine), 2u);
  EXPECT_FALSE(rig.amc->GetBannerState().isRefreshing);
  EXPECT_EQ(failed.n, 1);
}

TEST(BannerEvents, EachHandlerLogsAndRaisesItsEventOnce) {
  const struct {
    // Pointers to the adapter's callback members let one loop raise each of them on whichever
    // adapter serves the banner.
    AdNetworkController::Callbacks AdNetworkController::*callback;
    engine::Event<>* event;
    const char* log;
  } cases[] = {
      {&AdNetworkController::onBannerLoaded, &M::OnBannerLoaded, "- AMC - onBannerLoaded"},
      {&AdNetworkController::onBannerFailed, &M::OnBannerFailed, "- AMC - onBannerFailed"},
      {&AdNetworkController::onBannerClicked, &M::OnBannerClicked, "- AMC - onBannerClicked"},
  };
  for (const auto& c : cases) {
    Rig rig;
    // The show attaches the handlers. Its own load is left to arrive and the logs are cleared
    // before counting begins, so what is counted comes from the single Raise below.
    rig.amc->showBannerAd(Position::Bottom, "");
    rig.world.RunFor(1.0);
    rig.world.ClearLogs();
    Count raised(*c.event);
    (rig.amc->getBannerController()->*c.callback).Raise("");
    EXPECT_EQ(raised.n, 1) << c.log;
    EXPECT_EQ(rig.world.LogCount(c.log), 1u) << c.log;
  }
}

// A retry left pending after a successful load would replace a good banner, so the loaded event
// has to cancel it.
TEST(BannerRetry, ABannerThatLoadsMeanwhileDropsTheRetry) {
  Rig rig(BannerOptions({}, /*refresh=*/60));
  rig.sim.ScriptLoad(SimNetwork::AppLovin, SimAdKind::Banner, SimLoadOutcome::NoFill);
  Count failed(M::OnBannerFailed);
  Count loaded(M::OnBannerLoaded);
  rig.amc->showBannerAd(Position::Bottom, "");
  ASSERT_TRUE(rig.world.RunUntil([&] { return failed.n == 1; }, 5.0));
  ASSERT_TRUE(rig.amc->GetBannerState().retryPending);
  // The game shows the banner again before the retry, and this one comes.
  rig.world.RunFor(10.0);
  rig.amc->showBannerAd(Position::Bottom, "");
  ASSERT_TRUE(rig.world.RunUntil([&] { return loaded.n == 1; }, 5.0));
  EXPECT_FALSE(rig.amc->GetBannerState().retryPending);
  // No retry hides it and asks for another; the refresh comes an interval after the show.
  rig.world.RunFor(40.0);
  // Forty seconds after the second show the old retry would be about twenty seconds overdue (30 -
  // 10 = 20), while the refresh planned by that show is due only at 60. Two show lines and no
  // refresh line therefore mean that the retry was dropped.
  EXPECT_EQ(rig.world.LogCount(kShowLine), 2u);
  EXPECT_EQ(rig.world.LogCount(kRefreshLine), 0u);
  EXPECT_TRUE(StripOf(rig, SimNetwork::AppLovin).has_value());
}

// ---- What the screen shows around the events -----------------------------------------------

// OnBannerLoaded comes in the frame the strip goes up: with it already on screen (AppLovin puts
// it up as its message arrives) or just before the adapter puts it there in the same call
// (ironSource); a hide takes it away at once; a refresh takes it away
// when it is asked for (the switch hides first) and brings the new one with OnBannerLoaded.
TEST(BannerOnScreen, TheStripFollowsTheLoadedEventTheHideAndTheRefresh) {
  const struct {
    AdNetworkType network;
    SimNetwork sim;
    // Whether the strip is already up when the loaded event is raised. The networks differ here,
    // so a listener cannot count on finding the strip during the event.
    bool upAtTheEvent;
  } cases[] = {
      {AdNetworkType::AppLovin, SimNetwork::AppLovin, true},
      {AdNetworkType::Ironsource, SimNetwork::IronSource, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(AdNetworkTypeName(c.network));
    Rig rig(BannerOptions({Entry(c.network)}));
    std::vector<bool> upAtEvent;
    std::vector<std::int64_t> eventFrames;
    ads_testing::Listen note(M::OnBannerLoaded, [&] {
      // Sampled inside the event, since by the end of the frame both networks have their strip up
      // and the difference is gone.
      upAtEvent.push_back(StripOf(rig, c.sim).has_value());
      eventFrames.push_back(engine::Time::FrameCount());
    });
    rig.amc->showBannerAd(Position::Bottom, "");
    // A show is answered later, so there is no strip yet when the call returns.
    EXPECT_FALSE(StripOf(rig, c.sim).has_value());
    std::int64_t upFrame = -1;
    ASSERT_TRUE(rig.world.RunUntil(
        [&] {
          // The test for a negative value keeps the first frame in which the strip was seen. Later
          // calls of this predicate leave it alone.
          if (upFrame < 0 && StripOf(rig, c.sim)) upFrame = engine::Time::FrameCount();
          return !upAtEvent.empty();
        },
        5.0));
    ASSERT_EQ(upAtEvent.size(), 1u);
    EXPECT_EQ(upAtEvent[0], c.upAtTheEvent);
    EXPECT_EQ(StripOf(rig, c.sim), platform::BannerEdge::Bottom);
    // The game can make room in the very frame the strip appears.
    EXPECT_EQ(upFrame, eventFrames[0]);

    rig.amc->refreshBannerAd(Position::Bottom, "");
    EXPECT_FALSE(StripOf(rig, c.sim).has_value());
    ASSERT_TRUE(rig.world.RunUntil([&] { return upAtEvent.size() == 2; }, 5.0));
    EXPECT_EQ(StripOf(rig, c.sim), platform::BannerEdge::Bottom);

    rig.amc->hideBannerAd("");
    EXPECT_FALSE(StripOf(rig, c.sim).has_value());
    rig.world.RunFor(2.0);
    EXPECT_FALSE(StripOf(rig, c.sim).has_value());
    // Two events, one for the show and one for the refresh. A hide raises no loaded event.
    EXPECT_EQ(upAtEvent.size(), 2u);
  }
}

}  // namespace
