// The game itself, headless, downloading the season's content from a loopback server: killed
// with SIGKILL in the middle of a bundle, it leaves no part of that bundle in its cache, and the
// next start fetches only what is still missing and plays with all of it.

#include "engine/bounded_read.h"
#include "engine/testing/env_override.h"
#include "engine/testing/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <httplib.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Serves the build's season folder, counting requests; the gated path sends half its body and
// holds the rest until Open().
class SeasonServer {
 public:
  SeasonServer(std::filesystem::path folder, std::string gated) : folder_(std::move(folder)), gated_(std::move(gated)) {
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
      {
        std::lock_guard lock(mutex_);
        ++counts_[request.path];
      }
      engine::FileRead read;
      if (request.path.find("..") == std::string::npos) {
        read = engine::ReadWholeFile(folder_ / request.path.substr(1), engine::kDataFileLimit);
      }
      if (!read) {
        response.status = 404;
        return;
      }
      auto body = std::make_shared<std::string>(std::move(read.bytes));
      if (request.path != gated_) {
        response.set_content(*body, "application/octet-stream");
        return;
      }
      response.set_content_provider(body->size(), "application/octet-stream",
                                    [this, body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                      const std::size_t half = body->size() / 2;
                                      std::unique_lock lock(mutex_);
                                      if (offset == 0) {
                                        lock.unlock();
                                        const bool sent = sink.write(body->data(), half);
                                        lock.lock();
                                        halfSent_ = true;
                                        return sent;
                                      }
                                      changed_.wait_for(lock, std::chrono::seconds(30), [this] { return open_; });
                                      lock.unlock();
                                      return sink.write(body->data() + offset, body->size() - offset);
                                    });
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~SeasonServer() {
    Open();
    server_.stop();
    thread_.join();
  }

  void Open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    changed_.notify_all();
  }
  bool WaitForHalf(std::chrono::seconds cap) {
    const auto until = std::chrono::steady_clock::now() + cap;
    while (std::chrono::steady_clock::now() < until) {
      {
        std::lock_guard lock(mutex_);
        if (halfSent_) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  std::map<std::string, int> Counts() const {
    std::lock_guard lock(mutex_);
    return counts_;
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  std::filesystem::path folder_;
  std::string gated_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
  bool halfSent_ = false;
  std::map<std::string, int> counts_;
};

pid_t StartSlugger(const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid == 0) {
    // The run's summary line is of no use here.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, STDOUT_FILENO);
    std::vector<char*> argv;
    static std::string program = SLUGGER_BINARY;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

struct CacheFiles {
  int bundles = 0;
  int others = 0;
};

CacheFiles InCache(const std::filesystem::path& folder) {
  CacheFiles files;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    (it->path().extension() == ".bundle" ? files.bundles : files.others)++;
  }
  return files;
}

TEST(SeasonDownload, AGameKilledMidBundleKeepsNoPartAndTheNextStartFetchesWhatIsMissing) {
  const std::filesystem::path season = std::filesystem::path(SLUGGER_STREAMING_DIR) / "dlc";
  ASSERT_TRUE(std::filesystem::exists(season / "table.assetbundle")) << "the build makes the season's bundles";
  SeasonServer server(season, "/season/field.assetbundle");
  const engine::testing::EnvOverride base("SLUGGER_DLC_BASE_URL", server.Base().c_str());
  const engine::testing::TempFolder data("slugger-season-kill");
  const std::filesystem::path cache = data.Path() / "content-cache";

  const pid_t first =
      StartSlugger({"--headless", "--bot", "off", "--seconds", "30", "--data-dir", data.Path().string()});
  ASSERT_GT(first, 0);
  const bool half = server.WaitForHalf(std::chrono::seconds(20));
  kill(first, SIGKILL);
  int status = 0;
  waitpid(first, &status, 0);
  ASSERT_TRUE(half) << "the game never reached the second bundle";
  EXPECT_TRUE(WIFSIGNALED(status));
  // The table and the first bundle are stored; of the second, at most a temporary file.
  EXPECT_EQ(InCache(cache).bundles, 2);

  server.Open();
  const std::filesystem::path log = data.Path() / "second.log";
  const pid_t second = StartSlugger(
      {"--headless", "--bot", "off", "--seconds", "3", "--data-dir", data.Path().string(), "--log", log.string()});
  ASSERT_GT(second, 0);
  waitpid(second, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const engine::FileRead lines = engine::ReadWholeFile(log, engine::kDataFileLimit);
  ASSERT_TRUE(lines);
  EXPECT_NE(lines.bytes.find("Season: downloading 2 bundles"), std::string::npos) << lines.bytes;
  EXPECT_NE(lines.bytes.find("Season: the season's content is ready (3 bundles)"), std::string::npos);
  EXPECT_EQ(lines.bytes.find("Season: playing without"), std::string::npos);
  const std::map<std::string, int> counts = server.Counts();
  EXPECT_EQ(counts, (std::map<std::string, int>{{"/table.assetbundle", 1},
                                                {"/season/banner.assetbundle", 1},
                                                {"/season/field.assetbundle", 2},
                                                {"/season/sign.assetbundle", 1}}));
  const CacheFiles after = InCache(cache);
  EXPECT_EQ(after.bundles, 4);
  EXPECT_EQ(after.others, 0);  // the killed run's temporary file is swept at start
}

}  // namespace
