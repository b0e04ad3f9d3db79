#pragma once

// What the online services' tests share: a loopback HTTP server whose answers a test sets, a
// wait on a condition with a generous cap, and an SDK made for the test in a fresh world.

#include "engine/net/web_request.h"
#include "engine/testing/world.h"
#include "platform/online_services.h"
#include "platform/services_profile.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace servicestest {

/// Waits until `done` holds, at most a minute (a stuck test fails instead of hanging).
inline bool WaitFor(const std::function<bool()>& done) {
  const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > cap) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

/// A loopback server on 127.0.0.1. GET answers `status` with `body`; while held, a GET waits
/// until released (a hanging server). POST bodies are kept. Every request is counted.
class LoopbackServer {
 public:
  explicit LoopbackServer(int port = 0) {
    server_.Get(".*", [this](const httplib::Request&, httplib::Response& response) {
      gets_++;
      {
        std::unique_lock lock(mutex_);
        released_.wait_for(lock, std::chrono::seconds(60), [this] { return !holding_; });
        response.status = status_;
        response.set_content(body_, "application/json");
      }
    });
    server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      posts_.push_back(request.body);
      response.status = postStatus_;
    });
    if (port == 0) {
      port_ = server_.bind_to_any_port("127.0.0.1");
    } else {
      port_ = server_.bind_to_port("127.0.0.1", port) ? port : -1;
    }
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    WaitFor([this] { return server_.is_running(); });
  }
  ~LoopbackServer() {
    Release();
    server_.stop();
    thread_.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int Port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  void Answer(int status, std::string body) {
    std::lock_guard lock(mutex_);
    status_ = status;
    body_ = std::move(body);
  }
  void Hold() {
    std::lock_guard lock(mutex_);
    holding_ = true;
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      holding_ = false;
    }
    released_.notify_all();
  }
  int Gets() const { return gets_.load(); }
  std::vector<std::string> Posts() const {
    std::lock_guard lock(mutex_);
    return posts_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<int> gets_{0};
  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool holding_ = false;
  int status_ = 200;
  int postStatus_ = 200;
  std::string body_ = "{}";
  std::vector<std::string> posts_;
};

/// A port nothing listens on (a collector that is down): one the system gave a socket that is
/// closed again. (An httplib server that never listened keeps its socket open.)
inline int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  int port = -1;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

/// One SDK per test, made in a fresh world with its data folder; Reset at the end joins it.
struct ServicesTest : ::testing::Test {
  ServicesTest() { engine::WebRequest::SetSynchronous(false); }
  ~ServicesTest() override {
    platform::services::OnlineServices::Reset();
    engine::WebRequest::SetSynchronous(false);
  }

  /// Options with the world's data folder, no collector, a shipped-like profile and no latency.
  platform::services::ServicesOptions Options(const platform::services::ServicesProfile& profile = {}) {
    platform::services::ServicesOptions options;
    options.dataDir = world.DataPath();
    options.analyticsUrl = "";
    options.remoteConfigUrl = "file://" + (world.DataPath() / "no-such-remote.json").generic_string();
    options.profile = std::make_shared<platform::services::ServicesProfile>(profile);
    return options;
  }
  platform::services::OnlineServices& Start(const platform::services::ServicesOptions& options) {
    return platform::services::OnlineServices::Start(options);
  }

  /// The lines captured so far that hold `fragment` anywhere.
  std::size_t LinesHolding(const std::string& fragment) const { return world.Logs().CountContaining(fragment); }

  engine::testing::World world;
};

}  // namespace servicestest
