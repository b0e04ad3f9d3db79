// The local content server in-process on a free port: files with their bytes, paths that try
// to leave the folder, latency, simulated failures, the analytics collector and its bounds.

#include "content_server/content_server.h"

#include "engine/net/web_request.h"
#include "engine/testing/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::testing::TempFolder;
using tools::ContentServer;
using tools::ContentServerOptions;

// Each test starts one or more ContentServer objects in this process over the fixture's "served"
// folder and talks to them over real HTTP on 127.0.0.1. engine::WebRequest fetches in the
// background and is polled through WaitFor, while httplib::Client blocks and gives access to
// methods, headers and error bodies. The servers write their log lines into the fixture from their
// own threads, so tests read them through Logged(). Waits on requests and conditions are bounded
// by this cap and normally end far sooner.
constexpr auto kCap = std::chrono::seconds(60);

// Binary mode keeps the bytes as given, which the bundle with its zero byte and the exact size
// checks rely on.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A closing line break adds no empty entry: "a\nb\n" gives two lines, so the number of lines
// equals the number of batches in a collect file.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Waits for `done` with a generous cap; false when the cap passed.
template <typename Done>
bool WaitFor(Done done) {
  const auto end = std::chrono::steady_clock::now() + kCap;
  // The condition is tested before the clock, so one that already holds succeeds without sleeping.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A request that outlives the cap is reported but still returned, so the caller's own checks then
// run on an unfinished request.
std::shared_ptr<engine::WebRequest> Fetch(const std::string& url) {
  auto request = engine::WebRequest::Get(url);
  EXPECT_TRUE(WaitFor([&] { return request->IsDone(); })) << url;
  return request;
}

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// A served folder "served" beside a file that must never be served.
struct Served : ::testing::Test {
  Served() {
    Write(temp / "served/remote_config.json", kConfig);
    Write(temp / "served/bundles/table.assetbundle", kBundle);
    Write(temp / "secret.txt", "the player's secret");
    // A relative link target is resolved from the link's own folder, so this one reaches
    // secret.txt beside "served", and "up" leads to the folder above. The alias stays inside and
    // must keep working, so links as such cannot simply be refused.
    std::filesystem::create_symlink("../secret.txt", temp / "served/leak.txt");
    std::filesystem::create_symlink(temp.Path(), temp / "served/up");
    std::filesystem::create_symlink("remote_config.json", temp / "served/alias.json");
  }

  // The folder is set here whatever the caller passed, while a caller's log function is kept. The
  // default one captures the fixture, so the server must be destroyed first; held in a local of
  // the test body, it is. The lock is needed because lines arrive from the server's threads.
  std::unique_ptr<ContentServer> Start(ContentServerOptions options = {}) {
    options.dir = temp / "served";
    if (!options.log) {
      options.log = [this](const std::string& line) {
        std::lock_guard lock(logMutex);
        logged.push_back(line);
      };
    }
    auto server = std::make_unique<ContentServer>(std::move(options));
    std::string error;
    EXPECT_TRUE(server->Start(error)) << error;
    EXPECT_GT(server->Port(), 0);
    return server;
  }

  std::vector<std::string> Logged() {
    std::lock_guard lock(logMutex);
    return logged;
  }

  // The length is given because the literal holds a zero byte: without it the string would end
  // after the fourth character and the test would no longer cover binary content.
  const std::string kBundle = std::string("PK\x03\x04\0\xff\x01", 7) + " bundle";
  static constexpr const char* kConfig = R"({"stage_speed": 1.25, "welcome": "hi"})";
  TempFolder temp{"content-server"};
  std::mutex logMutex;
  std::vector<std::string> logged;
};

TEST_F(Served, FilesComeWithTheirBytesAndNothingElseIsListed) {
  auto server = Start();
  struct Case {
    const char* path;
    long status;
    std::string body;
  };
  // A query does not take part in finding the file. A folder is 404 with or without the final
  // slash, never a listing, and a GET on the collector's path is 405, since that path exists but
  // takes only POST. For the refused rows the request must hand over no bytes.
  const Case cases[] = {
      {"/remote_config.json", 200, kConfig},
      {"/bundles/table.assetbundle", 200, kBundle},
      {"/alias.json", 200, kConfig},  // a link that stays inside
      {"/remote_config.json?v=3", 200, kConfig},
      {"/missing.json", 404, ""},
      {"/bundles", 404, ""},
      {"/bundles/", 404, ""},
      {"/", 404, ""},
      {"/analytics", 405, ""},
  };
  for (const Case& c : cases) {
    const auto request = Fetch(server->Url(c.path));
    EXPECT_EQ(request->Status(), c.status) << c.path;
    EXPECT_EQ(Text(request->Bytes()), c.body) << c.path;
  }
  // Refused requests count and are logged too. The fetches run one after another, so line i
  // belongs to case i.
  EXPECT_EQ(server->Answered(), std::size(cases));
  const std::vector<std::string> lines = Logged();
  ASSERT_EQ(lines.size(), std::size(cases));
  EXPECT_EQ(lines[0], "GET /remote_config.json 200 " + std::to_string(std::string(kConfig).size()));
  // Only the start is compared, as the size of the error answer is not fixed by this test.
  EXPECT_EQ(lines[4].rfind("GET /missing.json 404 ", 0), 0u) << lines[4];
}

TEST_F(Served, HeadAndRangeAreAnswered) {
  auto server = Start();
  httplib::Client client("127.0.0.1", server->Port());
  const auto head = client.Head("/remote_config.json");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(head->body, "");
  // HEAD announces the size a GET would send, although the body is empty; the log below counts the
  // 0 bytes really sent.
  EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(std::string(kConfig).size()));

  // Both ends of an HTTP range are included, so 2-12 asks for 11 bytes, the same as substr(2, 11),
  // and the log shows 11.
  const auto range = client.Get("/remote_config.json", {{"Range", "bytes=2-12"}});
  ASSERT_TRUE(range);
  EXPECT_EQ(range->status, 206);
  EXPECT_EQ(range->body, std::string(kConfig).substr(2, 11));
  const std::vector<std::string> lines = Logged();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "HEAD /remote_config.json 200 0");
  EXPECT_EQ(lines[1], "GET /remote_config.json 206 11");
}

TEST_F(Served, PathsLeadingOutOfTheFolderAreRefused) {
  auto server = Start();
  httplib::Client client("127.0.0.1", server->Port());
  // The paths must go out exactly as written, since their escapes are what is being tested.
  client.set_url_encode(false);
  // Checking the raw text is not enough: %2e decodes to a dot, %2F to a slash, %5C to a backslash
  // and %00 to a zero byte, and the two links contain no dots at all. Each row must give 403,
  // including those whose target really exists.
  const char* paths[] = {
      "/../secret.txt",
      "/%2e%2e/secret.txt",
      "/%2E%2E%2Fsecret.txt",
      "/bundles/../../secret.txt",
      "/bundles/%2e%2e/%2e%2e/secret.txt",
      "/leak.txt",         // a link to the file outside
      "/up/secret.txt",    // a link to the folder above
      "/%2Fetc%2Fpasswd",  // decodes to "//etc/passwd"
      "/remote_config.json%00.png",
      "/..%5Csecret.txt",
  };
  for (const char* path : paths) {
    const auto result = client.Get(path);
    ASSERT_TRUE(result) << path;
    EXPECT_EQ(result->status, 403) << path;
    // An answer may repeat the path asked for, so the first "secret" has to be the start of
    // "secret.txt". If neither occurs, both searches return npos and are equal.
    EXPECT_EQ(result->body.find("secret"), result->body.find("secret.txt")) << path;  // only as named
    EXPECT_EQ(result->body.find("the player's secret"), std::string::npos) << path;
    EXPECT_NE(result->body.find("forbidden"), std::string::npos) << path << ": " << result->body;
  }
  // The log cannot be forged by a path with a line break in it.
  const auto forged = client.Get("/a%0AGET%20/x%20200%201");
  ASSERT_TRUE(forged);
  EXPECT_EQ(forged->status, 404);
  const std::vector<std::string> lines = Logged();
  ASSERT_EQ(lines.size(), std::size(paths) + 1);
  EXPECT_EQ(lines.back().rfind("GET /a%0AGET /x 200 1 404 ", 0), 0u) << lines.back();
}

TEST_F(Served, MethodsOtherThanReadingAFileAreRefused) {
  auto server = Start();
  httplib::Client client("127.0.0.1", server->Port());
  struct Case {
    const char* what;
    httplib::Result result;
    int status;
  };
  // The requests are sent while this array is being filled, in the order of the rows. On the same
  // file a PUT without a body is 405 and one with a body is 404, so the two need separate rows.
  Case cases[] = {
      {"PUT on a file", client.Put("/remote_config.json"), 405},
      {"DELETE on a file", client.Delete("/remote_config.json"), 405},
      {"OPTIONS on a file", client.Options("/remote_config.json"), 405},
      {"PUT on the collector", client.Put("/analytics"), 405},
      {"POST with a body to a file", client.Post("/remote_config.json", "[{}]", "application/json"), 404},
      {"PUT with a body", client.Put("/remote_config.json", "x", "text/plain"), 404},
      {"DELETE elsewhere", client.Delete("/nothing"), 404},
  };
  for (Case& c : cases) {
    ASSERT_TRUE(c.result) << c.what;
    EXPECT_EQ(c.result->status, c.status) << c.what;
    EXPECT_FALSE(c.result->body.empty()) << c.what;
  }
  // HTTP asks a 405 answer to list the allowed methods. The indexes refer to rows of the table
  // above, so a row inserted before them shifts these checks.
  EXPECT_EQ(cases[0].result->get_header_value("Allow"), "GET, HEAD");
  EXPECT_EQ(cases[3].result->get_header_value("Allow"), "POST");
  // The file is still there and whole.
  EXPECT_EQ(Read(temp / "served/remote_config.json"), kConfig);
}

TEST_F(Served, LatencyHoldsTheAnswerUntilItEnds) {
  std::mutex mutex;
  std::condition_variable changed;
  bool entered = false;
  bool released = false;
  std::chrono::milliseconds asked{0};
  ContentServerOptions options;
  options.latency = std::chrono::milliseconds(250);
  // This replaces the real delay, so the test decides when the latency ends and depends on no
  // timing. It refers to the locals above by reference; they are declared before the server and so
  // outlive it.
  options.wait = [&](std::chrono::milliseconds latency) {
    std::unique_lock lock(mutex);
    asked = latency;
    entered = true;
    changed.notify_all();
    changed.wait(lock, [&] { return released; });
  };
  auto server = Start(options);
  auto request = engine::WebRequest::Get(server->Url("/remote_config.json"));
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, kCap, [&] { return entered; }));
  }
  // Readable without the lock: the server's thread stored it before setting "entered", which was
  // seen under the same mutex, and does not write it again.
  EXPECT_EQ(asked.count(), 250);
  EXPECT_EQ(server->Delaying(), 1u);
  // Held in the latency: nothing answered yet.
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(server->Answered(), 0u);
  {
    // Changing the flag under the mutex keeps the waiting thread from missing it between testing
    // the condition and going to sleep.
    std::lock_guard lock(mutex);
    released = true;
  }
  changed.notify_all();
  ASSERT_TRUE(WaitFor([&] { return request->IsDone(); }));
  EXPECT_EQ(request->Status(), 200);
  EXPECT_EQ(Text(request->Bytes()), kConfig);
  EXPECT_EQ(server->Delaying(), 0u);
}

TEST_F(Served, ALatencyElapsesAndStopCutsALongOneShort) {
  ContentServerOptions brief;
  // No wait function is set here, so the server's own delay is what runs.
  brief.latency = std::chrono::milliseconds(5);
  auto quick = Start(brief);
  EXPECT_EQ(Fetch(quick->Url("/remote_config.json"))->Status(), 200);

  ContentServerOptions slow;
  slow.latency = std::chrono::milliseconds(600000);
  auto server = Start(slow);
  auto request = engine::WebRequest::Get(server->Url("/remote_config.json"));
  // Stopping before the request has reached the delay would cut nothing short, so the test first
  // waits until it is held there.
  ASSERT_TRUE(WaitFor([&] { return server->Delaying() == 1; }));
  EXPECT_FALSE(request->IsDone());
  server->Stop();  // returns long before ten minutes: the wait ends on the stop
  EXPECT_EQ(server->Delaying(), 0u);
  ASSERT_TRUE(WaitFor([&] { return request->IsDone(); }));
  // How the cut request ends is left open; it must only not look like a success or carry part of
  // the file.
  EXPECT_NE(request->Status(), 200);
  EXPECT_TRUE(request->Bytes().empty());
  server->Stop();  // again: nothing happens
}

// How many of `count` GETs the server fails, and which, in order.
std::vector<bool> Failures(ContentServer& server, int count) {
  // One client sends the requests one at a time, so entry i is the server's answer to request i.
  // That fixed order is what makes two runs comparable.
  httplib::Client client("127.0.0.1", server.Port());
  std::vector<bool> failed;
  for (int i = 0; i < count; ++i) {
    const auto result = client.Get("/remote_config.json");
    EXPECT_TRUE(result);
    // Leaves a shorter list, which the size check in the test then catches.
    if (!result) break;
    EXPECT_TRUE(result->status == 200 || result->status == 503) << result->status;
    if (result->status == 503) {
      EXPECT_NE(result->body.find("--fail-rate"), std::string::npos);
    }
    failed.push_back(result->status == 503);
  }
  return failed;
}

TEST_F(Served, AShareOfRequestsFailsRepeatablyFromTheSeed) {
  struct Case {
    double rate;
    std::uint64_t seed;
    int low;
    int high;
  };
  // Of 200 requests, rates 0 and 1 must fail exactly none and all. A rate of 0.3 expects about 60
  // and accepts 35 to 85; 0.5 expects about 100 and accepts 70 to 130. The seeds are fixed, so the
  // counts should not vary from run to run.
  const Case cases[] = {{0.0, 1, 0, 0}, {1.0, 1, 200, 200}, {0.3, 7, 35, 85}, {0.5, 99, 70, 130}};
  for (const Case& c : cases) {
    ContentServerOptions options;
    options.failRate = c.rate;
    options.seed = c.seed;
    // Two separate servers with the same options must fail the same requests, not merely the same
    // number of them.
    auto first = Start(options);
    auto second = Start(options);
    const std::vector<bool> a = Failures(*first, 200);
    const std::vector<bool> b = Failures(*second, 200);
    ASSERT_EQ(a.size(), 200u);
    EXPECT_EQ(a, b) << "rate " << c.rate << " seed " << c.seed;
    const int failed = static_cast<int>(std::count(a.begin(), a.end(), true));
    EXPECT_GE(failed, c.low) << "rate " << c.rate;
    EXPECT_LE(failed, c.high) << "rate " << c.rate;
  }
  ContentServerOptions other;
  other.failRate = 0.3;
  other.seed = 8;
  ContentServerOptions seven = other;
  seven.seed = 7;
  auto eight = Start(other);
  auto again = Start(seven);
  // With the rate equal, only the seed can make the two sequences differ. Each server here is new,
  // so both start from the beginning of their sequence.
  EXPECT_NE(Failures(*eight, 200), Failures(*again, 200));
}

TEST_F(Served, TheCollectorAppendsBatchesAndRefusesTheRest) {
  ContentServerOptions options;
  options.collectFile = temp / "posted.jsonl";
  auto server = Start(options);
  httplib::Client client("127.0.0.1", server->Port());
  struct Case {
    std::string body;
    int status;
    std::string answer;  // the accepted answer, or a part of the refusal
  };
  // The accepted number is the length of the array, so an empty batch is valid and counts 0.
  // Elements are numbered from 0: in "[{}, null]" the object passes and element 1 is named. The
  // 200000 open brackets are also unfinished JSON, but must be refused for their depth, which
  // means the depth is checked before the end of the text.
  const Case cases[] = {
      {R"([{"name":"qvl_open_session","id":"s1-1"},{"name":"af_open_session","id":"s1-2"}])", 200,
       R"({"accepted": 2})"},
      {"[]", 200, R"({"accepted": 0})"},
      {"[\n  {\"name\": \"fb_analytics_initialize\",\n   \"params\": {\"n\": 1}}\n]\n", 200, R"({"accepted": 1})"},
      {R"({"name":"x"})", 400, "a batch is a JSON array of objects"},
      {"[1, 2]", 400, "element 0"},
      {"[{}, null]", 400, "element 1"},
      {"not json", 400, "not JSON"},
      {"", 400, "not JSON"},
      {std::string(200000, '['), 400, "nested deeper"},
  };
  std::vector<std::string> kept;
  for (const Case& c : cases) {
    const auto result = client.Post("/analytics", c.body, "application/json");
    ASSERT_TRUE(result) << c.body.substr(0, 40);
    EXPECT_EQ(result->status, c.status) << c.body.substr(0, 40);
    if (c.status == 200) {
      EXPECT_EQ(result->body, c.answer);
      // Only accepted bodies are expected in the file, so the equal count below also proves that
      // refused ones left no line and that the empty batch left one.
      kept.push_back(c.body);
    } else {
      EXPECT_NE(result->body.find(c.answer), std::string::npos) << result->body;
    }
  }
  const std::vector<std::string> lines = Lines(Read(temp / "posted.jsonl"));
  ASSERT_EQ(lines.size(), kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    // Compared as parsed JSON because a batch takes one line in the file: the third body came with
    // line breaks, so its layout must change while its content stays.
    EXPECT_EQ(nlohmann::json::parse(lines[i]), nlohmann::json::parse(kept[i])) << i;
  }
  EXPECT_EQ(lines[0], cases[0].body);  // a one-line body is kept as it came
}

TEST_F(Served, TheCollectorsBoundsAndPath) {
  ContentServerOptions options;
  options.collectPath = "/collect/v1";
  options.collectFile = temp / "posted.jsonl";
  options.maxBodyBytes = 1000;
  auto server = Start(options);
  httplib::Client client("127.0.0.1", server->Port());

  // Each piece is 17 characters, so the loop stops at 1 + 118 * 17 = 2007, about twice the limit
  // of 1000. The last comma then becomes the closing bracket, which makes the text valid JSON and
  // leaves its size as the only reason to refuse it.
  std::string large = "[";
  while (large.size() < 2000) large += R"({"name":"event"},)";
  large.back() = ']';
  const auto tooLarge = client.Post("/collect/v1", large, "application/json");
  ASSERT_TRUE(tooLarge);
  EXPECT_EQ(tooLarge->status, 413);
  EXPECT_NE(tooLarge->body.find("too large"), std::string::npos) << tooLarge->body;

  // The configured path replaces the default one, so /analytics no longer collects.
  const auto elsewhere = client.Post("/analytics", "[{}]", "application/json");
  ASSERT_TRUE(elsewhere);
  EXPECT_EQ(elsewhere->status, 404);

  const auto fits = client.Post("/collect/v1", "[{}]", "application/json");
  ASSERT_TRUE(fits);
  EXPECT_EQ(fits->status, 200);
  // Exactly one line: neither the oversized batch nor the one sent elsewhere was written.
  EXPECT_EQ(Read(temp / "posted.jsonl"), "[{}]\n");
}

TEST_F(Served, ABatchThatCannotBeKeptIsNotAccepted) {
  ContentServerOptions options;
  options.collectFile = temp / "gone/posted.jsonl";
  // The folder has to exist while the server starts, as an unwritable collect file stops the
  // start. It is removed afterwards so that only the later append fails. The test thus needs the
  // file to be opened for each batch; on POSIX a handle kept open would still take the write.
  std::filesystem::create_directories(temp / "gone");
  auto server = Start(options);
  std::filesystem::remove_all(temp / "gone");
  httplib::Client client("127.0.0.1", server->Port());
  const auto result = client.Post("/analytics", "[{}]", "application/json");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 500);
  EXPECT_NE(result->body.find("cannot keep the batch"), std::string::npos) << result->body;
  // The refusal must not contain the word that marks a stored batch.
  EXPECT_EQ(result->body.find("accepted"), std::string::npos);
}

TEST_F(Served, BadOptionsAndABusyPortDoNotStart) {
  auto running = Start();
  struct Case {
    const char* what;
    ContentServerOptions options;
    const char* error;
  };
  std::vector<Case> cases;
  // Every case starts from options that would work and changes one of them, so the error can have
  // only that cause.
  const auto add = [&](const char* what, auto change, const char* error) {
    ContentServerOptions options;
    options.dir = temp / "served";
    change(options);
    cases.push_back({what, options, error});
  };
  add(
      "a missing folder", [&](ContentServerOptions& o) { o.dir = temp / "nowhere"; }, "is not a folder");
  add(
      "a file for a folder", [&](ContentServerOptions& o) { o.dir = temp / "secret.txt"; }, "is not a folder");
  add(
      "a fail rate above 1", [](ContentServerOptions& o) { o.failRate = 1.5; }, "fail rate");
  add(
      "a collect path without '/'", [](ContentServerOptions& o) { o.collectPath = "analytics"; }, "collect path");
  add(
      "an unwritable collect file", [&](ContentServerOptions& o) { o.collectFile = temp / "no/such/file"; },
      "cannot append");
  // The port is taken from the server started above, which must stay alive until the loop is over.
  add(
      "a port in use", [&](ContentServerOptions& o) { o.port = running->Port(); }, "is the port in use?");
  for (Case& c : cases) {
    // Construction accepts bad options; they are reported by Start(), through its false result and
    // the error text. The port must then read 0 and not the one asked for.
    ContentServer server(c.options);
    std::string error;
    EXPECT_FALSE(server.Start(error)) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(server.Port(), 0) << c.what;
  }
  // The running one is unharmed.
  EXPECT_EQ(Fetch(running->Url("/remote_config.json"))->Status(), 200);
}

}  // namespace
