/*
 * Derives the time from a base, either the system clock or a frozen instant, plus an offset, all
 * held in process-wide atomics.
 */
#include "engine/clock.h"

#include <atomic>
#include <ctime>

namespace engine {
namespace {

std::atomic<std::int64_t> offsetSeconds{0};
std::atomic<bool> frozen{false};
std::atomic<std::int64_t> frozenAtNs{0};

}  // namespace

Clock::TimePoint Clock::Now() {
  TimePoint base =
      frozen.load()
          ? TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::nanoseconds(frozenAtNs.load())))
          : std::chrono::system_clock::now();
  // The offset moves a frozen clock too: frozen at 12:00 with 3600 s, it reads 13:00.
  return base + std::chrono::seconds(offsetSeconds.load());
}

std::chrono::seconds Clock::LocalUtcOffset(TimePoint at) {
  std::time_t t = std::chrono::system_clock::to_time_t(at);
  std::tm local{};
  localtime_r(&t, &local);
  return std::chrono::seconds(local.tm_gmtoff);
}

void Clock::SetOffset(std::chrono::seconds offset) { offsetSeconds = offset.count(); }

std::chrono::seconds Clock::Offset() { return std::chrono::seconds(offsetSeconds.load()); }

void Clock::Freeze(TimePoint at) {
  // Stored before the flag, so a reader who sees the clock newly frozen does not get the previous
  // instant.
  frozenAtNs = std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
  frozen = true;
}

void Clock::Unfreeze() { frozen = false; }

void Clock::Reset() {
  frozen = false;
  offsetSeconds = 0;
}

}  // namespace engine
