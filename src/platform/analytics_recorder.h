#pragma once

#include "platform/online_services.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::services {

struct RecorderOptions {
  /// analytics.jsonl; empty: lines are kept in memory only.
  std::filesystem::path file;
  /// The collector; empty: nothing is posted.
  std::string postUrl;
  /// Events waiting to be posted at most; past it the oldest are dropped (one warning an outage).
  std::size_t queueBound = 1000;
  std::size_t batchSize = 50;
  /// The wait after a failed post, doubled after each further failure up to the cap.
  std::chrono::milliseconds backoffFirst{1000};
  std::chrono::milliseconds backoffCap{60000};
  std::chrono::milliseconds postTimeout{10000};
};

/// Records analytics and attribution events: in memory, as JSON lines appended to a file and,
/// when a collector is set, posted in batches (a JSON array of the same objects). Record costs
/// the caller a lock and a move: a writer thread formats and appends, a poster thread posts and
/// retries with capped exponential backoff. Every member is safe from any thread.
class AnalyticsRecorder {
 public:
  explicit AnalyticsRecorder(RecorderOptions options);
  AnalyticsRecorder(const AnalyticsRecorder&) = delete;
  AnalyticsRecorder& operator=(const AnalyticsRecorder&) = delete;
  /// Stop().
  ~AnalyticsRecorder();

  void Record(RecordedEvent event);
  /// Everything recorded, in order.
  std::vector<RecordedEvent> Recorded() const;
  /// Waits until what was recorded so far is in the file and, with a collector, was offered to
  /// it at least once since (a post in backoff is tried at once); at most `cap` for the collector.
  void Drain(std::chrono::milliseconds cap = std::chrono::milliseconds::max());
  /// Writes what is left to the file, gives up a post under way, and joins both threads.
  void Stop();

  /// How many posts reached the collector, and how many failed (tests, diagnostics).
  std::size_t PostsDelivered() const;
  std::size_t PostsFailed() const;
  /// Events dropped from the full queue.
  std::size_t Dropped() const;

  /// The one JSON object of an event, without a line end: service, kind, name, parameters (an
  /// object of typed values in their order), time (UTC, milliseconds), session, id.
  static std::string JsonObject(const RecordedEvent& event);

 private:
  struct Queued {
    std::uint64_t sequence;
    std::string json;
  };
  void WriterLoop();
  void PosterLoop();
  bool Post(const std::vector<Queued>& batch);
  void AppendLines(const std::string& lines);

  RecorderOptions options_;
  mutable std::mutex mutex_;
  std::condition_variable writerWake_;
  std::condition_variable posterWake_;
  std::condition_variable progress_;
  // A deque, so the writer can read the events it formats while Record appends.
  std::deque<RecordedEvent> recorded_;
  bool writerIdle_ = false;
  std::atomic<bool> stopFlag_{false};
  std::size_t written_ = 0;    // recorded_[0, written_) are in the file
  std::uint64_t offered_ = 0;  // events 1..offered_ were handed to the poster
  std::uint64_t triesBegun_ = 0;
  std::uint64_t lastFailedTry_ = 0;  // the number of the last try that failed (0: none)
  std::deque<Queued> queue_;
  bool hurry_ = false;
  bool stopping_ = false;
  bool warnedFull_ = false;
  bool warnedFile_ = false;
  std::size_t delivered_ = 0;
  std::size_t failed_ = 0;
  std::size_t dropped_ = 0;
  int fd_ = -1;
  std::thread writer_;
  std::thread poster_;
};

}  // namespace platform::services
