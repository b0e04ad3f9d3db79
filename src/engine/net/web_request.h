#pragma once

#include "engine/draw_list.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

/// One GET of a file:// or http(s):// URL on a worker thread (certificates always checked).
/// Poll from a routine: `co_await WaitUntil{[&request] { return request->IsDone(); }};`. Every accessor is
/// safe from the main thread while the worker runs; results are readable once IsDone().
class WebRequest {
 public:
  /// Starts fetching `url` at once. Never none; a bad URL finishes with an error.
  static std::shared_ptr<WebRequest> Get(std::string url);
  /// Headless runs: every request is done when Get returns (the main thread waits for it), so
  /// the frame a routine sees its result in, and all that follows, repeats from run to run.
  static void SetSynchronous(bool on);

  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;
  /// Cancels a transfer still running and waits for its worker.
  ~WebRequest();

  /// The URL asked for.
  const std::string& Url() const { return url_; }
  /// True once the transfer ended, fine or failed.
  bool IsDone() const { return done_.load(std::memory_order_acquire); }
  /// 0..1: bytes received over bytes expected (0 while the size is unknown), 1 once done.
  float Progress() const;
  /// Empty when fine; otherwise why it failed (also logged once as a warning).
  std::string Error() const;
  /// The body received; empty until done or on failure.
  std::vector<std::uint8_t> Bytes() const;
  /// The body decoded as a PNG, decoded once on first call; none until done, on failure or
  /// when the body is not a PNG.
  std::shared_ptr<const Image> Texture() const;
  /// The HTTP status (0 for file:// or when no response came).
  long Status() const;

 private:
  explicit WebRequest(std::string url);
  void Run();
  void Finish(std::string error, long status);

  std::string url_;
  mutable std::mutex mutex_;
  std::vector<std::uint8_t> body_;
  std::string error_;
  long status_ = 0;
  mutable std::shared_ptr<const Image> texture_;
  mutable bool textureDecoded_ = false;
  std::atomic<bool> done_{false};
  std::atomic<bool> cancel_{false};
  std::atomic<std::uint64_t> received_{0};
  std::atomic<std::uint64_t> expected_{0};
  std::thread worker_;

  friend struct WebRequestAccess;
};

}  // namespace engine
