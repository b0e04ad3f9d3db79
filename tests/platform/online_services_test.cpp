// The online services SDK: the dependency check, analytics with its collection switch, names
// and typed JSON lines, messaging's token and start-up messages, attribution, completions on
// worker threads (nested ones in synchronous mode), and no secret in the log.

#include "engine/storage.h"
#include "engine/testing/file_modes.h"
#include "platform/analytics_recorder.h"
#include "services_rig.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <stdexcept>
#include <sys/stat.h>

namespace {

using namespace platform::services;
using servicestest::ServicesTest;
using servicestest::WaitFor;

std::vector<nlohmann::json> JsonLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

using OnlineServicesTest = ServicesTest;

TEST_F(OnlineServicesTest, DependencyCheckReportsTheProfilesStatusOnAWorkerThread) {
  const DependencyStatus statuses[] = {
      DependencyStatus::Available,
      DependencyStatus::UnavailableDisabled,
      DependencyStatus::UnavailableInvalid,
      DependencyStatus::UnavailableMissing,
      DependencyStatus::UnavailablePermission,
      DependencyStatus::UnavailableUpdateRequired,
      DependencyStatus::UnavailableUpdating,
      DependencyStatus::UnavailableOther,
  };
  for (const DependencyStatus status : statuses) {
    SCOPED_TRACE(Name(status));
    ServicesProfile profile;
    profile.dependencyStatus = status;
    profile.latency = 0.01;
    OnlineServices& sdk = Start(Options(profile));
    std::atomic<bool> done{false};
    DependencyStatus seen = DependencyStatus::UnavailableOther;
    std::thread::id on;
    sdk.CheckAndFixDependenciesAsync([&](DependencyStatus s) {
      seen = s;
      on = std::this_thread::get_id();
      done = true;
    });
    ASSERT_TRUE(WaitFor([&] { return done.load(); }));
    EXPECT_EQ(seen, status);
    EXPECT_NE(on, std::this_thread::get_id());
    EXPECT_EQ(DependencyStatusNamed(Name(status)), status);
  }
}

TEST_F(OnlineServicesTest, NothingIsRecordedWhileCollectionIsOff) {
  OnlineServices& sdk = Start(Options());
  Analytics& analytics = sdk.GetAnalytics();
  analytics.LogEvent("before_on");
  analytics.SetUserProperty("qvl_open_session", "1");
  analytics.SetAnalyticsCollectionEnabled(true);
  analytics.LogEvent("while_on");
  analytics.SetUserProperty("qvl_open_session", "2");
  analytics.SetAnalyticsCollectionEnabled(false);
  analytics.LogEvent("after_off");
  sdk.Drain();
  const std::vector<RecordedEvent> recorded = sdk.Recorded();
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].name, "while_on");
  EXPECT_EQ(recorded[0].kind, "event");
  EXPECT_EQ(recorded[1].name, "qvl_open_session");
  EXPECT_EQ(recorded[1].kind, "user_property");
  ASSERT_EQ(recorded[1].parameters.size(), 1u);
  EXPECT_EQ(recorded[1].parameters[0], (Parameter{"value", std::string("2")}));
  EXPECT_EQ(JsonLines(world.DataPath() / "analytics.jsonl").size(), 2u);
}

TEST_F(OnlineServicesTest, NamesTheServiceRefusesThrowAndRecordNothing) {
  OnlineServices& sdk = Start(Options());
  Analytics& analytics = sdk.GetAnalytics();
  analytics.SetAnalyticsCollectionEnabled(true);
  struct Case {
    std::string name;
    bool accepted;
  };
  const Case cases[] = {
      {"fb_analytics_initialize", true},
      {"a", true},
      {std::string(40, 'x'), true},
      {"A1_b2", true},
      {"", false},
      {std::string(41, 'x'), false},
      {"1st_event", false},
      {"_leading", false},
      {"with space", false},
      {"with-hyphen", false},
      {"caf\xc3\xa9", false},
  };
  std::size_t accepted = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.accepted) {
      EXPECT_NO_THROW(analytics.LogEvent(c.name));
      EXPECT_NO_THROW(analytics.LogEvent("ok_event", {Parameter{c.name, std::int64_t{1}}}));
      accepted += 2;
    } else {
      EXPECT_THROW(analytics.LogEvent(c.name), std::invalid_argument);
      EXPECT_THROW(analytics.LogEvent(c.name, {Parameter{"p", std::int64_t{1}}}), std::invalid_argument);
      EXPECT_THROW(analytics.LogEvent("ok_event", {Parameter{c.name, std::int64_t{1}}}), std::invalid_argument);
    }
  }
  EXPECT_EQ(sdk.Recorded().size(), accepted);
}

TEST_F(OnlineServicesTest, EachEventIsOneTypedJsonLineWithTimeSessionAndUniqueId) {
  OnlineServices& sdk = Start(Options());
  Analytics& analytics = sdk.GetAnalytics();
  analytics.SetAnalyticsCollectionEnabled(true);
  analytics.LogEvent("typed", {Parameter{"whole", std::int64_t{10}}, Parameter{"half", 0.5}, Parameter{"two", 2.0},
                               Parameter{"text", std::string("3")}, Parameter{"big", std::int64_t{1} << 40}});
  analytics.LogEvent("plain");
  sdk.GetAttribution().Init("dev-key", "AppsFlyerTrackerCallbacks");
  sdk.GetAttribution().TrackRichEvent("af_open_session", {{"af_count", "1"}});
  sdk.Drain();

  const std::filesystem::path file = world.DataPath() / "analytics.jsonl";
  EXPECT_EQ(engine::testing::ModeOf(file), 0600);
  const std::vector<nlohmann::json> lines = JsonLines(file);
  ASSERT_EQ(lines.size(), 4u);
  const nlohmann::json& typed = lines[0];
  EXPECT_EQ(typed["service"], "firebase");
  EXPECT_EQ(typed["kind"], "event");
  EXPECT_EQ(typed["name"], "typed");
  const nlohmann::json& p = typed["parameters"];
  EXPECT_TRUE(p["whole"].is_number_integer());
  EXPECT_EQ(p["whole"].get<std::int64_t>(), 10);
  EXPECT_TRUE(p["half"].is_number_float());
  EXPECT_EQ(p["half"].get<double>(), 0.5);
  EXPECT_TRUE(p["two"].is_number_float()) << "a double stays a double even when whole";
  EXPECT_TRUE(p["text"].is_string());
  EXPECT_EQ(p["text"], "3");
  EXPECT_EQ(p["big"].get<std::int64_t>(), std::int64_t{1} << 40);
  EXPECT_EQ(typed["time"], "2026-12-31T00:00:00.000Z");
  EXPECT_TRUE(lines[1]["parameters"].is_object());
  EXPECT_TRUE(lines[1]["parameters"].empty());
  EXPECT_EQ(lines[2]["service"], "appsflyer");
  EXPECT_EQ(lines[2]["kind"], "attribution");
  EXPECT_EQ(lines[3]["name"], "af_open_session");
  EXPECT_EQ(lines[3]["parameters"]["af_count"], "1");

  std::set<std::string> ids;
  for (const nlohmann::json& line : lines) {
    EXPECT_EQ(line["session"], sdk.SessionId());
    ids.insert(line["id"].get<std::string>());
  }
  EXPECT_EQ(ids.size(), lines.size());
  EXPECT_EQ(sdk.SessionId().size(), 16u);
  // The parameters keep the order they were given in.
  EXPECT_EQ(AnalyticsRecorder::JsonObject(sdk.Recorded()[0]).find("\"whole\""),
            AnalyticsRecorder::JsonObject(sdk.Recorded()[0]).find("\"parameters\":{") + 14);

  // A new run has a new session and appends to the same file.
  const std::string firstSession = sdk.SessionId();
  OnlineServices& next = Start(Options());
  EXPECT_NE(next.SessionId(), firstSession);
  next.GetAnalytics().SetAnalyticsCollectionEnabled(true);
  next.GetAnalytics().LogEvent("second_run");
  next.Drain();
  EXPECT_EQ(JsonLines(file).size(), 5u);
}

TEST_F(OnlineServicesTest, AttributionRecordsItsCallsOnceStartedAndNeverItsKey) {
  OnlineServices& sdk = Start(Options());
  Attribution& attribution = sdk.GetAttribution();
  attribution.TrackAppLaunch();  // before Init: dropped
  EXPECT_FALSE(attribution.Started());
  const std::string devKey = "Zq9SecretDevKey77";
  attribution.SetAppsFlyerKey(devKey);
  attribution.SetAppId("com.quorvel.slugger");
  attribution.Init(devKey, "AppsFlyerTrackerCallbacks");
  attribution.GetConversionData("StartUp");
  attribution.TrackAppLaunch();
  attribution.TrackRichEvent("af_open_session", {{"af_count", "1"}});
  EXPECT_TRUE(attribution.Started());
  sdk.Drain();
  const std::vector<RecordedEvent> recorded = sdk.Recorded();
  ASSERT_EQ(recorded.size(), 4u);
  const char* names[] = {"start", "conversion_data_request", "app_launch", "af_open_session"};
  for (std::size_t i = 0; i < 4; i++) {
    EXPECT_EQ(recorded[i].service, "appsflyer");
    EXPECT_EQ(recorded[i].name, names[i]);
  }
  EXPECT_EQ(recorded[0].parameters[0], (Parameter{"app_id", std::string("com.quorvel.slugger")}));
  EXPECT_EQ(recorded[1].parameters[0], (Parameter{"object", std::string("StartUp")}));
  std::ifstream in(world.DataPath() / "analytics.jsonl");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find(devKey), std::string::npos);
  EXPECT_EQ(LinesHolding(devKey), 0u);
}

TEST_F(OnlineServicesTest, MessagingIssuesATokenAndDeliversStartUpMessagesAfterTheFirstSubscription) {
  ServicesProfile profile;
  Message message;
  message.from = "/topics/TestTopic";
  message.notification = Notification{"Title", "Body"};
  message.link = "https://example.com/x";
  message.data = {{"zeta", "1"}, {"alpha", "2"}};
  profile.messages = {message, Message{"other", std::nullopt, "", {}}};
  OnlineServices& sdk = Start(Options(profile));
  Messaging& messaging = sdk.GetMessaging();

  std::mutex mutex;
  std::vector<std::string> tokens;
  std::vector<std::pair<std::string, Message>> received;
  std::vector<std::string> order;
  messaging.SetTokenRegistrationOnInitEnabled(true);
  messaging.AddTokenReceived([&](const std::string& sender, const std::string& token) {
    std::lock_guard lock(mutex);
    tokens.push_back(token);
    order.push_back("token from " + sender);
  });
  const int removed = messaging.AddMessageReceived([&](const std::string&, const Message&) {
    std::lock_guard lock(mutex);
    order.push_back("removed handler");
  });
  messaging.RemoveMessageReceived(removed);
  messaging.AddMessageReceived([&](const std::string& sender, const Message& m) {
    std::lock_guard lock(mutex);
    received.emplace_back(sender, m);
    order.push_back("message");
  });
  std::atomic<int> subscribed{0};
  TaskOutcome outcome = TaskOutcome::Faulted;
  messaging.Subscribe("TestTopic", [&](TaskOutcome o) {
    {
      std::lock_guard lock(mutex);
      order.push_back("subscribed");
    }
    outcome = o;
    subscribed++;
  });
  sdk.Drain();
  messaging.Subscribe("Second", [&](TaskOutcome) { subscribed++; });
  messaging.Subscribe("bad topic!", [&](TaskOutcome o) {
    if (o == TaskOutcome::Faulted) subscribed++;
  });
  sdk.Drain();

  EXPECT_EQ(subscribed.load(), 3);
  EXPECT_EQ(outcome, TaskOutcome::Completed);
  EXPECT_EQ(messaging.Topics(), (std::vector<std::string>{"TestTopic", "Second"}));
  std::lock_guard lock(mutex);
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].size(), 64u);
  EXPECT_EQ(order, (std::vector<std::string>{"token from FirebaseMessaging", "subscribed", "message", "message"}));
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].first, "/topics/TestTopic");
  EXPECT_EQ(received[0].second.notification->title, "Title");
  EXPECT_EQ(received[0].second.link, "https://example.com/x");
  EXPECT_EQ(received[0].second.data, message.data);
  EXPECT_FALSE(received[1].second.notification.has_value());
  EXPECT_EQ(LinesHolding(tokens[0]), 0u);
}

TEST_F(OnlineServicesTest, WithoutRegistrationNoTokenIsIssued) {
  OnlineServices& sdk = Start(Options());
  std::atomic<int> tokens{0};
  sdk.GetMessaging().AddTokenReceived([&](const std::string&, const std::string&) { tokens++; });
  sdk.GetMessaging().Subscribe("TestTopic");
  sdk.Drain();
  EXPECT_EQ(tokens.load(), 0);
  EXPECT_EQ(sdk.GetMessaging().Topics().size(), 1u);
}

// The start-up code fetches and subscribes from inside the dependency check's completion.
TEST_F(OnlineServicesTest, SynchronousCallsWaitForTheirCompletionsAlsoWhenNested) {
  engine::WebRequest::SetSynchronous(true);
  ServicesProfile profile;
  profile.latency = 5.0;  // not waited for in synchronous mode
  OnlineServices& sdk = Start(Options(profile));
  std::vector<std::string> order;  // only ever touched by one thread at a time: each call waits
  const std::thread::id main = std::this_thread::get_id();
  bool allOnWorkers = true;
  sdk.CheckAndFixDependenciesAsync([&](DependencyStatus status) {
    allOnWorkers &= std::this_thread::get_id() != main;
    order.push_back(std::string("check ") + Name(status));
    OnlineServices& again = OnlineServices::Get();
    again.GetAnalytics().SetAnalyticsCollectionEnabled(true);
    again.GetAnalytics().LogEvent("fb_analytics_initialize");
    again.GetMessaging().Subscribe("TestTopic", [&](TaskOutcome) {
      allOnWorkers &= std::this_thread::get_id() != main;
      order.push_back("subscribed");
    });
    again.GetRemoteConfig().FetchAsync(std::chrono::hours(0), [&](TaskOutcome outcome) {
      allOnWorkers &= std::this_thread::get_id() != main;
      order.push_back(outcome == TaskOutcome::Faulted ? "fetch faulted" : "fetch other");
      // Draining from a completion must not wait for itself.
      OnlineServices::Get().Drain();
      order.push_back("drained");
    });
    order.push_back("check done");
  });
  order.push_back("returned");
  EXPECT_EQ(order, (std::vector<std::string>{"check Available", "subscribed", "fetch faulted", "drained", "check done",
                                             "returned"}));
  EXPECT_TRUE(allOnWorkers);
  EXPECT_EQ(sdk.Recorded().size(), 1u);
}

TEST_F(OnlineServicesTest, ResetCancelsWhatWaitsAndJoins) {
  ServicesProfile profile;
  profile.latency = 60.0;
  OnlineServices& sdk = Start(Options(profile));
  std::atomic<int> canceled{0};
  std::atomic<int> checked{0};
  sdk.GetRemoteConfig().FetchAsync(std::chrono::hours(0), [&](TaskOutcome outcome) {
    if (outcome == TaskOutcome::Canceled) canceled++;
  });
  sdk.GetMessaging().Subscribe("TestTopic", [&](TaskOutcome outcome) {
    if (outcome == TaskOutcome::Canceled) canceled++;
  });
  sdk.CheckAndFixDependenciesAsync([&](DependencyStatus) { checked++; });
  OnlineServices::Reset();
  EXPECT_EQ(canceled.load(), 2);
  EXPECT_EQ(checked.load(), 1);
}

TEST_F(OnlineServicesTest, ABadProfileFileIsRefusedAndTheProfileStays) {
  ServicesProfile profile;
  profile.fetchesPerHour = 7;
  OnlineServices& sdk = Start(Options(profile));
  const std::filesystem::path bad = world.DataPath() / "bad_services.json";
  std::ofstream(bad) << R"({"fetch": {"outcome": "sometimes"}})";
  EXPECT_FALSE(sdk.LoadProfileFile(bad));
  EXPECT_EQ(sdk.Profile().fetchesPerHour, 7);
  EXPECT_TRUE(world.Logs().CountContaining(bad.string() + ": fetch.outcome") == 1);
  EXPECT_FALSE(sdk.LoadProfileFile(world.DataPath() / "missing.json"));
  const std::filesystem::path good = world.DataPath() / "good_services.json";
  std::ofstream(good) << R"({"dependencyStatus": "UnavailableMissing", "fetch": {"fetchesPerHour": 3}})";
  EXPECT_TRUE(sdk.LoadProfileFile(good));
  EXPECT_EQ(sdk.Profile().fetchesPerHour, 3);
  EXPECT_EQ(sdk.Profile().dependencyStatus, DependencyStatus::UnavailableMissing);
}

}  // namespace
