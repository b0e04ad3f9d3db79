// Posting analytics to a collector: batches of the recorded lines, a bounded queue while the
// collector is down (the oldest dropped with one warning, nothing blocks), delivery once it is
// up with no event of the bound lost and duplicates only under the same id, and no URL logged.

#include "services_rig.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>

namespace {

using namespace platform::services;
using servicestest::FreePort;
using servicestest::LoopbackServer;
using servicestest::ServicesTest;
using servicestest::WaitFor;

struct AnalyticsPostingTest : ServicesTest {
  ServicesOptions PostingTo(const std::string& url) {
    ServicesOptions options = Options();
    options.analyticsUrl = url;
    options.postQueueBound = 20;
    options.postBatchSize = 6;
    options.postBackoffFirst = std::chrono::milliseconds(5);
    options.postBackoffCap = std::chrono::milliseconds(40);
    options.postTimeout = std::chrono::milliseconds(2000);
    return options;
  }
  static void LogNumbered(OnlineServices& sdk, int from, int to) {
    for (int i = from; i <= to; i++) sdk.GetAnalytics().LogEvent("numbered", {Parameter{"n", std::int64_t{i}}});
  }
  /// Every event the collector got: its id to the times it came, and the numbers in order of arrival.
  static std::map<std::string, int> Ids(const LoopbackServer& server, std::vector<std::int64_t>* numbers = nullptr) {
    std::map<std::string, int> ids;
    for (const std::string& body : server.Posts()) {
      const nlohmann::json batch = nlohmann::json::parse(body);
      EXPECT_TRUE(batch.is_array());
      for (const nlohmann::json& event : batch) {
        ids[event["id"].get<std::string>()]++;
        if (numbers != nullptr) numbers->push_back(event["parameters"]["n"].get<std::int64_t>());
      }
    }
    return ids;
  }
};

TEST_F(AnalyticsPostingTest, EventsArePostedInBatchesOfTheRecordedLines) {
  LoopbackServer server;
  OnlineServices& sdk = Start(PostingTo(server.Url("/collect")));
  sdk.GetAnalytics().SetAnalyticsCollectionEnabled(true);
  LogNumbered(sdk, 1, 15);
  sdk.Drain();
  std::vector<std::int64_t> numbers;
  const std::map<std::string, int> ids = Ids(server, &numbers);
  EXPECT_EQ(ids.size(), 15u);
  ASSERT_EQ(numbers.size(), 15u);
  for (int i = 0; i < 15; i++) EXPECT_EQ(numbers[i], i + 1);
  for (const std::string& body : server.Posts()) EXPECT_LE(nlohmann::json::parse(body).size(), 6u);
  const nlohmann::json first = nlohmann::json::parse(server.Posts()[0])[0];
  EXPECT_EQ(first["service"], "firebase");
  EXPECT_EQ(first["session"], sdk.SessionId());
  EXPECT_TRUE(first["parameters"]["n"].is_number_integer());
}

TEST_F(AnalyticsPostingTest, EventsLoggedJustBeforeTheEndStillReachTheCollector) {
  LoopbackServer server;
  OnlineServices& sdk = Start(PostingTo(server.Url("/collect")));
  sdk.GetAnalytics().SetAnalyticsCollectionEnabled(true);
  LogNumbered(sdk, 1, 9);
  OnlineServices::Reset();
  EXPECT_EQ(Ids(server).size(), 9u);
}

TEST_F(AnalyticsPostingTest, WhileTheCollectorIsDownTheQueueIsBoundedThenDeliveredWhenItIsUp) {
  const int port = FreePort();
  const std::string secret = "Pq81SecretCollectorKey";
  OnlineServices& sdk = Start(PostingTo("http://127.0.0.1:" + std::to_string(port) + "/collect?key=" + secret));
  sdk.GetAnalytics().SetAnalyticsCollectionEnabled(true);

  // Down: every call returns, the queue keeps the newest 20, one warning says so.
  LogNumbered(sdk, 1, 30);
  sdk.Drain();
  EXPECT_EQ(sdk.Recorded().size(), 30u);
  LogNumbered(sdk, 31, 35);
  sdk.Drain();
  EXPECT_EQ(LinesHolding("events wait for the collector; the oldest are dropped"), 1u);
  EXPECT_EQ(LinesHolding("Analytics: the collector cannot be reached"), 1u);

  // Up on the same port: the 20 kept (16 to 35) arrive, each id at least once.
  LoopbackServer server(port);
  ASSERT_EQ(server.Port(), port);
  sdk.Drain();
  std::vector<std::int64_t> numbers;
  const std::map<std::string, int> ids = Ids(server, &numbers);
  std::set<std::int64_t> arrived(numbers.begin(), numbers.end());
  std::set<std::int64_t> expected;
  for (int i = 16; i <= 35; i++) expected.insert(i);
  EXPECT_EQ(arrived, expected);
  // A repeat comes only as the same event: as many distinct ids as distinct numbers.
  EXPECT_EQ(ids.size(), arrived.size());
  std::set<std::string> recordedIds;
  for (const RecordedEvent& event : sdk.Recorded()) recordedIds.insert(event.eventId);
  for (const auto& [id, times] : ids) EXPECT_EQ(recordedIds.count(id), 1u) << id;
  EXPECT_EQ(LinesHolding("Analytics: the collector takes events again"), 1u);

  // Later events go straight through.
  LogNumbered(sdk, 36, 37);
  sdk.Drain();
  EXPECT_EQ(Ids(server).size(), 22u);
  EXPECT_EQ(LinesHolding(secret), 0u);
  EXPECT_EQ(LinesHolding("127.0.0.1"), 0u);
  // The file has every event, dropped or not.
  EXPECT_EQ(sdk.Recorded().size(), 37u);
}

TEST_F(AnalyticsPostingTest, AHangingCollectorNeverHoldsUpTheCaller) {
  // A collector slower than the post timeout: every post is given up.
  httplib::Server silent;
  silent.Post(".*", [](const httplib::Request&, httplib::Response& response) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    response.status = 200;
  });
  const int port = silent.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { silent.listen_after_bind(); });
  ASSERT_TRUE(WaitFor([&] { return silent.is_running(); }));
  ServicesOptions options = PostingTo("http://127.0.0.1:" + std::to_string(port) + "/collect");
  options.postTimeout = std::chrono::milliseconds(100);
  OnlineServices& sdk = Start(options);
  sdk.GetAnalytics().SetAnalyticsCollectionEnabled(true);
  LogNumbered(sdk, 1, 200);  // returns with the poster stuck in a post
  EXPECT_EQ(sdk.Recorded().size(), 200u);
  sdk.Drain();
  EXPECT_EQ(LinesHolding("Analytics: the collector cannot be reached"), 1u);
  OnlineServices::Reset();
  silent.stop();
  thread.join();
}

}  // namespace
