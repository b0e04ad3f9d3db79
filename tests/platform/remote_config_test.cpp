// Remote configuration: defaults and typed reads, fetches from a loopback server (fine, faulted,
// server errors, refused documents), the kept values and the cache expiration, throttling, and
// a server that never answers.

#include "engine/testing/file_modes.h"
#include "platform/remote_config_store.h"
#include "services_rig.h"

#include <fstream>
#include <limits>

namespace {

using namespace platform::services;
using servicestest::LoopbackServer;
using servicestest::ServicesTest;
using servicestest::WaitFor;

struct RemoteConfigTest : ServicesTest {
  OnlineServices& StartWith(const std::string& url, const ServicesProfile& profile = {}) {
    ServicesOptions options = Options(profile);
    options.remoteConfigUrl = url;
    options.fetchTimeout = std::chrono::milliseconds(300);
    return Start(options);
  }
  /// Fetches and waits for the outcome.
  TaskOutcome Fetch(OnlineServices& sdk, double hours = 0.0) {
    std::atomic<bool> done{false};
    TaskOutcome outcome = TaskOutcome::Canceled;
    sdk.GetRemoteConfig().FetchAsync(std::chrono::duration<double, std::ratio<3600>>(hours), [&](TaskOutcome o) {
      outcome = o;
      done = true;
    });
    EXPECT_TRUE(WaitFor([&] { return done.load(); }));
    return outcome;
  }
};

TEST(ConfigValueTest, ReadsEachKindInEveryOther) {
  struct Case {
    const char* what;
    std::optional<ConfigScalar> value;
    std::string text;
    std::int64_t whole;
    double real;
    bool flag;
  };
  const std::int64_t big = (std::int64_t{1} << 40) + 7;
  const Case cases[] = {
      {"missing", std::nullopt, "", 0, 0.0, false},
      {"text 12", ConfigScalar(std::string("12")), "12", 12, 12.0, false},
      {"text 2.5", ConfigScalar(std::string("2.5")), "2.5", 2, 2.5, false},
      {"text true", ConfigScalar(std::string("true")), "true", 0, 0.0, true},
      {"text TRUE", ConfigScalar(std::string("TRUE")), "TRUE", 0, 0.0, true},
      {"text 1", ConfigScalar(std::string("1")), "1", 1, 1.0, true},
      {"text 0", ConfigScalar(std::string("0")), "0", 0, 0.0, false},
      {"text false", ConfigScalar(std::string("false")), "false", 0, 0.0, false},
      {"text word", ConfigScalar(std::string("default value")), "default value", 0, 0.0, false},
      {"integer 64-bit", ConfigScalar(big), std::to_string(big), big, static_cast<double>(big), true},
      {"integer 0", ConfigScalar(std::int64_t{0}), "0", 0, 0.0, false},
      {"double 2", ConfigScalar(2.0), "2", 2, 2.0, true},
      {"double -3.75", ConfigScalar(-3.75), "-3.75", -3, -3.75, true},
      {"double huge", ConfigScalar(1e300), "1e+300", 0, 1e300, true},
      {"bool true", ConfigScalar(true), "true", 1, 1.0, true},
      {"bool false", ConfigScalar(false), "false", 0, 0.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ConfigValue value = c.value ? ConfigValue(*c.value) : ConfigValue();
    EXPECT_EQ(value.StringValue(), c.text);
    EXPECT_EQ(value.LongValue(), c.whole);
    EXPECT_DOUBLE_EQ(value.DoubleValue(), c.real);
    EXPECT_EQ(value.BooleanValue(), c.flag);
  }
  EXPECT_EQ(ConfigValue().GetSource(), ConfigValue::Source::Static);
  EXPECT_EQ(ConfigValue(ConfigScalar(true)).WithSource(ConfigValue::Source::Remote).GetSource(),
            ConfigValue::Source::Remote);
}

TEST(RemoteDocumentTest, OnlyAnObjectOfTextsNumbersAndBoolsIsTaken) {
  struct Case {
    std::string text;
    bool taken;
  };
  const Case cases[] = {
      {R"({"a": "x", "b": 3, "c": 2.5, "d": true})", true},
      {"{}", true},
      {R"({"big": 9223372036854775807})", true},
      {R"({"too big": 9223372036854775808})", false},
      {"[1, 2]", false},
      {"\"text\"", false},
      {"42", false},
      {"not json", false},
      {"", false},
      {R"({"nested": {"a": 1}})", false},
      {R"({"list": [1]})", false},
      {R"({"none": null})", false},
      {R"({"": 1})", false},
      {"{\"" + std::string(257, 'k') + "\": 1}", false},
      {"{\"a\": \"" + std::string(kMostRemoteBytes, 'x') + "\"}", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    const auto parsed = ParseRemoteValues(c.text);
    EXPECT_EQ(std::holds_alternative<RemoteValues>(parsed), c.taken);
    if (const auto* why = std::get_if<std::string>(&parsed)) {
      EXPECT_FALSE(why->empty());
    }
  }
  const auto typed = std::get<RemoteValues>(ParseRemoteValues(R"({"a": "x", "b": 3, "c": 2.0, "d": false})"));
  EXPECT_EQ(typed.at("a"), ConfigScalar(std::string("x")));
  EXPECT_EQ(typed.at("b"), ConfigScalar(std::int64_t{3}));
  EXPECT_EQ(typed.at("c"), ConfigScalar(2.0));
  EXPECT_EQ(typed.at("d"), ConfigScalar(false));
}

TEST_F(RemoteConfigTest, DefaultsAnswerUntilFetchedValuesAreActivated) {
  LoopbackServer server;
  server.Answer(200, R"({"qvl_test_value": "remote", "only_remote": 5})");
  OnlineServices& sdk = StartWith(server.Url("/config"));
  RemoteConfig& config = sdk.GetRemoteConfig();
  config.SetDefaults({{"qvl_test_value", std::string("default value")},
                      {"default_max_games_between_interstitial_ads", std::int64_t{1}},
                      {"delay_in_seconds_between_interstitial_ads", 2.0}});
  EXPECT_EQ(config.GetValue("qvl_test_value").StringValue(), "default value");
  EXPECT_EQ(config.GetValue("qvl_test_value").GetSource(), ConfigValue::Source::Default);
  EXPECT_EQ(config.GetValue("nothing").GetSource(), ConfigValue::Source::Static);
  EXPECT_EQ(config.Info().lastFetchStatus, LastFetchStatus::Pending);
  EXPECT_FALSE(config.ActivateFetched());

  EXPECT_EQ(Fetch(sdk), TaskOutcome::Completed);
  EXPECT_EQ(config.Info().lastFetchStatus, LastFetchStatus::Success);
  EXPECT_EQ(config.Info().fetchTime, engine::Clock::Now());
  EXPECT_EQ(config.GetValue("qvl_test_value").StringValue(), "default value") << "not activated yet";
  EXPECT_TRUE(config.ActivateFetched());
  EXPECT_FALSE(config.ActivateFetched());
  EXPECT_EQ(config.GetValue("qvl_test_value").StringValue(), "remote");
  EXPECT_EQ(config.GetValue("qvl_test_value").GetSource(), ConfigValue::Source::Remote);
  EXPECT_EQ(config.GetValue("only_remote").LongValue(), 5);
  EXPECT_EQ(config.GetValue("delay_in_seconds_between_interstitial_ads").DoubleValue(), 2.0);
  EXPECT_EQ(config.Keys(),
            (std::vector<std::string>{"default_max_games_between_interstitial_ads",
                                      "delay_in_seconds_between_interstitial_ads", "only_remote", "qvl_test_value"}));
}

TEST_F(RemoteConfigTest, FetchOutcomesAndRefusedDocumentsLeaveThePreviousValues) {
  struct Case {
    const char* what;
    FetchOutcome profileOutcome;
    int status;
    std::string body;
    TaskOutcome outcome;
    LastFetchStatus last;
    int requests;
  };
  const Case cases[] = {
      {"fine", FetchOutcome::Ok, 200, R"({"key": "new"})", TaskOutcome::Completed, LastFetchStatus::Success, 1},
      {"profile faulted", FetchOutcome::Faulted, 200, R"({"key": "new"})", TaskOutcome::Faulted,
       LastFetchStatus::Failure, 0},
      {"profile server error", FetchOutcome::ServerError, 200, R"({"key": "new"})", TaskOutcome::Completed,
       LastFetchStatus::Failure, 0},
      {"HTTP 500", FetchOutcome::Ok, 500, R"({"key": "new"})", TaskOutcome::Completed, LastFetchStatus::Failure, 1},
      {"HTTP 404", FetchOutcome::Ok, 404, "", TaskOutcome::Completed, LastFetchStatus::Failure, 1},
      {"not an object", FetchOutcome::Ok, 200, R"(["key", "new"])", TaskOutcome::Completed, LastFetchStatus::Failure,
       1},
      {"nested value", FetchOutcome::Ok, 200, R"({"key": {"inner": "new"}})", TaskOutcome::Completed,
       LastFetchStatus::Failure, 1},
      {"null value", FetchOutcome::Ok, 200, R"({"key": "new", "other": null})", TaskOutcome::Completed,
       LastFetchStatus::Failure, 1},
      {"not JSON", FetchOutcome::Ok, 200, "<html>moved</html>", TaskOutcome::Completed, LastFetchStatus::Failure, 1},
      {"too big", FetchOutcome::Ok, 200, "{\"key\": \"" + std::string(kMostRemoteBytes + 10, 'n') + "\"}",
       TaskOutcome::Completed, LastFetchStatus::Failure, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoopbackServer server;
    server.Answer(200, R"({"key": "old", "kept": 1})");
    OnlineServices& sdk = StartWith(server.Url("/config"));
    RemoteConfig& config = sdk.GetRemoteConfig();
    ASSERT_EQ(Fetch(sdk), TaskOutcome::Completed);
    ASSERT_TRUE(config.ActivateFetched());
    const std::string keptBefore = [&] {
      std::ifstream in(world.DataPath() / "remote_config.json");
      return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();

    ServicesProfile profile;
    profile.fetchOutcome = c.profileOutcome;
    sdk.SetProfile(profile);
    server.Answer(c.status, c.body);
    EXPECT_EQ(Fetch(sdk), c.outcome);
    EXPECT_EQ(server.Gets(), 1 + c.requests);
    const ConfigInfo info = config.Info();
    EXPECT_EQ(info.lastFetchStatus, c.last);
    const bool fine = c.last == LastFetchStatus::Success;
    EXPECT_EQ(info.lastFetchFailureReason, fine ? FetchFailureReason::Invalid : FetchFailureReason::Error);
    EXPECT_EQ(config.ActivateFetched(), fine);
    EXPECT_EQ(config.GetValue("key").StringValue(), fine ? "new" : "old");
    EXPECT_EQ(config.GetValue("kept").LongValue(), fine ? 0 : 1);
    std::ifstream in(world.DataPath() / "remote_config.json");
    const std::string keptAfter((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!fine) {
      EXPECT_EQ(keptAfter, keptBefore) << "a failed fetch leaves the kept values";
    } else {
      EXPECT_NE(keptAfter.find("\"new\""), std::string::npos);
    }
  }
}

TEST_F(RemoteConfigTest, ValuesYoungerThanTheCacheExpirationMakeNoRequestAcrossRuns) {
  LoopbackServer server;
  server.Answer(200, R"({"key": "first"})");
  OnlineServices* sdk = &StartWith(server.Url("/config"));
  EXPECT_EQ(Fetch(*sdk, 12.0), TaskOutcome::Completed);
  EXPECT_EQ(server.Gets(), 1);
  const std::filesystem::path kept = world.DataPath() / "remote_config.json";
  EXPECT_EQ(engine::testing::ModeOf(kept), 0600);
  const TimePoint fetchedAt = sdk->GetRemoteConfig().Info().fetchTime;

  server.Answer(200, R"({"key": "second"})");
  EXPECT_EQ(Fetch(*sdk, 12.0), TaskOutcome::Completed);
  EXPECT_EQ(server.Gets(), 1) << "young enough: no request";
  EXPECT_EQ(sdk->GetRemoteConfig().Info().lastFetchStatus, LastFetchStatus::Success);

  // The next run reads the kept values and their time.
  world.AdvanceClock(std::chrono::hours(11));
  sdk = &StartWith(server.Url("/config"));
  EXPECT_EQ(sdk->GetRemoteConfig().Info().fetchTime, fetchedAt);
  EXPECT_EQ(Fetch(*sdk, 12.0), TaskOutcome::Completed);
  EXPECT_EQ(server.Gets(), 1);
  EXPECT_TRUE(sdk->GetRemoteConfig().ActivateFetched());
  EXPECT_EQ(sdk->GetRemoteConfig().GetValue("key").StringValue(), "first");

  world.AdvanceClock(std::chrono::hours(2));
  EXPECT_EQ(Fetch(*sdk, 12.0), TaskOutcome::Completed);
  EXPECT_EQ(server.Gets(), 2) << "older than 12 hours: fetched again";
  EXPECT_TRUE(sdk->GetRemoteConfig().ActivateFetched());
  EXPECT_EQ(sdk->GetRemoteConfig().GetValue("key").StringValue(), "second");
  EXPECT_EQ(Fetch(*sdk, 0.0), TaskOutcome::Completed);
  EXPECT_EQ(server.Gets(), 3) << "an expiration of 0 always asks";
}

TEST_F(RemoteConfigTest, ABadKeptFileIsNotUsedAndTheNextFetchReplacesIt) {
  const std::filesystem::path kept = world.DataPath() / "remote_config.json";
  const std::string bads[] = {"", "{", R"({"fetchTime": "soon", "values": {}})", R"({"fetchTime": 1})",
                              R"({"fetchTime": 1, "values": {"a": [1]}})",
                              // Past what the clock can hold.
                              R"({"fetchTime": 10009089425953, "values": {}})"};
  for (const std::string& bad : bads) {
    SCOPED_TRACE(bad);
    std::ofstream(kept, std::ios::trunc) << bad;
    LoopbackServer server;
    server.Answer(200, R"({"key": "fresh"})");
    world.ClearLogs();
    OnlineServices& sdk = StartWith(server.Url("/config"));
    EXPECT_EQ(LinesHolding("RemoteConfig: the kept values in"), 1u);
    EXPECT_EQ(sdk.GetRemoteConfig().Info().fetchTime, TimePoint{});
    EXPECT_FALSE(sdk.GetRemoteConfig().ActivateFetched());
    EXPECT_EQ(Fetch(sdk, 12.0), TaskOutcome::Completed);
    EXPECT_EQ(server.Gets(), 1);
    std::string error;
    const auto loaded = RemoteConfigStore(kept).Load(error);
    ASSERT_TRUE(loaded.has_value()) << error;
    EXPECT_EQ(loaded->values.at("key"), ConfigScalar(std::string("fresh")));
  }
}

TEST_F(RemoteConfigTest, FetchesPastTheHourlyLimitAreThrottledUntilTheHourIsOver) {
  LoopbackServer server;
  server.Answer(200, R"({"key": "v"})");
  ServicesProfile profile;
  profile.fetchesPerHour = 2;
  OnlineServices& sdk = StartWith(server.Url("/config"), profile);
  const TimePoint first = engine::Clock::Now();
  EXPECT_EQ(Fetch(sdk), TaskOutcome::Completed);
  world.AdvanceClock(std::chrono::minutes(10));
  EXPECT_EQ(Fetch(sdk), TaskOutcome::Completed);
  EXPECT_EQ(server.Gets(), 2);
  world.AdvanceClock(std::chrono::minutes(10));
  EXPECT_EQ(Fetch(sdk), TaskOutcome::Completed) << "a throttled fetch still completes";
  EXPECT_EQ(server.Gets(), 2);
  ConfigInfo info = sdk.GetRemoteConfig().Info();
  EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Failure);
  EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Throttled);
  EXPECT_EQ(info.throttledEndTime, first + std::chrono::hours(1));

  world.AdvanceClock(std::chrono::minutes(40));  // the first fetch is an hour old
  EXPECT_EQ(Fetch(sdk), TaskOutcome::Completed);
  EXPECT_EQ(server.Gets(), 3);
  EXPECT_EQ(sdk.GetRemoteConfig().Info().lastFetchStatus, LastFetchStatus::Success);
  EXPECT_EQ(Fetch(sdk), TaskOutcome::Completed);
  EXPECT_EQ(sdk.GetRemoteConfig().Info().lastFetchFailureReason, FetchFailureReason::Throttled);
  EXPECT_EQ(server.Gets(), 3);
}

TEST_F(RemoteConfigTest, AServerThatNeverAnswersFaultsAfterTheTimeout) {
  LoopbackServer server;
  server.Answer(200, R"({"key": "late"})");
  server.Hold();
  OnlineServices& sdk = StartWith(server.Url("/config"));
  EXPECT_EQ(Fetch(sdk), TaskOutcome::Faulted);
  EXPECT_EQ(sdk.GetRemoteConfig().Info().lastFetchStatus, LastFetchStatus::Failure);
  EXPECT_EQ(sdk.GetRemoteConfig().Info().lastFetchFailureReason, FetchFailureReason::Error);
  EXPECT_FALSE(sdk.GetRemoteConfig().ActivateFetched());
  EXPECT_EQ(LinesHolding("RemoteConfig: the fetch failed: no answer within 300 ms"), 1u);
  server.Release();
}

TEST_F(RemoteConfigTest, AFetchUnderWayIsCanceledByReset) {
  LoopbackServer server;
  server.Hold();
  ServicesOptions options = Options();
  options.remoteConfigUrl = server.Url("/config");
  options.fetchTimeout = std::chrono::seconds(120);
  OnlineServices& sdk = Start(options);
  std::atomic<int> canceled{0};
  sdk.GetRemoteConfig().FetchAsync(std::chrono::hours(0), [&](TaskOutcome outcome) {
    if (outcome == TaskOutcome::Canceled) canceled++;
  });
  ASSERT_TRUE(WaitFor([&] { return server.Gets() == 1; }));
  OnlineServices::Reset();
  EXPECT_EQ(canceled.load(), 1);
  server.Release();
}

TEST_F(RemoteConfigTest, TheShippedDocumentIsFetchedFromItsFileUrl) {
  ServicesOptions options = Options();
  options.remoteConfigUrl.reset();  // the setting, empty: the shipped file
  OnlineServices& sdk = Start(options);
  EXPECT_EQ(Fetch(sdk), TaskOutcome::Completed);
  EXPECT_EQ(sdk.GetRemoteConfig().Info().lastFetchStatus, LastFetchStatus::Success);
  EXPECT_TRUE(sdk.GetRemoteConfig().ActivateFetched());
  EXPECT_FALSE(sdk.GetRemoteConfig().Keys().empty());
}

TEST_F(RemoteConfigTest, FailuresNeverLogTheUrl) {
  const std::string secret = "Xk29SecretQueryValue";
  ServicesOptions options = Options();
  options.remoteConfigUrl = "http://127.0.0.1:" + std::to_string(servicestest::FreePort()) + "/c?key=" + secret;
  OnlineServices& sdk = Start(options);
  EXPECT_EQ(Fetch(sdk), TaskOutcome::Faulted);
  EXPECT_EQ(LinesHolding(secret), 0u);
  EXPECT_EQ(LinesHolding("127.0.0.1"), 0u);
  EXPECT_EQ(LinesHolding("RemoteConfig: the fetch failed"), 1u);
}

}  // namespace
