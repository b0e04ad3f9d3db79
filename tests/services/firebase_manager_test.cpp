// The start-up of the online services over the simulated SDK: the dependency check and what a
// failed one leaves off, the module switches, the first fetch and its outcomes, typed reads,
// throttling, the orders on the worker and the main thread, and the developer key and the
// registration token kept out of the log.

#include "services/firebase_manager.h"

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene_object.h"
#include "platform/online_services.h"
#include "platform/services_profile.h"
#include "services/apps_flyer_service.h"
#include "services/game_initial_manager.h"
#include "services/slugger_platform.h"
#include "startup_rig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <httplib.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace startuptest;  // NOLINT(google-build-using-namespace): the rig's names read as a list

// The manager's last line when no fetched value is active: the defaults of the test value, the
// games between interstitials, the delay and the key that is not set up. The delay of 2.0 prints
// as "2".
constexpr const char* kFailedFetchValues = "Get Remote Config ==>default value,1,2,not setup variable";

// A loopback server of the remote document, which a test may change between fetches, or hold
// unanswered until the server goes.
class RemoteServer {
 public:
  // The port is bound before the thread starts, so Url() is right as soon as the constructor
  // returns, and the wait for is_running() keeps a first fetch from coming before the server
  // listens. The handler and the thread both hold this, which is why the class cannot be copied.
  RemoteServer() {
    server_.Get("/remote_config.json", [this](const httplib::Request&, httplib::Response& response) {
      // Counted before the wait, so a request that is held unanswered counts too.
      ++requests_;
      std::unique_lock lock(mutex_);
      // Passes at once unless Hang() was called. The lock is held again when the wait ends, so the
      // document is copied out whole even if a test calls Serve() at that moment.
      released_.wait(lock, [this] { return !hanging_ || stopping_; });
      response.set_content(document_, "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The order matters: a held handler has to be let go before the server is stopped and its thread
  // joined, or join() would wait for a handler that never returns.
  ~RemoteServer() {
    {
      // The inner block gives the mutex back before the join, since the handler needs it to wake
      // and finish.
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    released_.notify_all();
    server_.stop();
    thread_.join();
  }
  RemoteServer(const RemoteServer&) = delete;
  RemoteServer& operator=(const RemoteServer&) = delete;

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/remote_config.json"; }
  void Serve(std::string document) {
    std::lock_guard lock(mutex_);
    document_ = std::move(document);
  }
  // Holds the requests that reach the wait from now on. Nothing sets the flag back; only the
  // destructor lets them go.
  void Hang() {
    std::lock_guard lock(mutex_);
    hanging_ = true;
  }
  int Requests() const { return requests_.load(); }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  // Atomic because the handler raises it on the server's threads without the mutex while a test
  // reads it.
  std::atomic<int> requests_{0};
  // Guards document_, hanging_ and stopping_, which the test's thread writes and the handler
  // reads.
  std::mutex mutex_;
  std::condition_variable released_;
  std::string document_ = "{}";
  bool hanging_ = false;
  bool stopping_ = false;
};

// Puts the kind before the name, as in "user_property:qvl_open_session", so that a property and an
// event of the same name do not pass for each other.
std::vector<std::string> Names(const std::vector<svc::RecordedEvent>& events) {
  std::vector<std::string> names;
  for (const svc::RecordedEvent& e : events) names.push_back(e.kind + ":" + e.name);
  return names;
}

TEST(FirebaseStartup, AFailedDependencyCheckStartsNothingAndSetsNoDefaults) {
  for (const svc::DependencyStatus status :
       {svc::DependencyStatus::UnavailableMissing, svc::DependencyStatus::UnavailableUpdateRequired,
        svc::DependencyStatus::UnavailableOther}) {
    SCOPED_TRACE(svc::Name(status));
    StartupRig::Setup setup;
    // The simulated dependency check answers with this status. It has to be in the profile before
    // the rig is built and started.
    setup.profile.dependencyStatus = status;
    StartupRig rig(setup);
    rig.Start();
    const std::string error = std::string("Could not resolve all Firebase dependencies: ") + svc::Name(status);
    EXPECT_EQ(rig.World().Logs().Count(engine::LogLevel::Error, error), 1u);
    EXPECT_EQ(rig.Firebase().dependencyStatus.load(), status);
    EXPECT_FALSE(rig.Firebase().IsFirebaseAnalyticInitSuccess());
    // Neither event comes, not even a finish event with a false result, so code that waits for one
    // has to allow for its absence.
    EXPECT_TRUE(rig.finished.empty());
    EXPECT_TRUE(rig.fetched.empty());
    // This line opens the module start-up and the next one the setting of defaults; with both
    // missing, the failed check ended the sequence before either.
    EXPECT_FALSE(rig.World().Logged("Quorvel InitializeFirebase"));
    EXPECT_FALSE(rig.World().Logged("GameInitialManager->SetDefaultValueForRemoteConfig"));
    EXPECT_TRUE(rig.InitialManagerLines().empty());
    // No defaults: reads give the service's empty values.
    EXPECT_EQ(rig.Firebase().GetStringValueRemoteConfig(GameInitialManager::kTestValueKey), "");
    EXPECT_EQ(rig.Firebase().GetIntValueRemoteConfig(GameInitialManager::kMaxGamesKey), 0);
    EXPECT_TRUE(StartupRig::Services().GetRemoteConfig().Keys().empty());
    EXPECT_TRUE(StartupRig::Recorded("firebase").empty());
    // The session counter is kept in the preferences by this key, and a failed check must not
    // count a session.
    EXPECT_FALSE(engine::Prefs::HasKey(FirebaseManager::qvlSession));
    EXPECT_TRUE(StartupRig::Services().GetMessaging().Topics().empty());
    // The game runs on: attribution starts all the same.
    const std::vector<std::string> attribution = Names(StartupRig::Recorded("appsflyer"));
    // Stops the test here if nothing was recorded, because back() on an empty vector is undefined.
    ASSERT_FALSE(attribution.empty());
    EXPECT_EQ(attribution.back(), "event:af_open_session");
  }
}

TEST(FirebaseStartup, WithEveryModuleOffTheFinishEventStillComesOnceAndNothingIsFetched) {
  StartupRig::Setup setup;
  setup.settings.enableFirebaseAnalytic = false;
  setup.settings.enableFirebaseCloudMessage = false;
  setup.settings.enableFirebaseRemoteConfig = false;
  StartupRig rig(setup);
  rig.Start();
  ASSERT_EQ(rig.finished.size(), 1u);
  // The result is true although no module ran: it speaks of the start-up and not of the modules.
  // The default in testValue shows that the defaults were set before the event was raised.
  EXPECT_TRUE(rig.finished[0].result);
  EXPECT_EQ(rig.finished[0].testValue, "default value");
  EXPECT_EQ(rig.World().LogCount("Quorvel InitializeFirebase"), 1u);
  EXPECT_EQ(rig.World().LogCount("GameInitialManager->SetDefaultValueForRemoteConfig"), 1u);
  // The defaults do not depend on the remote config switch, so typed reads give the game usable
  // values even with the module off.
  EXPECT_EQ(rig.Firebase().GetStringValueRemoteConfig(GameInitialManager::kTestValueKey), "default value");
  EXPECT_EQ(rig.Firebase().GetIntValueRemoteConfig(GameInitialManager::kMaxGamesKey), 1);
  EXPECT_EQ(rig.Firebase().GetFloatValueRemoteConfig(GameInitialManager::kDelayKey), 2.0f);
  EXPECT_EQ(rig.Firebase().GetStringValueRemoteConfig(GameInitialManager::kNotSetUpKey), "not setup variable");
  EXPECT_TRUE(rig.fetched.empty());
  EXPECT_FALSE(rig.World().Logged("RemoteConfig Fetching data..."));
  EXPECT_FALSE(rig.World().Logged("Enabling FIREBASE ANALYTIC."));
  EXPECT_FALSE(rig.World().Logged("Firebase Messaging Initialized"));
  EXPECT_FALSE(rig.World().Logged("RemoteConfig configured and ready!"));
  EXPECT_FALSE(rig.Firebase().IsFirebaseAnalyticInitSuccess());
  EXPECT_TRUE(StartupRig::Recorded("firebase").empty());
  EXPECT_FALSE(engine::Prefs::HasKey(FirebaseManager::qvlSession));
  EXPECT_TRUE(StartupRig::Services().GetMessaging().Topics().empty());
  // Still the status from before any fetch, so none was tried, not even one that failed without a
  // log line.
  EXPECT_EQ(StartupRig::Services().GetRemoteConfig().Info().lastFetchStatus, svc::LastFetchStatus::Pending);
}

// A fetch that fails leaves the defaults in force, and GameInitialManager's last line shows them.
// Headless runs (synchronous) finish the fetch inside its request; the defaults still come first.
TEST(FirebaseStartup, AFailedFirstFetchLeavesTheDefaultsAndLogsThemLast) {
  struct Case {
    svc::FetchOutcome outcome;
    bool synchronous;
    bool raised;             // what onRemoteConfigFetchComplete carries
    const char* workerLine;  // what the fetch's continuation logs
    const char* statusLine;  // what the completion step logs
  };
  // The result that the event carries tells only whether the fetch faulted, not whether values
  // arrived: a server error raises True although the defaults stay. The ServerError rows have no
  // worker line to look for, hence the nullptr.
  const Case cases[] = {
      {svc::FetchOutcome::Faulted, false, false, "RemoteConfig Fetch encountered an error.",
       "Firebase RemoteConfig Fetch Error"},
      {svc::FetchOutcome::Faulted, true, false, "RemoteConfig Fetch encountered an error.",
       "Firebase RemoteConfig Fetch Error"},
      {svc::FetchOutcome::ServerError, false, true, nullptr, "RemoteConfig Fetch failed for unknown reason"},
      {svc::FetchOutcome::ServerError, true, true, nullptr, "RemoteConfig Fetch failed for unknown reason"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.statusLine) + (c.synchronous ? ", synchronous" : ""));
    StartupRig::Setup setup;
    setup.profile.fetchOutcome = c.outcome;
    // With this set the fetch is over before its request returns, which is the case where a
    // completion could overtake the defaults. The line order checked below must be the same in
    // both modes.
    setup.synchronous = c.synchronous;
    StartupRig rig(setup);
    rig.Start();
    ASSERT_EQ(rig.fetched.size(), 1u);
    EXPECT_EQ(rig.fetched[0].result, c.raised);
    EXPECT_EQ(rig.fetched[0].testValue, "default value");
    if (c.workerLine != nullptr) {
      EXPECT_EQ(rig.World().LogCount(c.workerLine), 1u);
    }
    EXPECT_EQ(rig.World().LogCount(c.statusLine), 1u);
    EXPECT_EQ(rig.Firebase().GetIntValueRemoteConfig(GameInitialManager::kMaxGamesKey), 1);
    EXPECT_EQ(rig.Firebase().GetFloatValueRemoteConfig(GameInitialManager::kDelayKey), 2.0f);
    const std::vector<std::string> lines = rig.InitialManagerLines();
    // Exactly three lines, so a second setting of defaults or a second completion would fail here
    // too.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "GameInitialManager->SetDefaultValueForRemoteConfig");
    EXPECT_EQ(lines[1],
              std::string("GameInitialManager->OnRemoteConfigFetchComplete:") + (c.raised ? "True" : "False"));
    EXPECT_EQ(lines[2], kFailedFetchValues);
    EXPECT_EQ(rig.World().Logs().Count(engine::LogLevel::Warning, kFailedFetchValues), 1u);
  }
}

TEST(FirebaseStartup, AFetchedValueReplacesTheDefaultOnceActivated) {
  StartupRig::Setup setup;
  // 4294967303 is 2^32 + 7, too wide for an int. The typed read below keeps the low 32 bits and
  // gives 7, while the manager's own line prints the number in full.
  setup.remoteJson = R"({"qvl_test_value": "remote value",
                         "default_max_games_between_interstitial_ads": 4294967303,
                         "delay_in_seconds_between_interstitial_ads": 0.5})";
  StartupRig rig(setup);
  rig.Start();
  // The finish event comes first: the defaults were set, the fetched values not yet active.
  ASSERT_EQ(rig.finished.size(), 1u);
  EXPECT_EQ(rig.finished[0].testValue, "default value");
  ASSERT_EQ(rig.fetched.size(), 1u);
  EXPECT_TRUE(rig.fetched[0].result);
  EXPECT_EQ(rig.fetched[0].testValue, "remote value");
  // Matched by its beginning only, because the line goes on with the time of the fetch.
  EXPECT_EQ(rig.World().Logs().CountContaining("RemoteConfig Remote data loaded and ready (last fetch time "), 1u);
  EXPECT_EQ(rig.Firebase().GetStringValueRemoteConfig(GameInitialManager::kTestValueKey), "remote value");
  EXPECT_EQ(rig.Firebase().GetIntValueRemoteConfig(GameInitialManager::kMaxGamesKey), 7);  // low 32 bits
  EXPECT_EQ(rig.Firebase().GetFloatValueRemoteConfig(GameInitialManager::kDelayKey), 0.5f);
  // A key the document leaves out keeps its default.
  EXPECT_EQ(rig.Firebase().GetStringValueRemoteConfig(GameInitialManager::kNotSetUpKey), "not setup variable");
  const std::vector<std::string> lines = rig.InitialManagerLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Get Remote Config ==>remote value,4294967303,0.5,not setup variable");
}

// Over HTTP from a loopback server: the fetched value replaces the default only once activated,
// and a value the server changes arrives with the next fetch's activation.
TEST(FirebaseStartup, AValueFromALoopbackServerTakesOverOnActivationAndFollowsItsChange) {
  // Declared before the rig and so destroyed after it: the server is there for as long as the rig
  // may still fetch.
  RemoteServer server;
  // The delay is left out on purpose, so the line checked below mixes two served values with the
  // default "2".
  server.Serve(R"({"qvl_test_value": "served value", "default_max_games_between_interstitial_ads": 6})");
  StartupRig::Setup setup;
  setup.remoteUrl = server.Url();
  StartupRig rig(setup);
  rig.Start();
  EXPECT_EQ(server.Requests(), 1);
  ASSERT_EQ(rig.finished.size(), 1u);
  EXPECT_EQ(rig.finished[0].testValue, "default value");
  ASSERT_EQ(rig.fetched.size(), 1u);
  EXPECT_TRUE(rig.fetched[0].result);
  EXPECT_EQ(rig.fetched[0].testValue, "served value");
  EXPECT_EQ(rig.InitialManagerLines().back(), "Get Remote Config ==>served value,6,2,not setup variable");

  // This changes only what the server will answer next. The game sees it after another fetch and
  // that fetch's completion step.
  server.Serve(R"({"qvl_test_value": "changed value"})");
  // Fetched is not yet active: until the completion step, reads keep the first answer.
  EXPECT_EQ(rig.Firebase().GetStringValueRemoteConfig(GameInitialManager::kTestValueKey), "served value");
  rig.Firebase().FetchRemoteDataData(false);
  // The fetch ends in a step on the main thread, so its event and the new values are there only
  // after the rig has settled.
  rig.Settle();
  EXPECT_EQ(server.Requests(), 2);
  ASSERT_EQ(rig.fetched.size(), 2u);
  EXPECT_TRUE(rig.fetched[1].result);
  EXPECT_EQ(rig.fetched[1].testValue, "changed value");
  // A key the new document leaves out is back at its default.
  EXPECT_EQ(rig.Firebase().GetIntValueRemoteConfig(GameInitialManager::kMaxGamesKey), 1);
  // The games value went from the served 6 back to the default 1: an activation replaces the
  // earlier fetched set as a whole and does not merge into it.
  EXPECT_EQ(rig.InitialManagerLines().back(), "Get Remote Config ==>changed value,1,2,not setup variable");
}

// A server that never answers: the fetch is given up after its timeout as a faulted task and
// the defaults stay.
TEST(FirebaseStartup, AServerThatNeverAnswersFailsTheFetchAfterItsTimeout) {
  RemoteServer server;
  // Has to come before the start, whose first fetch is the one to be held. When the test ends the
  // rig goes first, and the server's destructor then frees the waiting handler.
  server.Hang();
  StartupRig::Setup setup;
  setup.remoteUrl = server.Url();
  // Kept short because the test waits this time out against a real socket.
  setup.fetchTimeout = std::chrono::milliseconds(300);
  StartupRig rig(setup);
  rig.Start();
  ASSERT_EQ(rig.fetched.size(), 1u);
  // A timeout ends like the Faulted cases above: the event carries false and the same two lines
  // are logged.
  EXPECT_FALSE(rig.fetched[0].result);
  EXPECT_EQ(rig.World().LogCount("RemoteConfig Fetch encountered an error."), 1u);
  EXPECT_EQ(rig.World().LogCount("Firebase RemoteConfig Fetch Error"), 1u);
  EXPECT_EQ(rig.InitialManagerLines().back(), kFailedFetchValues);
}

// The developer console follows isShowGM when the scene has one; without one, step 3 passes
// without a word.
TEST(FirebaseStartup, TheConsoleFollowsIsShowGMAndAnUnsetOneIsSkippedSilently) {
  for (const bool show : {true, false}) {
    SCOPED_TRACE(show ? "shown" : "hidden");
    StartupRig::Setup setup;
    setup.settings.isShowGM = show;
    setup.withConsole = true;
    StartupRig rig(setup);
    rig.Start();
    // Asserted first, since the next line reads through the pointer.
    ASSERT_NE(rig.Console(), nullptr);
    EXPECT_EQ(rig.Console()->ActiveSelf(), show);
  }
  // A default Setup puts no console in the scene, so the manager's gmCommand stays unset.
  StartupRig rig({});
  rig.Start();
  EXPECT_FALSE(rig.Initial().gmCommand);
  // Two checks, because the first would miss a mere warning about the unset field and the second
  // an error that does not name it.
  EXPECT_EQ(rig.World().Logs().CountLevel(engine::LogLevel::Error), 0u);
  EXPECT_EQ(rig.World().Logs().CountContaining("gmCommand"), 0u);
}

TEST(FirebaseStartup, TypedReadsNarrowAsThePhoneDoes) {
  StartupRig rig({});
  rig.Start();
  struct Case {
    std::int64_t stored;
    int read;
  };
  // The read keeps the low 32 bits as a signed number. 2^32 + 7 gives 7, 2^32 - 1 has all bits set
  // and gives -1, 2^31 gives the lowest int, and -2^32 - 1 gives -1 again. The lowest int is
  // written as a subtraction because 2147483648 does not fit an int literal.
  const Case cases[] = {
      {5, 5}, {4294967303LL, 7}, {4294967295LL, -1}, {2147483648LL, -2147483647 - 1}, {-4294967297LL, -1}, {-3, -3},
  };
  for (const Case& c : cases) {
    // Each call replaces the whole earlier set of defaults, the manager's own included; the list
    // of keys at the end of this test therefore has neither "wide" nor the manager's other keys.
    StartupRig::Services().GetRemoteConfig().SetDefaults({{"wide", c.stored}});
    EXPECT_EQ(rig.Firebase().GetIntValueRemoteConfig("wide"), c.read) << c.stored;
  }
  // One key for each conversion: a double narrowed to float, a bool, and text that holds a number
  // and is read as 12.
  StartupRig::Services().GetRemoteConfig().SetDefaults({{"real", 0.1}, {"flag", true}, {"text", std::string("12")}});
  EXPECT_EQ(rig.Firebase().GetFloatValueRemoteConfig("real"), 0.1f);
  EXPECT_TRUE(rig.Firebase().GetBoolValueRemoteConfig("flag"));
  EXPECT_EQ(rig.Firebase().GetIntValueRemoteConfig("text"), 12);
  // An unknown key is no error: it reads as an empty string or as false, so a caller cannot tell
  // it from a key that holds such a value.
  EXPECT_EQ(rig.Firebase().GetStringValueRemoteConfig("missing"), "");
  EXPECT_FALSE(rig.Firebase().GetBoolValueRemoteConfig("missing"));
  // Leaves only the lines of DisplayAllKeys, so the whole log can be compared with the expected
  // list.
  rig.World().ClearLogs();
  rig.Firebase().DisplayAllKeys();
  std::vector<std::string> texts;
  for (const auto& entry : rig.World().Logs().Entries()) texts.push_back(entry.text);
  // The defaults and the activated value of the start's fetch, in key order.
  EXPECT_EQ(texts, (std::vector<std::string>{"RemoteConfig Current Keys:", "Firebase Remotes Key:flag",
                                             "Firebase Remotes Key:qvl_test_value", "Firebase Remotes Key:real",
                                             "Firebase Remotes Key:text"}));
}

TEST(FirebaseStartup, AThrottledFetchSaysUntilWhenAndStillCompletes) {
  StartupRig::Setup setup;
  // The fetch of the start-up uses up the one allowed in the hour, so the next one is throttled.
  setup.profile.fetchesPerHour = 1;
  StartupRig rig(setup);
  rig.Start();
  ASSERT_EQ(rig.fetched.size(), 1u);
  rig.Firebase().FetchRemoteDataData(false);
  rig.Settle();
  ASSERT_EQ(rig.fetched.size(), 2u);
  // True although nothing was fetched: throttling is not a fault, and listeners still get their
  // event.
  EXPECT_TRUE(rig.fetched[1].result);
  // The device clock stands still at the world's start: the hour ends one hour later.
  EXPECT_EQ(rig.World().LogCount("RemoteConfig Fetch throttled until 2026-12-31T01:00:00.0000000+00:00"), 1u);
  // Nothing new was activated: the first fetch's value stays.
  EXPECT_EQ(rig.fetched[1].testValue, "remote value");
}

// Worker thread: the module start-up and the fetch's continuation. Main thread: the session
// counter, then the finish event with the defaults, then the fetch's completion; each event once.
TEST(FirebaseStartup, WorkRunsOnTheThreadsAndInTheOrderGiven) {
  for (const bool synchronous : {false, true}) {
    SCOPED_TRACE(synchronous ? "synchronous" : "asynchronous");
    StartupRig::Setup setup;
    setup.synchronous = synchronous;
    StartupRig rig(setup);
    const std::thread::id main = std::this_thread::get_id();
    rig.Start();
    // The loops below carry one running index through both lists, so beyond the order within each
    // list they prove that the last worker line comes before the first main-thread line.
    const char* workerLines[] = {"Quorvel InitializeFirebase", "Enabling FIREBASE ANALYTIC.",
                                 "Firebase Messaging Initialized", "RemoteConfig Fetching data...",
                                 "RemoteConfig configured and ready!"};
    const char* mainLines[] = {
        "GameInitialManager->SetDefaultValueForRemoteConfig",
        "Firebase RemoteConfig Fetch completed successfully!, Developer to do with Firebase Remote Config Here",
        "GameInitialManager->OnRemoteConfigFetchComplete:True",
        "Get Remote Config ==>remote value,1,2,not setup variable",
    };
    // Starts below the first index, so that a line at index 0 passes the strict comparison.
    long last = -1;
    for (const char* text : workerLines) {
      const std::optional<ThreadSink::Line> line = rig.Log().Find(text);
      ASSERT_TRUE(line.has_value()) << text;
      // Holds for the synchronous run too: finishing the fetch inside its request does not move
      // the start-up to the main thread.
      EXPECT_NE(line->thread, main) << text;
      EXPECT_GT(rig.Log().IndexOf(text), last) << text;
      last = rig.Log().IndexOf(text);
    }
    for (const char* text : mainLines) {
      const std::optional<ThreadSink::Line> line = rig.Log().Find(text);
      ASSERT_TRUE(line.has_value()) << text;
      EXPECT_EQ(line->thread, main) << text;
      EXPECT_GT(rig.Log().IndexOf(text), last) << text;
      last = rig.Log().IndexOf(text);
    }
    ASSERT_EQ(rig.finished.size(), 1u);
    EXPECT_EQ(rig.finished[0].thread, main);
    EXPECT_EQ(rig.finished[0].session, 1);  // the counter's task ran before
    ASSERT_EQ(rig.fetched.size(), 1u);
    EXPECT_EQ(rig.fetched[0].thread, main);
    EXPECT_TRUE(rig.Firebase().IsFirebaseAnalyticInitSuccess());
    EXPECT_EQ(rig.Firebase().dependencyStatus.load(), svc::DependencyStatus::Available);
    EXPECT_EQ(StartupRig::Services().GetMessaging().Topics(), std::vector<std::string>{"TestTopic"});

    const std::vector<svc::RecordedEvent> firebase = StartupRig::Recorded("firebase");
    // Compared with ASSERT because the lines below index into the list. The session counter goes
    // out as a user property whose parameter holds the count as text, "1" for a first session.
    ASSERT_EQ(Names(firebase),
              (std::vector<std::string>{"event:fb_analytics_initialize", "user_property:qvl_open_session"}));
    EXPECT_TRUE(firebase[0].parameters.empty());
    EXPECT_EQ(firebase[1].parameters, (std::vector<svc::Parameter>{{"value", std::string("1")}}));

    // Attribution on the main thread, in its order, with this build's bundle id.
    const std::vector<svc::RecordedEvent> attribution = StartupRig::Recorded("appsflyer");
    // The four steps have a fixed order, and the open-session event comes last, after the launch.
    ASSERT_EQ(Names(attribution), (std::vector<std::string>{"attribution:start", "attribution:conversion_data_request",
                                                            "attribution:app_launch", "event:af_open_session"}));
    EXPECT_EQ(attribution[0].parameters[0], (svc::Parameter{"app_id", std::string(kSluggerBundleID)}));
    EXPECT_EQ(attribution[0].parameters[1],
              (svc::Parameter{"callback_object", std::string("AppsFlyerTrackerCallbacks")}));
    EXPECT_EQ(attribution[1].parameters, (std::vector<svc::Parameter>{{"object", std::string("StartUp")}}));
    EXPECT_EQ(attribution[3].parameters, (std::vector<svc::Parameter>{{"af_count", std::string("1")}}));
    ASSERT_NE(Quorvel::Utils::AppsFlyerService::Instance(), nullptr);
    EXPECT_TRUE(Quorvel::Utils::AppsFlyerService::Instance()->IsInitAppFlyerSuccess);
    EXPECT_TRUE(StartupRig::Services().GetAttribution().Started());
  }
}

// Part of the run's log: the developer key never, the registration token never, the messages'
// lines each as it came.
TEST(FirebaseStartup, MessagesAreLoggedAndNeitherTheKeyNorTheTokenIs) {
  StartupRig::Setup setup;
  svc::Message message;
  // Every part of the message is filled, so each branch of the logging writes its line; the
  // expected list below gives their order, with the data pairs indented by two spaces.
  message.from = "/topics/TestTopic";
  message.notification = svc::Notification{"Slugger", "A new bat waits"};
  message.link = "https://quorvel.example/bats";
  message.data = {{"bat", "b3"}, {"campaign", "welcome"}};
  setup.profile.messages = {message};
  StartupRig rig(setup);
  // The token may arrive on another thread than the test's, so both sides take this lock around
  // tokens.
  std::mutex tokenLock;
  std::vector<std::string> tokens;
  // Added before the start, which is when the token comes. The test needs the token's real text,
  // or it could not search the log for it.
  const int handle =
      StartupRig::Services().GetMessaging().AddTokenReceived([&](const std::string&, const std::string& token) {
        std::lock_guard lock(tokenLock);
        tokens.push_back(token);
      });
  rig.Start();
  // The handler refers to locals of this test, so it must be gone before they are.
  StartupRig::Services().GetMessaging().RemoveTokenReceived(handle);
  const std::vector<std::string> expected = {"title: Slugger",
                                             "body: A new bat waits",
                                             "from: /topics/TestTopic",
                                             "link: https://quorvel.example/bats",
                                             "data:",
                                             "  bat: b3",
                                             "  campaign: welcome"};
  long last = -1;
  for (const std::string& text : expected) {
    EXPECT_EQ(rig.World().LogCount(text), 1u) << text;
    EXPECT_GT(rig.Log().IndexOf(text), last) << text;
    last = rig.Log().IndexOf(text);
  }
  // The arrival is logged without the token itself, which the loop at the end confirms.
  EXPECT_EQ(rig.World().LogCount("Received Registration Token"), 1u);
  std::lock_guard lock(tokenLock);
  ASSERT_EQ(tokens.size(), 1u);
  // An empty token would be found at position 0 of every line, and the search below would then say
  // nothing about the token.
  ASSERT_FALSE(tokens[0].empty());
  for (const ThreadSink::Line& line : rig.Log().Lines()) {
    EXPECT_EQ(line.text.find(tokens[0]), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(kDevKey), std::string::npos) << line.text;
  }
}

// A message without a notification, sender, link or data writes nothing for them.
TEST(FirebaseStartup, AnEmptyMessageWritesNoLines) {
  // No rig is needed: OnMessageReceived is static and is called directly, so the log holds its
  // lines alone.
  engine::testing::World world;
  // The sender argument is not empty here and still brings no line; the "from:" line depends on
  // the message's own field.
  FirebaseManager::OnMessageReceived("sender", svc::Message{});
  EXPECT_TRUE(world.Logs().Entries().empty());
  svc::Message dataOnly;
  dataOnly.data = {{"k", "v"}};
  FirebaseManager::OnMessageReceived("", dataOnly);
  const auto entries = world.Logs().Entries();
  // The heading and one pair, with no empty "title:" or "from:" lines for the parts that are not
  // set.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].text, "data:");
  EXPECT_EQ(entries[1].text, "  k: v");
}

}  // namespace
