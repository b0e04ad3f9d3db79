/*
 * Keeps recorded events in memory and passes them through two threads. Record appends to
 * recorded_, the writer formats new events as JSON lines, appends them to the file and queues them
 * when a collector is set, and the poster sends batches from that queue and retries after
 * failures. One mutex guards the shared state, but formatting, file writes and posts run without
 * it, so a slow disk or collector does not hold up Record. Stop ends both threads, and the
 * destructor calls it.
 */
#include "platform/analytics_recorder.h"

#include "engine/log.h"
#include "engine/net/web_request.h"
#include "engine/storage.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace platform::services {
namespace {

// How often a post under way looks whether the recorder is stopping.
constexpr std::chrono::milliseconds kCancelPoll{20};

// Times before 1970 leave a negative remainder, which is moved into the range 0 to 999. For
// example -1 ms gives seconds 0 and rest -1, corrected to second -1 and 999 ms:
// 1969-12-31T23:59:59.999Z.
std::string UtcText(TimePoint time) {
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
  std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  long rest = static_cast<long>(millis % 1000);
  if (rest < 0) {
    rest += 1000;
    seconds -= 1;
  }
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", parts.tm_year + 1900, parts.tm_mon + 1,
                parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, rest);
  return text;
}

}  // namespace

std::string AnalyticsRecorder::JsonObject(const RecordedEvent& event) {
  nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
  for (const Parameter& parameter : event.parameters) {
    // The visit assigns the value with its own type, so a number stays a number in the JSON. A
    // repeated parameter name keeps its first place and takes the last value.
    std::visit([&](const auto& value) { parameters[parameter.name] = value; }, parameter.value);
  }
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  object["service"] = event.service;
  object["kind"] = event.kind;
  object["name"] = event.name;
  object["parameters"] = std::move(parameters);
  object["time"] = UtcText(event.time);
  object["session"] = event.sessionId;
  object["id"] = event.eventId;
  // A text of the game's may hold bad UTF-8: it is replaced rather than losing the event.
  return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

AnalyticsRecorder::AnalyticsRecorder(RecorderOptions options) : options_(std::move(options)) {
  // With a batch size of 0 PosterLoop would call back() on an empty batch, and with a bound of 0
  // WriterLoop would pop from an empty queue. Both are set before the threads start.
  if (options_.batchSize == 0) options_.batchSize = 1;
  if (options_.queueBound == 0) options_.queueBound = 1;
  writer_ = std::thread([this] { WriterLoop(); });
  if (!options_.postUrl.empty()) poster_ = std::thread([this] { PosterLoop(); });
}

AnalyticsRecorder::~AnalyticsRecorder() { Stop(); }

void AnalyticsRecorder::Record(RecordedEvent event) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    recorded_.push_back(std::move(event));
    // A busy writer needs no wake: it compares written_ with recorded_.size() again under the lock
    // before it sleeps.
    wake = writerIdle_;
  }
  if (wake) writerWake_.notify_one();
}

std::vector<RecordedEvent> AnalyticsRecorder::Recorded() const {
  std::lock_guard lock(mutex_);
  return {recorded_.begin(), recorded_.end()};
}

void AnalyticsRecorder::WriterLoop() {
  std::unique_lock lock(mutex_);
  while (true) {
    writerIdle_ = true;
    writerWake_.wait(lock, [this] { return stopping_ || written_ < recorded_.size(); });
    writerIdle_ = false;
    // Stopping alone does not end the loop. Events still unwritten get another pass first, so Stop
    // leaves none unprocessed.
    if (written_ == recorded_.size()) break;  // stopping, and nothing is left
    const std::size_t from = written_;
    const std::size_t to = recorded_.size();
    std::vector<const RecordedEvent*> events;
    events.reserve(to - from);
    // The pointers are taken under the lock because indexing the deque while Record appends would
    // be a race. Appending at the end leaves references to existing elements valid, so they can be
    // read after the unlock.
    for (std::size_t i = from; i < to; i++) events.push_back(&recorded_[i]);
    lock.unlock();
    std::vector<Queued> formatted;
    formatted.reserve(events.size());
    std::string lines;
    for (std::size_t i = 0; i < events.size(); i++) {
      // Sequences start at 1, so the event at index 4 has sequence 5, equal to the count of events
      // recorded up to it. Drain relies on this when it compares a sequence with a size.
      formatted.push_back({from + i + 1, JsonObject(*events[i])});
      lines += formatted.back().json;
      lines += '\n';
    }
    AppendLines(lines);
    lock.lock();
    written_ = to;
    if (!options_.postUrl.empty()) {
      for (Queued& queued : formatted) {
        if (queue_.size() >= options_.queueBound) {
          queue_.pop_front();
          dropped_++;
          if (!warnedFull_) {
            warnedFull_ = true;
            engine::Log::Warning("Analytics: " + std::to_string(options_.queueBound) +
                                 " events wait for the collector; the oldest are dropped until it takes them");
          }
        }
        queue_.push_back(std::move(queued));
      }
      offered_ = to;
      posterWake_.notify_one();
    }
    progress_.notify_all();
  }
}

void AnalyticsRecorder::AppendLines(const std::string& lines) {
  if (options_.file.empty() || lines.empty()) return;
  // The file is opened with the first lines to write, and after a failed open each later call
  // tries again. Only the writer thread uses fd_ while it runs, so no lock is needed.
  if (fd_ < 0) {
    fd_ = ::open(options_.file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    std::string reason;
    if (fd_ >= 0 && !engine::NarrowFileToOwner(options_.file, reason)) {
      ::close(fd_);
      fd_ = -1;
      errno = EPERM;
    }
    if (fd_ < 0) {
      if (!warnedFile_) {
        warnedFile_ = true;
        engine::Log::Warning("Analytics: cannot write " + options_.file.string() + ": " + std::strerror(errno) +
                             "; events are kept in memory only");
      }
      return;
    }
  }
  std::size_t done = 0;
  while (done < lines.size()) {
    // A write may take only part of the buffer, so the loop goes on from the offset reached; an
    // interrupted call is repeated.
    const ssize_t wrote = ::write(fd_, lines.data() + done, lines.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      if (!warnedFile_) {
        warnedFile_ = true;
        engine::Log::Warning("Analytics: cannot write " + options_.file.string() + ": " + std::strerror(errno));
      }
      return;
    }
    done += static_cast<std::size_t>(wrote);
  }
}

bool AnalyticsRecorder::Post(const std::vector<Queued>& batch) {
  std::string body = "[";
  for (std::size_t i = 0; i < batch.size(); i++) {
    if (i > 0) body += ',';
    body += batch[i].json;
  }
  body += ']';
  engine::RequestOptions request;
  request.method = "POST";
  request.body = std::move(body);
  request.timeout = options_.postTimeout;
  // The collector's URL is a setting: failures are told without it.
  request.logFailure = false;
  request.ownThread = true;
  const std::shared_ptr<engine::WebRequest> post = engine::WebRequest::Send(options_.postUrl, std::move(request));
  // The wait is cut into short polls so that Stop can cancel a post long before its timeout.
  // stopFlag_ is atomic because this runs without mutex_.
  while (!post->WaitDone(kCancelPoll)) {
    if (stopFlag_.load()) post->Cancel();
  }
  return post->Error().empty();
}

void AnalyticsRecorder::PosterLoop() {
  using Clock = std::chrono::steady_clock;
  std::chrono::milliseconds backoff{0};
  Clock::time_point nextTry{};
  bool failing = false;
  std::unique_lock lock(mutex_);
  while (true) {
    posterWake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) break;
    // During backoff new events do not cut the wait short; only Drain's hurry_ or stopping does.
    // The loop then starts over and checks everything again.
    if (!hurry_ && Clock::now() < nextTry) {
      posterWake_.wait_until(lock, nextTry, [this] { return stopping_ || hurry_; });
      continue;
    }
    hurry_ = false;
    const std::size_t count = std::min(options_.batchSize, queue_.size());
    std::vector<Queued> batch(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(count));
    const std::uint64_t tryNumber = ++triesBegun_;
    lock.unlock();
    const bool ok = Post(batch);
    lock.lock();
    if (ok) {
      // If the batch held sequences 1 to 50 and the writer dropped 1 to 10 during the post, this
      // removes the remaining 40 and leaves 51 onwards.
      const std::uint64_t last = batch.back().sequence;
      // The oldest may have been dropped meanwhile: remove by sequence, not by count.
      while (!queue_.empty() && queue_.front().sequence <= last) queue_.pop_front();
      delivered_++;
      backoff = std::chrono::milliseconds{0};
      nextTry = Clock::now();
      if (failing) engine::Log::Info("Analytics: the collector takes events again");
      failing = false;
      warnedFull_ = false;
    } else {
      failed_++;
      // The rest would meet the same collector: the whole queue counts as tried.
      lastFailedTry_ = tryNumber;
      // With the default options the waits are 1, 2, 4, 8, 16, 32 and then 60 seconds. The batch
      // stays queued, so the next try sends it again unless newer events pushed it out.
      backoff = backoff.count() == 0 ? options_.backoffFirst : std::min(backoff * 2, options_.backoffCap);
      nextTry = Clock::now() + backoff;
      if (!failing && !stopping_) {
        engine::Log::Warning("Analytics: the collector cannot be reached; events wait and are retried");
      }
      failing = true;
    }
    progress_.notify_all();
  }
}

void AnalyticsRecorder::Drain(std::chrono::milliseconds cap) {
  std::unique_lock lock(mutex_);
  const std::uint64_t target = recorded_.size();
  // The writer's part has no time limit; `cap` applies only to the wait for the collector.
  progress_.wait(lock, [&] { return stopping_ || written_ >= target; });
  if (options_.postUrl.empty() || stopping_) return;
  hurry_ = true;
  posterWake_.notify_one();
  // Done when the events so far left the queue (delivered, or dropped for newer ones), or when a
  // try begun after this call failed: the collector cannot take them now.
  const std::uint64_t begun = triesBegun_;
  const auto taken = [&] {
    return stopping_ || queue_.empty() || queue_.front().sequence > target || lastFailedTry_ > begun;
  };
  if (cap == std::chrono::milliseconds::max()) {
    progress_.wait(lock, taken);
  } else {
    progress_.wait_for(lock, cap, taken);
  }
}

void AnalyticsRecorder::Stop() {
  {
    // The flag is set under the mutex so that a thread between checking its condition and going to
    // sleep cannot miss the notification.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopFlag_.store(true);
  writerWake_.notify_all();
  posterWake_.notify_all();
  progress_.notify_all();
  if (writer_.joinable()) writer_.join();
  if (poster_.joinable()) poster_.join();
  // The file is closed only after the writer has been joined, since its last pass may still
  // append. A later call finds no thread to join and no file to close.
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

std::size_t AnalyticsRecorder::PostsDelivered() const {
  std::lock_guard lock(mutex_);
  return delivered_;
}

std::size_t AnalyticsRecorder::PostsFailed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

std::size_t AnalyticsRecorder::Dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

}  // namespace platform::services
