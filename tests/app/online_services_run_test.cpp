// The program's online services as a player's run starts them: the start-up lines in their order
// in the log, the start's events in analytics.jsonl, and, pointed at the local content server by
// its settings, remote values fetched over HTTP and the analytics posted there.

#include "content_server/content_server.h"
#include "engine/testing/env_override.h"
#include "engine/testing/temp_folder.h"
#include "engine/testing/world.h"
#include "platform/online_services.h"
#include "platform/services_profile.h"
#include "support/exec_args.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Runs the built program with `args` (no shell, output to /dev/null); answers its exit status.
int RunSlugger(const std::vector<std::string>& args) {
  const testsupport::ExecArgs exec(SLUGGER_BINARY, args);
  const pid_t pid = fork();
  if (pid == 0) {
    const int sink = open("/dev/null", O_WRONLY);
    if (sink >= 0) {
      dup2(sink, STDOUT_FILENO);
      dup2(sink, STDERR_FILENO);
    }
    execv(exec.Program(), exec.Argv());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The value of `key` in the shipped settings file.
std::string ShippedSetting(const std::string& key) {
  const nlohmann::json settings =
      nlohmann::json::parse(ReadAll(std::filesystem::path(SLUGGER_RESOURCES_DIR) / "config" / "settings.json"));
  return settings.value(key, "");
}

// Each of `wanted` is held by one log line, later than the line of the one before.
void ExpectInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
  auto at = lines.begin();
  for (const std::string& text : wanted) {
    at = std::find_if(at, lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
    ASSERT_NE(at, lines.end()) << "missing or out of order: " << text;
    ++at;
  }
}

const std::vector<std::string> kStartUp = {
    "Quorvel InitializeFirebase",
    "Enabling FIREBASE ANALYTIC.",
    "Firebase Messaging Initialized",
    "RemoteConfig Fetching data...",
    "RemoteConfig configured and ready!",
    "GameInitialManager->SetDefaultValueForRemoteConfig",
    "Firebase RemoteConfig Fetch completed successfully!, Developer to do with Firebase Remote Config Here",
    "RemoteConfig Remote data loaded and ready (last fetch time ",
    "GameInitialManager->OnRemoteConfigFetchComplete:True",
    "Get Remote Config ==>",
};

// Neither the attribution key nor anything else secret of the settings is in `text`.
void ExpectNoKeys(const std::string& text) {
  for (const char* key : {"APPSFLYER_DEV_KEY", "INHOUSE_ANDROID_SECRET_KEY", "INHOUSE_IOS_SECRET_KEY"}) {
    const std::string value = ShippedSetting(key);
    ASSERT_FALSE(value.empty()) << key;
    EXPECT_EQ(text.find(value), std::string::npos) << key;
  }
}

TEST(OnlineServicesRun, AHeadlessRunLogsTheStartUpInOrderAndRecordsTheStartsEvents) {
  engine::testing::TempFolder folder;
  const std::filesystem::path data = folder / "data";
  const std::filesystem::path log = folder / "run.log";
  ASSERT_EQ(RunSlugger({"--headless", "--fast", "--seconds", "3", "--data-dir", data.string(), "--log", log.string()}),
            0);
  const std::string logged = ReadAll(log);
  ExpectInOrder(Lines(logged), kStartUp);
  // The shipped remote document's value, taken over the default.
  EXPECT_NE(logged.find("Get Remote Config ==>shipped remote value,3,2.5,not setup variable"), std::string::npos)
      << logged;
  ExpectNoKeys(logged);

  const std::string analytics = ReadAll(data / "analytics.jsonl");
  std::multiset<std::string> names;
  for (const std::string& line : Lines(analytics)) {
    const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(event.is_object()) << line;
    names.insert(event.value("name", ""));
  }
  for (const char* name : {"fb_analytics_initialize", "qvl_open_session", "af_open_session"}) {
    EXPECT_EQ(names.count(name), 1u) << name;
  }
  ExpectNoKeys(analytics);
}

TEST(OnlineServicesRun, PointedAtTheContentServerARunFetchesItsValuesAndPostsItsEvents) {
  engine::testing::TempFolder folder;
  const std::filesystem::path served = folder / "served";
  std::filesystem::create_directories(served);
  std::ofstream(served / "remote_config.json")
      << R"({"qvl_test_value": "from the content server", "delay_in_seconds_between_interstitial_ads": 7.5})";
  tools::ContentServerOptions options;
  options.dir = served;
  options.collectFile = folder / "posted.jsonl";
  std::mutex requestsLock;
  std::vector<std::string> requests;
  options.log = [&](const std::string& line) {
    std::lock_guard guard(requestsLock);
    requests.push_back(line);
  };
  tools::ContentServer server(options);
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;

  const std::filesystem::path data = folder / "data";
  const std::filesystem::path log = folder / "run.log";
  {
    const engine::testing::EnvOverride remote("SLUGGER_REMOTE_CONFIG_URL", server.Url("/remote_config.json").c_str());
    const engine::testing::EnvOverride collector("SLUGGER_ANALYTICS_URL", server.Url("/analytics").c_str());
    ASSERT_EQ(
        RunSlugger({"--headless", "--fast", "--seconds", "3", "--data-dir", data.string(), "--log", log.string()}), 0);
  }
  server.Stop();

  const std::string logged = ReadAll(log);
  ExpectInOrder(Lines(logged), kStartUp);
  EXPECT_NE(logged.find("Get Remote Config ==>from the content server,1,7.5,not setup variable"), std::string::npos)
      << logged;
  {
    std::lock_guard guard(requestsLock);
    EXPECT_NE(std::find(requests.begin(), requests.end(), "GET /remote_config.json 200 95"), requests.end());
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                            [](const std::string& line) { return line.rfind("POST /analytics 200", 0) == 0; }));
  }

  // Every recorded event reached the collector, each id once.
  std::set<std::string> recorded;
  for (const std::string& line : Lines(ReadAll(data / "analytics.jsonl"))) {
    recorded.insert(nlohmann::json::parse(line).value("id", ""));
  }
  std::set<std::string> posted;
  std::multiset<std::string> names;
  for (const std::string& line : Lines(ReadAll(folder / "posted.jsonl"))) {
    const nlohmann::json batch = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(batch.is_array()) << line;
    for (const nlohmann::json& event : batch) {
      posted.insert(event.value("id", ""));
      names.insert(event.value("name", ""));
    }
  }
  EXPECT_FALSE(recorded.empty());
  EXPECT_EQ(posted, recorded);
  for (const char* name : {"fb_analytics_initialize", "qvl_open_session", "af_open_session"}) {
    EXPECT_EQ(names.count(name), 1u) << name;
  }
  ExpectNoKeys(logged);
}

// A collector that turns away every other post: each event still arrives, and one that arrives
// twice does so under its one id.
TEST(OnlineServicesRun, AFlakyContentServerStillGetsEveryEvent) {
  engine::testing::TempFolder folder;
  tools::ContentServerOptions serverOptions;
  serverOptions.dir = folder.Path();
  serverOptions.collectFile = folder / "posted.jsonl";
  serverOptions.failRate = 0.5;
  serverOptions.seed = 7;
  tools::ContentServer server(serverOptions);
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;

  engine::testing::World world;
  namespace svc = platform::services;
  svc::ServicesOptions options;
  options.dataDir = world.DataPath();
  options.remoteConfigUrl = "";
  options.analyticsUrl = server.Url("/analytics");
  options.profile = std::make_shared<svc::ServicesProfile>();
  options.postBatchSize = 7;
  options.postBackoffFirst = std::chrono::milliseconds(5);
  options.postBackoffCap = std::chrono::milliseconds(40);
  svc::OnlineServices& sdk = svc::OnlineServices::Start(options);
  sdk.GetAnalytics().SetAnalyticsCollectionEnabled(true);
  constexpr int kEvents = 60;
  for (int i = 1; i <= kEvents; i++) {
    sdk.GetAnalytics().LogEvent("numbered", {svc::Parameter{"n", std::int64_t{i}}});
  }

  std::map<std::string, std::set<std::int64_t>> arrived;  // id -> the numbers it came with
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    sdk.Drain();
    arrived.clear();
    for (const std::string& line : Lines(ReadAll(folder / "posted.jsonl"))) {
      for (const nlohmann::json& event : nlohmann::json::parse(line)) {
        arrived[event.value("id", "")].insert(event["parameters"].value("n", std::int64_t{0}));
      }
    }
    if (arrived.size() >= kEvents || std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::set<std::string> recorded;
  for (const svc::RecordedEvent& event : sdk.Recorded()) recorded.insert(event.eventId);
  svc::OnlineServices::Reset();
  server.Stop();

  ASSERT_EQ(recorded.size(), static_cast<std::size_t>(kEvents));
  std::set<std::int64_t> numbers;
  for (const auto& [id, with] : arrived) {
    EXPECT_EQ(recorded.count(id), 1u) << id;
    EXPECT_EQ(with.size(), 1u) << id;
    numbers.insert(with.begin(), with.end());
  }
  EXPECT_EQ(arrived.size(), static_cast<std::size_t>(kEvents));
  EXPECT_EQ(numbers.size(), static_cast<std::size_t>(kEvents));
}

}  // namespace
