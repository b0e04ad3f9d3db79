/*
 * Runs the ads facade against a live mediation and simulated networks in a headless world,
 * checking what it remembers about cached ads and which events it passes on. Commands go in
 * through the facade or straight to the mediation, and results are read from the facade's flags,
 * the mediation's per-kind state and the log. A table of member pointers lets most tests repeat
 * the same steps for interstitial and incentivized ads. The mediation has to be running before the
 * facade is made, and the facade needs a frame to start before its behaviour is checked.
 */
#include "ads/ads_system_controller.h"

#include "ads/ad_mediation_controller.h"
#include "ads_rig.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "platform/sim_ad_networks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ads_testing::Count;
using ads_testing::Listen;
using ads_testing::LoggedInOrder;
using ads_testing::Rig;
using platform::SimAdKind;
using platform::SimLoadOutcome;
using platform::SimNetwork;
using A = AdsSystemController;
using M = AdMediationController;

// A facade on its own object; started in the next frame.
engine::SceneObject* MakeFacade(const char* name = "AdsSystemController") {
  // The component comes to life when this scope closes, on return. Two calls therefore bring up
  // two facades one after the other, which the duplicate test relies on.
  engine::BuildScope build;
  engine::SceneObject* object = engine::CreateObject(name);
  object->AddComponent<AdsSystemController>();
  return object;
}

// The two kinds the facade serves, seen from the test.
struct Kind {
  const char* name;
  ADType type;
  SimAdKind simKind;
  // Goes straight to the mediation, past the facade, so a test can cause a loaded event that the
  // facade did not ask for.
  void (M::*load)(float, bool);
  void (A::*play)();
  bool (A::*have)() const;
  bool (A::*caching)() const;
  const char* warning;
  const char* startCache;
};

// The log strings must match what the controllers write, odd spelling included. A mistyped one
// would let the checks for a count of 0 pass without proving anything.
const Kind kKinds[] = {
    {"interstitial", ADType::Interstitial, SimAdKind::Interstitial, &M::loadInterstitial, &A::playAdsInterstitial,
     &A::haveAdsInterstitial, &A::IsCachingInterstitial, "ASC - Cached Interestitial Already, May not happen",
     "- AMC - Start cache Interstitial"},
    {"incentivized", ADType::IncentivizedAd, SimAdKind::Rewarded, &M::loadIncentivizedAd, &A::playAdsIncentivized,
     &A::haveAdsIncentivized, &A::IsCachingIncentivized, "ASC - Cached Incentivized Already, May not happen",
     "- AMC - Start cache IncentivizedAd"},
};

// Loads `kind` through the mediation and waits for its answer.
void LoadThroughMediation(Rig& rig, const Kind& kind) {
  (rig.amc->*kind.load)(0, true);
  // The flag also drops when a load fails, so this proves that the load ended, not that an ad
  // arrived. A fatal failure here leaves only this helper, and the calling test carries on.
  ASSERT_TRUE(rig.world.RunUntil([&] { return !rig.State(kind.type).isBeingLoaded; }, 5.0));
}

TEST(AdsFacade, NothingCountsAsCachedUntilALoadedEventAfterTheFacadeBecameTheInstance) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    // A new rig for each pass, so log counts and cached ads of one kind do not carry over to the
    // next.
    Rig rig;
    // The adapter holds an ad before the facade exists.
    LoadThroughMediation(rig, kind);
    // Makes sure an ad really is there. Without this, the facade's "no" further down could simply
    // mean that nothing had loaded.
    ASSERT_TRUE(kind.type == ADType::Interstitial ? rig.Adapter().isInterstitialAvailable("")
                                                  : rig.Adapter().isIncentivizedAdAvailable(""));
    MakeFacade();
    rig.world.RunFor(2.0);
    A* facade = A::GetInstance();
    ASSERT_NE(facade, nullptr);
    EXPECT_FALSE((facade->*kind.have)());
    // The next load answers at once from the ad the adapter holds.
    (rig.amc->*kind.load)(0, true);
    // One frame is enough because the ad is already held. The loaded event it brings is what turns
    // the facade's answer to true.
    rig.world.Step(1);
    EXPECT_TRUE((facade->*kind.have)());
    EXPECT_FALSE((facade->*kind.caching)());
  }
}

TEST(AdsFacade, ASecondLoadedEventWithoutAPlayWarnsOnce) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    Rig rig;
    MakeFacade();
    rig.world.Step(1);
    // Nothing is played between the three loads, so the ad from the first still counts as cached
    // when the second and third report. The warning count runs 0, 1, 2.
    LoadThroughMediation(rig, kind);
    EXPECT_EQ(rig.world.Logs().Count(engine::LogLevel::Warning, kind.warning), 0u);
    LoadThroughMediation(rig, kind);
    EXPECT_EQ(rig.world.Logs().Count(engine::LogLevel::Warning, kind.warning), 1u);
    LoadThroughMediation(rig, kind);
    // Once per loaded event after the first.
    EXPECT_EQ(rig.world.Logs().Count(engine::LogLevel::Warning, kind.warning), 2u);
    EXPECT_TRUE((A::GetInstance()->*kind.have)());
  }
}

TEST(AdsFacade, PlayingWithNothingCachedLoadsOnceWithoutDelayOrRetryAndAPlayPlaysTheCachedAd) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    Rig rig;
    MakeFacade();
    rig.world.Step(1);
    A* facade = A::GetInstance();
    // Drops the auto-retry lines written by the facade's own start, so the matches and counts
    // below concern this play alone.
    rig.world.ClearLogs();
    (facade->*kind.play)();
    const std::string name = kind.type == ADType::Interstitial ? "Interstitial" : "IncentivizedAd";
    EXPECT_TRUE(LoggedInOrder(rig.world, {kind.startCache, "- AMC - Start loading the " + name + " after 0 seconds",
                                          "- AMC - Set auto-retry-load " + name + " to: False"}));
    EXPECT_TRUE((facade->*kind.caching)());
    EXPECT_FALSE(rig.State(kind.type).enableAutoRetryLoad);
    EXPECT_FALSE((facade->*kind.have)());
    // A load under way: a second play asks for nothing.
    (facade->*kind.play)();
    EXPECT_EQ(rig.world.LogCount(kind.startCache), 1u);
    ASSERT_TRUE(rig.world.RunUntil([&] { return (facade->*kind.have)(); }, 5.0));
    EXPECT_FALSE((facade->*kind.caching)());

    // Cached: the play shows it and forgets the cache.
    rig.world.ClearLogs();
    (facade->*kind.play)();
    EXPECT_TRUE(rig.world.Logged("- AMC - Start showing the " + name));
    EXPECT_FALSE((facade->*kind.have)());
    EXPECT_TRUE(rig.State(kind.type).isTryingToShow);
  }
}

TEST(AdsFacade, AFailedLoadKeepsTheCachingMarkSoOnlyAnotherLoadOnlyRequestClearsIt) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    Rig rig;
    MakeFacade();
    rig.world.Step(1);
    A* facade = A::GetInstance();
    // Has to be set before the play that triggers the load. AppLovin is the one network in the
    // rig's default config, so the request is sure to go there. The later load in this test is not
    // scripted and succeeds.
    rig.sim.ScriptLoad(SimNetwork::AppLovin, kind.simKind, SimLoadOutcome::NoFill);
    (facade->*kind.play)();
    // From here the two sides disagree: the mediation has finished with the load, while the facade
    // still counts itself as caching because no loaded event came.
    ASSERT_TRUE(rig.world.RunUntil([&] { return !rig.State(kind.type).isBeingLoaded; }, 5.0));
    EXPECT_TRUE((facade->*kind.caching)());
    EXPECT_FALSE((facade->*kind.have)());
    // The reload after the failure and a play both wait for someone else's load.
    rig.world.ClearLogs();
    (facade->*kind.play)();
    rig.world.RunFor(2.0);
    EXPECT_EQ(rig.world.LogCount(kind.startCache), 0u);
    LoadThroughMediation(rig, kind);
    EXPECT_TRUE((facade->*kind.have)());
    EXPECT_FALSE((facade->*kind.caching)());
  }
}

TEST(AdsFacade, AnInterstitialCloseIsAnnouncedBeforeTheReloadIsAskedFor) {
  Rig rig;
  MakeFacade();
  rig.world.Step(1);
  A* facade = A::GetInstance();
  facade->playAdsInterstitial();
  ASSERT_TRUE(rig.world.RunUntil([&] { return facade->haveAdsInterstitial(); }, 5.0));
  std::size_t loadsAtClose = 0;
  int closes = 0;
  // Samples the log at the moment of the close. Only the first load has been logged by then,
  // giving 1, and the reload that follows makes it 2. Declared after the variables it captures by
  // reference, so it is removed before they go.
  Listen close(A::OnAdsInterstitialClose, [&] {
    closes++;
    loadsAtClose = rig.world.LogCount("- AMC - Start cache Interstitial");
  });
  facade->playAdsInterstitial();
  ASSERT_TRUE(rig.world.RunUntil([&] { return closes == 1; }, 10.0));
  EXPECT_EQ(loadsAtClose, 1u);
  EXPECT_EQ(rig.world.LogCount("- AMC - Start cache Interstitial"), 2u);
  EXPECT_TRUE(facade->IsCachingInterstitial());
}

TEST(AdsFacade, TheMediationsEventsBecomeTheFacadesSixEvents) {
  using Callback = AdNetworkController::Callbacks AdNetworkController::*;
  // Both kinds share the two audio events, so seven callbacks lead to five facade events. The
  // sixth, the interstitial close, is covered by the test above.
  const struct {
    Callback callback;
    engine::Event<>* facadeEvent;
  } cases[] = {
      {&AdNetworkController::onInterstitialAudioStarted, &A::OnAdsAudioStart},
      {&AdNetworkController::onInterstitialAudioFinished, &A::OnAdsAudioFinish},
      {&AdNetworkController::onIncentivizedAdAudioStarted, &A::OnAdsAudioStart},
      {&AdNetworkController::onIncentivizedAdAudioFinished, &A::OnAdsAudioFinish},
      {&AdNetworkController::onIncentivizedAdCompleted, &A::OnAdsIncentivizedComplete},
      {&AdNetworkController::onIncentivizedAdIncompleted, &A::OnAdsIncentivizedIncomplete},
      {&AdNetworkController::onIncentivizedAdClicked, &A::OnAdsIncentivizedClicked},
  };
  Rig rig;
  MakeFacade();
  rig.world.Step(1);
  for (const auto& c : cases) {
    // Made anew for each case, so every counter starts at 0.
    Count start(A::OnAdsAudioStart);
    Count finish(A::OnAdsAudioFinish);
    Count complete(A::OnAdsIncentivizedComplete);
    Count incomplete(A::OnAdsIncentivizedIncomplete);
    Count clicked(A::OnAdsIncentivizedClicked);
    Count closed(A::OnAdsInterstitialClose);
    (rig.Adapter().*c.callback).Raise("");
    const int total = start.n + finish.n + complete.n + incomplete.n + clicked.n + closed.n;
    // One raise in total rules out extra events, but not the wrong one. If a click were announced
    // as complete, the total would still be 1, while the lookup below would find 0 for the clicked
    // event.
    EXPECT_EQ(total, 1);
    int expected = 0;
    // The first pair spells out its type so that the plain braces after it can convert to it.
    for (auto [event, n] : {std::pair{&A::OnAdsAudioStart, start.n},
                            {&A::OnAdsAudioFinish, finish.n},
                            {&A::OnAdsIncentivizedComplete, complete.n},
                            {&A::OnAdsIncentivizedIncomplete, incomplete.n},
                            {&A::OnAdsIncentivizedClicked, clicked.n},
                            {&A::OnAdsInterstitialClose, closed.n}}) {
      // Events are told apart by address, since they are static objects.
      if (event == c.facadeEvent) expected = n;
    }
    EXPECT_EQ(expected, 1);
  }
}

TEST(AdsFacade, StartTurnsTheMediationsAutoRetryOffForBothKinds) {
  Rig rig;
  LoadThroughMediation(rig, kKinds[0]);
  LoadThroughMediation(rig, kKinds[1]);
  // Auto-retry must be on beforehand, or finding it off after the facade's start would show
  // nothing.
  ASSERT_TRUE(rig.State(ADType::Interstitial).enableAutoRetryLoad);
  ASSERT_TRUE(rig.State(ADType::IncentivizedAd).enableAutoRetryLoad);
  rig.world.ClearLogs();
  MakeFacade();
  rig.world.Step(1);
  EXPECT_FALSE(rig.State(ADType::Interstitial).enableAutoRetryLoad);
  EXPECT_FALSE(rig.State(ADType::IncentivizedAd).enableAutoRetryLoad);
  EXPECT_TRUE(LoggedInOrder(rig.world, {"- AMC - Set auto-retry-load Interstitial to: False",
                                        "- AMC - Set auto-retry-load IncentivizedAd to: False"}));
}

TEST(AdsFacade, ADuplicateWarnsAndRemovesItselfLeavingTheFirstAsTheOnlyListener) {
  // Made one after the other, or both in one scene build.
  for (bool oneBuild : {false, true}) {
    SCOPED_TRACE(oneBuild ? "one build" : "two builds");
    Rig rig;
    engine::SceneObject* first = nullptr;
    engine::SceneObject* second = nullptr;
    if (oneBuild) {
      // One scope around both objects, so both components exist before either comes to life.
      engine::BuildScope build;
      first = engine::CreateObject("first");
      first->AddComponent<AdsSystemController>();
      second = engine::CreateObject("second");
      second->AddComponent<AdsSystemController>();
    } else {
      first = MakeFacade("first");
      second = MakeFacade("second");
    }
    EXPECT_EQ(rig.world.Logs().Count(engine::LogLevel::Warning, "Duplicated AdsSystemController"), 1u);
    ASSERT_NE(A::GetInstance(), nullptr);
    // One after the other the first stays; in one build the first to be created counts both and
    // goes, and the second, alone by then, stays.
    engine::SceneObject* kept = oneBuild ? second : first;
    engine::SceneObject* gone = oneBuild ? first : second;
    EXPECT_EQ(&A::GetInstance()->Object(), kept);
    EXPECT_EQ(rig.world.GetEngine().FindAll<AdsSystemController>(true).size(), 1u);
    // The component only: its object stays.
    EXPECT_TRUE(gone->IsAlive());
    EXPECT_EQ(gone->GetComponent<AdsSystemController>(), nullptr);
    rig.world.Step(1);
    Count start(A::OnAdsAudioStart);
    // A duplicate that was still listening would make this count 2.
    rig.Adapter().onIncentivizedAdAudioStarted.Raise("");
    EXPECT_EQ(start.n, 1);

    // Once the instance is gone its handlers are too.
    engine::DestroyNow(kept);
    // The mediation outlives the facade and can still raise, so an unchanged count below shows
    // that the handlers were removed.
    EXPECT_EQ(A::GetInstance(), nullptr);
    rig.Adapter().onIncentivizedAdAudioStarted.Raise("");
    EXPECT_EQ(start.n, 1);
  }
}

TEST(AdsFacade, WithoutAMediationItSaysSoAndPlaysNothing) {
  // A bare world in place of the rig, so there is no mediation to find.
  engine::testing::World world;
  MakeFacade();
  world.Step(1);
  EXPECT_TRUE(world.Logged("! No AdMediationController is found."));
  A* facade = A::GetInstance();
  ASSERT_NE(facade, nullptr);
  facade->playAdsInterstitial();
  facade->playAdsIncentivized();
  EXPECT_FALSE(facade->haveAdsInterstitial());
  // With no mediation no loaded event can arrive, so a caching mark set by these plays would have
  // nothing to clear it.
  EXPECT_FALSE(facade->IsCachingInterstitial());
  EXPECT_FALSE(facade->IsCachingIncentivized());
}

}  // namespace
