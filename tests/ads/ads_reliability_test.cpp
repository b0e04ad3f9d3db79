#include "ads/ad_mediation_controller.h"
#include "ads/adapters/inneractive_controller.h"
#include "ads_rig.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "foundation/do_on_main_thread.h"
#include "platform/sim_ad_networks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using ads_testing::Config;
using ads_testing::Count;
using ads_testing::Entry;
using ads_testing::Listen;
using ads_testing::LoggedInOrder;
using ads_testing::Rig;
using ads_testing::RigOptions;
using M = AdMediationController;

double Now() { return engine::Time::RealtimeSinceStartup(); }

// Plays the mediation as the game does: preloads both kinds at start and reloads after every
// outcome, asks for a rewarded video now for a continue (after asking whether one is there) and
// now for coins (without asking), and lets interstitials show automatically. It checks, every
// frame, that no kind stays loading past its retry time or trying to show past its give-up time,
// that every rewarded video shown is closed exactly once, and that no reward comes for a video
// that is not on screen.
class Player {
 public:
  explicit Player(Rig& rig) : rig_(rig) {
    auto reloadInterstitial = [this] { rig_.amc->loadInterstitial(0, true); };
    auto reloadIncentivized = [this] { rig_.amc->loadIncentivizedAd(0, true); };
    listens_.push_back(std::make_unique<Listen>(M::OnInterstitialShowed, reloadInterstitial));
    listens_.push_back(std::make_unique<Listen>(M::OnInterstitialFailedLoading, reloadInterstitial));
    listens_.push_back(std::make_unique<Listen>(M::OnInterstitialFailedShowing, reloadInterstitial));
    listens_.push_back(std::make_unique<Listen>(M::OnIncentivizedAdFailedLoading, reloadIncentivized));
    listens_.push_back(std::make_unique<Listen>(M::OnIncentivizedAdFailedShowing, [this, reloadIncentivized] {
      failedShows++;
      reloadIncentivized();
    }));
    listens_.push_back(std::make_unique<Listen>(M::OnIncentivizedAdShowed, [this] {
      if (showing_) violations.push_back("showed twice without a close");
      if (!engine::Engine::IsMainThread()) violations.push_back("showed off the main thread");
      showing_ = true;
      shows++;
    }));
    listens_.push_back(std::make_unique<Listen>(M::OnIncentivizedAdCompleted, [this] {
      if (!showing_) violations.push_back("completed without being shown");
      completions++;
    }));
    listens_.push_back(std::make_unique<Listen>(M::OnIncentivizedAdClosed, [this, reloadIncentivized] {
      if (!showing_) violations.push_back("closed without being shown");
      showing_ = false;
      closes++;
      reloadIncentivized();
    }));
    rig_.amc->loadInterstitial(0, true);
    rig_.amc->loadIncentivizedAd(0, true);
    rig_.amc->startAutoAd(10);
    rig_.amc->autoShowInterstitialInterval = 25;
  }

  void Play(double seconds) {
    const double end = Now() + seconds;
    bool forCoins = false;
    double nextAsk = Now() + 7.0;
    while (Now() < end) {
      if (Now() >= nextAsk) {
        if (forCoins || rig_.amc->isIncentivizedAdAvailable("")) rig_.amc->showIncentivizedAd("");
        forCoins = !forCoins;
        nextAsk += 7.0;
      }
      rig_.world.Step(1);
      Check();
    }
  }

  /// Stops asking for rewarded videos, lets the ad on screen finish and the answers come in.
  /// (Stopping the automatic interstitials would disarm the retry timer of a load under way,
  /// which then waits for its answer for as long as it takes.)
  void Finish() {
    for (int frame = 0; frame < 40 * 60; frame++) {
      rig_.world.Step(1);
      Check();
    }
  }

  int shows = 0;
  int completions = 0;
  int closes = 0;
  int failedShows = 0;
  std::vector<std::string> violations;

 private:
  void Check() {
    constexpr double kFrame = 1.0 / 60 + 1e-6;
    for (ADType kind : {ADType::Interstitial, ADType::Video, ADType::IncentivizedAd}) {
      const M::KindState& s = rig_.State(kind);
      if (s.isBeingLoaded && (!s.enableAutoRetryLoad || Now() > s.nextAutoRetryLoadTime + kFrame)) {
        violations.push_back(std::string("stays loading: ") + ADTypeName(kind));
      }
      if (s.isTryingToShow && Now() > s.tryingToShowSince + rig_.amc->timeToWaitBeforeGiveUpShow + kFrame) {
        violations.push_back(std::string("stays trying to show: ") + ADTypeName(kind));
      }
    }
    // One line per kind of fault is enough to read.
    std::sort(violations.begin(), violations.end());
    violations.erase(std::unique(violations.begin(), violations.end()), violations.end());
  }

  Rig& rig_;
  bool showing_ = false;
  std::vector<std::unique_ptr<Listen>> listens_;
};

enum class Mode { Fill, NoFill, LoadNeverAnswers, ShowFails, ShowNeverAnswers, ShowAnswersLate, Offline, Mixed };

platform::AdProfile ProfileFor(Mode mode) {
  platform::AdProfile p = ads_testing::Prompt();
  for (auto& row : p.kinds) {
    for (auto& kind : row) {
      switch (mode) {
        case Mode::NoFill:
          kind.fillRate = 0.0f;
          break;
        case Mode::LoadNeverAnswers:
          kind.loadHangRate = 1.0f;
          break;
        case Mode::ShowFails:
          kind.showFailRate = 1.0f;
          break;
        case Mode::ShowNeverAnswers:
          kind.showHangRate = 1.0f;
          break;
        case Mode::ShowAnswersLate:
          kind.showLateRate = 1.0f;
          break;
        case Mode::Mixed:
          kind.fillRate = 0.7f;
          kind.loadHangRate = 0.15f;
          kind.showFailRate = 0.15f;
          kind.showHangRate = 0.15f;
          kind.showLateRate = 0.1f;
          kind.loadLatencyMax = 3.0f;
          break;
        default:
          break;
      }
    }
  }
  p.offline = mode == Mode::Offline;
  return p;
}

TEST(AdsReliability, UnderEveryFailureModeEachShownRewardedVideoClosesOnceAndNothingHangs) {
  const struct {
    Mode mode;
    const char* name;
    bool shows;
    const char* mustLog;
  } modes[] = {
      {Mode::Fill, "fill", true, "- AMC - onIncentivizedAdClosed"},
      {Mode::NoFill, "no fill", false, "- AMC - onInterstitialFailedLoading"},
      {Mode::LoadNeverAnswers, "load never answers", false,
       "- AMC - Auto Retry Load Incentivized Ad time reached. Prepare to load again."},
      {Mode::ShowFails, "show fails", false, "- AMC - OnIncentivizedAdFailedShowing"},
      {Mode::ShowNeverAnswers, "show never answers", false,
       "- AMC - No answer to showing the IncentivizedAd in time. Give up."},
      // After the give-up the show is cancelled: it never comes on screen, and no close or
      // reward reaches the game.
      {Mode::ShowAnswersLate, "the show answers late", false,
       "- AMC - No answer to showing the IncentivizedAd in time. Give up."},
      {Mode::Offline, "offline", false,
       "- AMC - Cannot show the IncentivizedAd: other full-screen ad showing or attempting to show."},
  };
  for (AdNetworkType network : {AdNetworkType::AppLovin, AdNetworkType::Ironsource}) {
    for (const auto& m : modes) {
      SCOPED_TRACE(std::string(AdNetworkTypeName(network)) + ", " + m.name);
      RigOptions options;
      options.config = Config({Entry(network)});
      options.profile = ProfileFor(m.mode);
      Rig rig(options);
      ASSERT_EQ(rig.Adapter().getAdNetworkType(), network);
      Player player(rig);
      player.Play(240.0);
      player.Finish();
      EXPECT_EQ(player.violations, std::vector<std::string>{});
      EXPECT_EQ(player.shows, player.closes);
      if (m.shows) {
        EXPECT_GE(player.shows, 5);
        EXPECT_EQ(player.completions, player.shows);
      } else {
        EXPECT_EQ(player.shows, 0);
        EXPECT_EQ(player.completions, 0);
        EXPECT_EQ(player.closes, 0);
      }
      // No ad came on screen behind the mediation's back.
      EXPECT_EQ(rig.world.Logs().CountContaining("while not trying to show"), 0u);
      EXPECT_EQ(rig.world.Logs().CountContaining("while not showed"), 0u);
      EXPECT_GE(rig.world.LogCount(m.mustLog), 1u);
      if (m.mode == Mode::Offline) {
        EXPECT_EQ(rig.world.Logs().CountContaining("- AMC - Start cache"), 0u);
      }
    }
  }
}

TEST(AdsReliability, AMixOfFailuresKeepsTheSameRulesForEverySeed) {
  for (AdNetworkType network : {AdNetworkType::AppLovin, AdNetworkType::Ironsource}) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(std::string(AdNetworkTypeName(network)) + ", seed " + std::to_string(seed));
      RigOptions options;
      options.world.seed = seed;
      options.config = Config({Entry(network)});
      options.profile = ProfileFor(Mode::Mixed);
      Rig rig(options);
      Player player(rig);
      player.Play(300.0);
      player.Finish();
      EXPECT_EQ(player.violations, std::vector<std::string>{});
      EXPECT_EQ(player.shows, player.closes);
      EXPECT_EQ(player.completions, player.shows);
      EXPECT_GE(player.shows + player.failedShows, 1);
      EXPECT_EQ(rig.world.Logs().CountContaining("while not trying to show"), 0u);
    }
  }
}

TEST(AdsReliability, ARunRepeatsFromItsSeed) {
  auto run = [](std::uint64_t seed) {
    RigOptions options;
    options.world.seed = seed;
    options.config = Config({Entry(AdNetworkType::AppLovin)});
    options.profile = ProfileFor(Mode::Mixed);
    Rig rig(options);
    Player player(rig);
    player.Play(120.0);
    std::vector<std::string> lines;
    for (const auto& e : rig.world.Logs().Entries()) lines.push_back(e.text);
    return lines;
  };
  const auto first = run(5);
  EXPECT_EQ(first, run(5));
  EXPECT_NE(first, run(6));
}

TEST(AdsReliability, NoKeyOrIdFromTheSettingsReachesTheLog) {
  for (AdNetworkType network : {AdNetworkType::AppLovin, AdNetworkType::Ironsource}) {
    RigOptions options;
    options.config = Config({Entry(network)});
    options.config->adMediationProfile.bannerNetworkProfiles = {Entry(AdNetworkType::Inneractive)};
    Rig rig(options);
    Player player(rig);
    player.Play(60.0);
    InneractiveController::GetInstance()->showBannerAd(AdNetworkController::BannerPosition::Bottom, "");
    rig.world.RunFor(5.0);
    for (const char* key : {"APPLOVIN_SDK_KEY", "IRONSOURCE_APP_KEY", "INNERACTIVE_APP_ID", "INNERACTIVE_SPOT_ID",
                            "GOOGLEPLAY_PUBLIC_KEY"}) {
      const std::optional<std::string> value = engine::Settings::Get(key);
      ASSERT_TRUE(value.has_value()) << key;
      EXPECT_EQ(rig.world.Logs().CountContaining(*value), 0u) << key;
    }
    EXPECT_GE(player.shows, 1);
  }
}

// ---- Banners ------------------------------------------------------------------------------

// Counts, as they are logged, the banner requests the mediation makes and the banner outcomes
// the adapters report, and notes when each request was made and whether the player asked for it.
class BannerTally : public engine::LogSink {
 public:
  void Write(engine::LogLevel /*level*/, std::string_view text) override {
    if (text == "- AMC - Start showing the BannerAd" || text == "- AMC - Start refreshing the BannerAd") {
      (byPlayer ? playerRequests : ownRequestTimes).push_back(Now());
    } else if (text == "AppLovin - _onBannerShown" || text == "Ironsource - BannerAdLoadedEvent" ||
               text == "Ironsource - the loaded banner is on screen again") {
      adapterLoaded++;
    } else if (text == "AppLovin - _onBannerLoadFailed" || text.starts_with("Ironsource - BannerAdLoadFailedEvent")) {
      adapterFailed++;
    } else if (text == "- AMC - No answer to refreshing the BannerAd in time. Give up.") {
      givenUp++;
    } else if (text == "ironSource SDK: DisplayBanner with no banner loaded") {
      // ironSource counts a banner as made once it is asked for, loaded or not: a later show
      // only displays it, and with none loaded nothing comes back.
      displayedNothing++;
    }
  }
  bool byPlayer = false;
  std::vector<double> playerRequests;
  std::vector<double> ownRequestTimes;
  int adapterLoaded = 0;
  int adapterFailed = 0;
  int givenUp = 0;
  int displayedNothing = 0;
};

// Plays the banner as the game does, a little carelessly: shown on the title screen for 150 s
// (and shown once more 30 s in, as a second visit to the title would), hidden for a 30 s run,
// shown again. Checks every frame that the banner side never stays refreshing with
// nothing under way, and that a banner meant to be up always has a refresh or a retry coming.
class BannerPlayer {
 public:
  explicit BannerPlayer(Rig& rig) : rig_(rig), tally_(std::make_shared<BannerTally>()) { engine::Log::AddSink(tally_); }
  ~BannerPlayer() { engine::Log::RemoveSink(tally_); }
  BannerPlayer(const BannerPlayer&) = delete;
  BannerPlayer& operator=(const BannerPlayer&) = delete;

  void Play(double seconds) {
    const double start = Now();
    while (Now() - start < seconds) {
      const double t = std::fmod(Now() - start, 180.0);
      const bool shouldShow = t < 150.0;
      if (shouldShow && !shown_) Ask([&] { rig_.amc->showBannerAd(AdNetworkController::BannerPosition::Bottom, ""); });
      if (!shouldShow && shown_) Ask([&] { rig_.amc->hideBannerAd(""); });
      shown_ = shouldShow;
      if (shown_ && t >= 30.0 && !secondVisit_) {
        Ask([&] { rig_.amc->showBannerAd(AdNetworkController::BannerPosition::Bottom, ""); });
        secondVisit_ = true;
      }
      if (!shown_) secondVisit_ = false;
      rig_.world.Step(1);
      Check();
    }
  }

  const BannerTally& Tally() const { return *tally_; }
  std::vector<std::string> violations;

 private:
  void Ask(const std::function<void()>& request) {
    tally_->byPlayer = true;
    request();
    tally_->byPlayer = false;
  }

  void Check() {
    constexpr double kFrame = 1.0 / 60 + 1e-6;
    const M::BannerState s = rig_.amc->GetBannerState();
    const bool answerAwaited =
        s.refreshGiveUpTime != std::numeric_limits<double>::infinity() && Now() <= s.refreshGiveUpTime + kFrame;
    if (s.isRefreshing && !s.isHiding && !s.retryPending && !answerAwaited) {
      violations.push_back("stays refreshing with nothing under way");
    }
    if (!s.isHiding && !s.retryPending && s.nextRefreshTime == std::numeric_limits<double>::infinity()) {
      violations.push_back("a banner meant to be up has no refresh or retry coming");
    }
    std::sort(violations.begin(), violations.end());
    violations.erase(std::unique(violations.begin(), violations.end()), violations.end());
  }

  Rig& rig_;
  std::shared_ptr<BannerTally> tally_;
  bool shown_ = false;
  bool secondVisit_ = false;
};

enum class BannerMode { NeverLoads, FailsEveryTime, Offline, RefreshFails };

platform::AdProfile BannerProfileFor(BannerMode mode) {
  platform::AdProfile p = ads_testing::Prompt();
  for (auto& row : p.kinds) {
    platform::AdKindProfile& banner = row[static_cast<std::size_t>(platform::SimAdKind::Banner)];
    if (mode == BannerMode::NeverLoads) banner.loadHangRate = 1.0f;
    if (mode == BannerMode::FailsEveryTime || mode == BannerMode::RefreshFails) banner.fillRate = 0.0f;
  }
  p.offline = mode == BannerMode::Offline;
  return p;
}

// Over ten minutes of game time under every banner failure: the mediation's own requests (its
// refreshes and retries) come at most one per retry interval, the banner side never stays
// refreshing with nothing under way, and every outcome an adapter reports is raised once.
TEST(AdsReliability, BannerFailuresCauseNoRetryStormAndNothingStaysRefreshing) {
  const struct {
    BannerMode mode;
    const char* name;
  } modes[] = {
      {BannerMode::NeverLoads, "never loads"},
      {BannerMode::FailsEveryTime, "fails every time"},
      {BannerMode::Offline, "offline"},
      {BannerMode::RefreshFails, "the refresh fails"},
  };
  const struct {
    std::vector<AdNetworkProfile> banners;
    const char* name;
  } lists[] = {
      {{}, "the full-screen adapter"},
      {{Entry(AdNetworkType::Ironsource)}, "ironSource"},
      {{Entry(AdNetworkType::AppLovin), Entry(AdNetworkType::Ironsource)}, "round robin"},
  };
  constexpr double kMinutes = 10.0;
  for (const auto& m : modes) {
    for (const auto& list : lists) {
      SCOPED_TRACE(std::string(m.name) + ", " + list.name);
      RigOptions options;
      options.config->adMediationProfile.bannerNetworkProfiles = list.banners;
      options.config->adMediationProfile.refreshBannerInterval = 60;
      options.config->adMediationProfile.autoRetryBannerInterval = 30;
      options.profile = BannerProfileFor(m.mode);
      Rig rig(options);
      if (m.mode == BannerMode::RefreshFails) {
        // The first banner of each network comes; every later one fails.
        rig.sim.ScriptLoad(platform::SimNetwork::AppLovin, platform::SimAdKind::Banner, platform::SimLoadOutcome::Fill);
        rig.sim.ScriptLoad(platform::SimNetwork::IronSource, platform::SimAdKind::Banner,
                           platform::SimLoadOutcome::Fill);
      }
      Count loaded(M::OnBannerLoaded);
      Count failed(M::OnBannerFailed);
      BannerPlayer player(rig);
      player.Play(kMinutes * 60.0);
      EXPECT_EQ(player.violations, std::vector<std::string>{});

      const BannerTally& tally = player.Tally();
      const std::vector<double>& own = tally.ownRequestTimes;
      EXPECT_LE(own.size(), static_cast<std::size_t>(kMinutes * 60.0 / 30.0) + 1);
      for (std::size_t i = 1; i < own.size(); i++) {
        EXPECT_GE(own[i] - own[i - 1], 30.0 - 1e-6) << "requests " << i - 1 << " and " << i;
      }
      if (m.mode == BannerMode::RefreshFails) {
        EXPECT_GE(loaded.n, 1);
      } else {
        EXPECT_EQ(loaded.n, 0);
      }
      // Every reported outcome once; round robin may leave a late answer on the other network.
      if (list.banners.size() < 2) {
        EXPECT_EQ(loaded.n, tally.adapterLoaded);
        EXPECT_EQ(failed.n, tally.adapterFailed + tally.givenUp);
      } else {
        EXPECT_LE(loaded.n, tally.adapterLoaded);
        EXPECT_LE(failed.n, tally.adapterFailed + tally.givenUp);
      }
      EXPECT_GE(failed.n, 1);
      if (m.mode == BannerMode::NeverLoads) {
        EXPECT_GE(tally.givenUp, 1);
      }
      const double perMinute = static_cast<double>(tally.playerRequests.size() + own.size()) / kMinutes;
      RecordProperty(std::string("banner requests per minute, ") + m.name + ", " + list.name,
                     std::to_string(perMinute));
    }
  }
}

// The figure the issue asks for: a banner shown once on the title screen and left there under a
// profile on which every banner fails, on each banner network and as the game ships.
TEST(AdsReliability, AnAlwaysFailingBannerLeftOnScreenIsAskedForTwiceAMinute) {
  const struct {
    const char* name;
    std::optional<std::vector<AdNetworkProfile>> banners;
  } cases[] = {
      {"AppLovin", std::vector{Entry(AdNetworkType::AppLovin)}},
      {"Ironsource", std::vector{Entry(AdNetworkType::Ironsource)}},
      // None: the shipped configuration's networks and intervals.
      {"shipped configuration", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RigOptions options;
    if (c.banners) {
      options.config->adMediationProfile.bannerNetworkProfiles = *c.banners;
      options.config->adMediationProfile.refreshBannerInterval = 60;
      options.config->adMediationProfile.autoRetryBannerInterval = 30;
    } else {
      options.config = std::nullopt;
    }
    options.profile = BannerProfileFor(BannerMode::FailsEveryTime);
    Rig rig(options);
    ASSERT_EQ(rig.amc->refreshBannerInterval, 60.0f);
    ASSERT_EQ(rig.amc->autoRetryBannerInterval, 30.0f);
    auto tally = std::make_shared<BannerTally>();
    engine::Log::AddSink(tally);
    Count failed(M::OnBannerFailed);
    rig.amc->showBannerAd(AdNetworkController::BannerPosition::Bottom, "");
    rig.world.RunFor(600.0);
    engine::Log::RemoveSink(tally);
    const std::size_t requests = tally->ownRequestTimes.size();
    const double perMinute = static_cast<double>(requests) / 10.0;
    std::printf("banner requests per minute under the always-failing profile (%s): %.2f\n", c.name, perMinute);
    RecordProperty(std::string("banner requests per minute, ") + c.name, std::to_string(perMinute));
    // One request, then one retry per 30 s of game time plus the answer's latency.
    EXPECT_GE(requests, 19u);
    EXPECT_LE(requests, 21u);
    if (c.banners) {
      EXPECT_EQ(failed.n + tally->displayedNothing, static_cast<int>(requests));
    } else {
      // Two networks: an answer may come late from the one switched away from, unheard.
      EXPECT_LE(failed.n + tally->displayedNothing, static_cast<int>(requests));
      EXPECT_GE(failed.n, 1);
    }
  }
}

// ---- The headless scenario -----------------------------------------------------------------

TEST(AdsScenario, ARewardedVideoAndAnInterstitialLoadAndShowThroughTheMediation) {
  Rig rig;
  EXPECT_TRUE(rig.sim.HasMainThreadHandOver());
  EXPECT_TRUE(Quorvel::Utils::DoOnMainThread::IsInstanceValid());
  Count completed(M::OnIncentivizedAdCompleted);
  Count rewardedClosed(M::OnIncentivizedAdClosed);
  Count interstitialClosed(M::OnInterstitialClosed);
  bool onMainThread = true;
  Listen loaded(M::OnIncentivizedAdLoaded, [&] {
    onMainThread = onMainThread && engine::Engine::IsMainThread();
    rig.amc->showIncentivizedAd("");
  });
  rig.amc->loadIncentivizedAd(0, true);
  ASSERT_TRUE(rig.world.RunUntil([&] { return rewardedClosed.n == 1; }, 10.0));
  EXPECT_TRUE(onMainThread);
  EXPECT_EQ(completed.n, 1);
  EXPECT_TRUE(LoggedInOrder(rig.world, {
                                           "- AMC - Start cache IncentivizedAd",
                                           "- AMC - Start loading the IncentivizedAd after 0 seconds",
                                           "- AMC - Set auto-retry-load IncentivizedAd to: True",
                                           "AppLovin - loadIncentivizedAd",
                                           "!!!! LOADEDREWARDED",
                                           "LOADEDREWARDED",
                                           "AppLovin - _onIncentivizedAdLoadSucceeded",
                                           "- AMC - onIncentivizedAdLoaded: ",
                                           "- AMC - Start showing the IncentivizedAd",
                                           "AppLovin - showIncentivizedAd",
                                           "!!!! DISPLAYEDREWARDED",
                                           "AppLovin - _onIncentivizedAdShown",
                                           "- AMC - onIncentivizedAdShowed",
                                           "- AMC - onIncentivizedAdAudioStarted",
                                           "!!!! REWARDAPPROVED",
                                           "REWARDAPPROVED",
                                           "- AMC - onIncentivizedAdCompleted",
                                           "!!!! REWARDAPPROVEDINFO|1|coins",
                                           "!!!! HIDDENREWARDED",
                                           "AppLovin - _onIncentivizedAdClosed",
                                           "- AMC - onIncentivizedAdAudioFinished",
                                           "- AMC - onIncentivizedAdClosed",
                                           "- AMC - switchAdNetwork",
                                       }));

  rig.world.ClearLogs();
  rig.amc->loadAndShowInterstitial(0, true);
  ASSERT_TRUE(rig.world.RunUntil([&] { return interstitialClosed.n == 1; }, 10.0));
  EXPECT_TRUE(LoggedInOrder(rig.world, {
                                           "- AMC - Start cache & show Interstitial",
                                           "- AMC - Start loading the Interstitial after 0 seconds",
                                           "- AMC - no cached interstitial, load.",
                                           "AppLovin - loadInterstitial",
                                           "!!!! LOADEDINTER",
                                           "Applovin - LOADEDINTER",
                                           "- AMC - onInterstitialLoaded: ",
                                           "- AMC - Start showing the Interstitial",
                                           "AppLovin - showInterstitial",
                                           "!!!! DISPLAYEDINTER",
                                           "AppLovin - _onInterstitialShown",
                                           "- AMC - onInterstitialShowed",
                                           "!!!! HIDDENINTER",
                                           "AppLovin - _onInterstitialClosed",
                                           "- AMC - onInterstitialClosed",
                                           "- AMC - switchAdNetwork",
                                       }));
  // The AppLovin interstitial has no sound of its own.
  EXPECT_FALSE(rig.world.Logged("- AMC - onInterstitialAudioStarted"));
  EXPECT_FALSE(rig.amc->isFullScreenAdShowing());
  EXPECT_TRUE(rig.amc->canSwitchAdNetwork());
}

}  // namespace
