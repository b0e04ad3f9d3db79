#pragma once

#include "engine/draw_list.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

/// How a request is made beyond its URL.
struct RequestOptions {
  /// "GET" or "POST"; anything else finishes with an error.
  std::string method = "GET";
  /// The body of a POST, sent as `contentType`.
  std::string body;
  std::string contentType = "application/json";
  /// The whole transfer is given up after this long (0: only the connect and stall limits).
  std::chrono::milliseconds timeout{0};
  /// False: a failure is not logged; the caller says it in its own words (its URL may be a
  /// setting that stays out of the log).
  bool logFailure = true;
  /// A worker thread even in synchronous mode: for a caller that is itself a worker and waits
  /// with WaitDone, so that it can still Cancel.
  bool ownThread = false;
  /// The body is decoded as a PNG on the worker before the request is done, with the texels the
  /// window draws from, so that Texture() and its first drawing cost the main thread nothing
  /// (an atlas takes tens of milliseconds).
  bool decodeImage = false;
};

/// One GET or POST of a file:// or http(s):// URL on a worker thread (certificates always checked).
/// Poll from a routine: `co_await WaitUntil{[&request] { return request->IsDone(); }};`. Every accessor is
/// safe from the main thread while the worker runs; results are readable once IsDone().
class WebRequest {
 public:
  /// Starts fetching `url` at once. Never none; a bad URL finishes with an error.
  static std::shared_ptr<WebRequest> Get(std::string url);
  /// The same with `options`: a POST, a timeout, a quiet failure.
  static std::shared_ptr<WebRequest> Send(std::string url, RequestOptions options);
  /// Headless runs: every request is done when Get returns (the main thread waits for it), so
  /// the frame a routine sees its result in, and all that follows, repeats from run to run.
  static void SetSynchronous(bool on);
  static bool IsSynchronous();

  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;
  /// Cancels a transfer still running and waits for its worker.
  ~WebRequest();

  /// The URL asked for.
  const std::string& Url() const { return url_; }
  /// True once the transfer ended, fine or failed.
  bool IsDone() const { return done_.load(std::memory_order_acquire); }
  /// Waits up to `cap` for the transfer to end; answers IsDone().
  bool WaitDone(std::chrono::milliseconds cap) const;
  /// Gives the transfer up soon (it finishes with the error "cancelled"); no wait.
  void Cancel() { cancel_.store(true); }
  /// True when it failed because the timeout ran out.
  bool TimedOut() const;
  /// 0..1: bytes received over bytes expected (0 while the size is unknown), 1 once done.
  float Progress() const;
  /// Empty when fine; otherwise why it failed (also logged once as a warning).
  std::string Error() const;
  /// The body received; empty until done or on failure.
  std::vector<std::uint8_t> Bytes() const;
  /// The body decoded as a PNG, decoded once on first call (or on the worker with
  /// `decodeImage`); none until done, on failure or when the body is not a PNG.
  std::shared_ptr<const Image> Texture() const;
  /// The HTTP status (0 for file:// or when no response came).
  long Status() const;

 private:
  WebRequest(std::string url, RequestOptions options);
  void Run();
  void Finish(std::string error, long status);

  std::string url_;
  RequestOptions options_;
  mutable std::mutex mutex_;
  mutable std::condition_variable doneChanged_;
  bool timedOut_ = false;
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
