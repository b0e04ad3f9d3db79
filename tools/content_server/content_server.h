#pragma once

// A folder served over HTTP on 127.0.0.1 for tests and for trying the game against a server:
// files only from inside the folder, optional latency and failures, and an analytics collector
// that appends each posted batch to a file as one line.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tools {

struct ContentServerOptions {
  /// The folder served at "/".
  std::filesystem::path dir;
  /// 0 picks a free port.
  int port = 0;
  /// Added before every answer.
  std::chrono::milliseconds latency{0};
  /// 0..1: the share of requests answered 503, drawn from `seed` so a run repeats.
  double failRate = 0.0;
  std::uint64_t seed = 1;
  /// Where analytics batches are posted.
  std::string collectPath = "/analytics";
  /// Each accepted batch is appended here as one line; empty: batches are checked, not kept.
  std::filesystem::path collectFile;
  /// A larger request body is answered 413.
  std::size_t maxBodyBytes = 4 * 1024 * 1024;
  /// Called with one line per answered request ("GET /a.json 200 1234"), from the server's
  /// threads one at a time; none: quiet.
  std::function<void(const std::string&)> log;
  /// Waits out the latency; none: a wait that Stop cuts short. Tests hold a request here.
  std::function<void(std::chrono::milliseconds)> wait;
};

class ContentServer {
 public:
  explicit ContentServer(ContentServerOptions options);
  /// Stops the server if it runs.
  ~ContentServer();
  ContentServer(const ContentServer&) = delete;
  ContentServer& operator=(const ContentServer&) = delete;

  /// Binds 127.0.0.1 and starts answering on a thread of its own. Once per object. On failure
  /// answers false with the reason in `error` (a missing folder, a port in use, an unwritable
  /// collect file, an option out of range).
  bool Start(std::string& error);
  /// Stops answering, cuts latency waits short and joins the server's threads. Idempotent.
  void Stop();

  /// The bound port; 0 before Start.
  int Port() const;
  /// "http://127.0.0.1:PORT" + `path`.
  std::string Url(std::string_view path = "/") const;
  /// The served folder, resolved; empty before Start.
  const std::filesystem::path& Root() const;
  /// Requests answered so far (each one logged).
  std::size_t Answered() const;
  /// Requests now waiting out the latency.
  std::size_t Delaying() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tools
