#pragma once

// A loopback HTTP server for the download tests: it serves bodies put by path, or the files of a
// folder under a path prefix, and counts the requests of each path. A path can misbehave on
// purpose: a gated one sends half its body and holds the rest until Open(), a truncated one
// announces its whole length, sends half and drops the connection, and a slow one trickles its
// body until Open().

#include "engine/bounded_read.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <httplib.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LoopbackServer {
 public:
  enum class Mode { Whole, Gated, Truncated, Slow };

  LoopbackServer() {
    server_.Get(".*",
                [this](const httplib::Request& request, httplib::Response& response) { Answer(request, response); });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    Open();
    server_.stop();
    thread_.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  /// Paths under `prefix` answer with the file of the same name in `folder`, read at each request.
  void ServeFolder(const std::string& prefix, std::filesystem::path folder) {
    std::lock_guard lock(mutex_);
    folderPrefix_ = prefix;
    folder_ = std::move(folder);
  }
  /// A body for `path`, which wins over a folder's file of the same path.
  void Put(const std::string& path, std::string body, Mode mode = Mode::Whole) {
    std::lock_guard lock(mutex_);
    bodies_[path] = std::move(body);
    if (mode != Mode::Whole) modes_[path] = mode;
  }
  void Put(const std::string& path, const std::vector<std::uint8_t>& body, Mode mode = Mode::Whole) {
    Put(path, std::string(body.begin(), body.end()), mode);
  }
  void SetMode(const std::string& path, Mode mode) {
    std::lock_guard lock(mutex_);
    modes_[path] = mode;
  }
  void Remove(const std::string& path) {
    std::lock_guard lock(mutex_);
    bodies_.erase(path);
  }
  /// Gated paths send the rest of their bodies; slow ones speed up.
  void Open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    changed_.notify_all();
  }
  /// True once a gated path has sent its first half, within `cap`.
  bool WaitForHalf(std::chrono::seconds cap) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, cap, [this] { return halfSent_; });
  }

  int Count(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
  }
  int Total() const {
    std::lock_guard lock(mutex_);
    int total = 0;
    for (const auto& entry : counts_) total += entry.second;
    return total;
  }
  std::map<std::string, int> Counts() const {
    std::lock_guard lock(mutex_);
    return counts_;
  }
  /// The address of `path` on this server.
  std::string Url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  std::optional<std::string> BodyOf(const std::string& path) const {
    if (const auto it = bodies_.find(path); it != bodies_.end()) return it->second;
    if (folder_.empty() || !path.starts_with(folderPrefix_) || path.find("..") != std::string::npos) return {};
    std::string name = path.substr(folderPrefix_.size());
    while (name.starts_with("/")) name.erase(0, 1);
    engine::FileRead read = engine::ReadWholeFile(folder_ / name, engine::kDataFileLimit);
    if (!read) return {};
    return std::move(read.bytes);
  }

  void Answer(const httplib::Request& request, httplib::Response& response) {
    std::optional<std::string> body;
    Mode mode = Mode::Whole;
    {
      std::lock_guard lock(mutex_);
      ++counts_[request.path];
      body = BodyOf(request.path);
      if (const auto it = modes_.find(request.path); it != modes_.end()) mode = it->second;
    }
    if (!body) {
      response.status = 404;
      return;
    }
    if (mode == Mode::Whole) {
      response.set_content(*body, "application/octet-stream");
      return;
    }
    auto shared = std::make_shared<std::string>(std::move(*body));
    response.set_content_provider(shared->size(), "application/octet-stream",
                                  [this, shared, mode](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    return Send(*shared, mode, offset, sink);
                                  });
  }

  bool Send(const std::string& body, Mode mode, std::size_t offset, httplib::DataSink& sink) {
    const std::size_t half = body.size() / 2;
    switch (mode) {
      case Mode::Truncated:
        // Returning false drops the connection before the announced end.
        if (offset >= half) return false;
        return sink.write(body.data() + offset, half - offset);
      case Mode::Slow: {
        bool open = false;
        {
          std::lock_guard lock(mutex_);
          open = open_;
        }
        if (!open) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return sink.write(body.data() + offset, std::min<std::size_t>(16 << 10, body.size() - offset));
      }
      case Mode::Gated:
        if (offset == 0) {
          const bool sent = sink.write(body.data(), half);
          {
            std::lock_guard lock(mutex_);
            halfSent_ = true;
          }
          changed_.notify_all();
          return sent;
        }
        {
          std::unique_lock lock(mutex_);
          changed_.wait_for(lock, std::chrono::seconds(30), [this] { return open_; });
        }
        return sink.write(body.data() + offset, body.size() - offset);
      case Mode::Whole:
        break;
    }
    return sink.write(body.data() + offset, body.size() - offset);
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
  bool halfSent_ = false;
  std::string folderPrefix_;
  std::filesystem::path folder_;
  std::map<std::string, std::string> bodies_;
  std::map<std::string, Mode> modes_;
  std::map<std::string, int> counts_;
};

}  // namespace testsupport
