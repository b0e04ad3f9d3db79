/*
 * Converts between system clock instants, ISO 8601 text and a count of 100 ns ticks since
 * 0001-01-01. The stored ticks are local wall-clock time, with the UTC offset in minutes kept
 * beside them, so printing needs no conversion while ToTimePoint goes through UTC. Parsing ends in
 * FromTicks, which refuses values out of range; FromTimePoint clamps them instead. The device
 * clock is consulted for Now, for Local and for text that names no zone.
 */
#include "foundation/date_time.h"

#include "engine/clock.h"

#include <algorithm>
#include <cstdio>

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

// Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr std::int64_t kDaysToUnixEpoch = 719'162;
// The widest offset accepted either way, 840 minutes.
constexpr int kMaxOffsetMinutes = 14 * 60;

// Division rounding down, where C++ rounds towards zero: -1 by 100 gives -1, not 0. Instants
// before 1970 thus fall into the tick or second that contains them.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Reads exactly `count` digits, with no sign or blanks. `at` moves only on success, but `value`
// may hold a partial number after a failure.
bool ReadDigits(std::string_view text, std::size_t& at, std::size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  at += count;
  return true;
}

bool Expect(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

}  // namespace

std::optional<DateTime> DateTime::FromTicks(std::int64_t ticks, std::chrono::minutes offset) {
  if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
  if (offset.count() < -kMaxOffsetMinutes || offset.count() > kMaxOffsetMinutes) return std::nullopt;
  return DateTime(ticks, static_cast<std::int32_t>(offset.count()));
}

DateTime DateTime::FromTimePoint(std::chrono::system_clock::time_point at, std::chrono::minutes offset) {
  const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
  const std::int32_t minutes =
      static_cast<std::int32_t>(std::clamp<std::int64_t>(offset.count(), -kMaxOffsetMinutes, kMaxOffsetMinutes));
  const std::int64_t utc = kUnixEpochTicks + FloorDiv(sinceEpoch, 100);
  // The offset is added to get wall-clock time: midnight UTC with 120 minutes is stored as 02:00.
  // The clamp below keeps the ends of the range from being crossed.
  const std::int64_t local = utc + static_cast<std::int64_t>(minutes) * 60 * kTicksPerSecond;
  return DateTime(std::clamp<std::int64_t>(local, 0, kMaxTicks), minutes);
}

DateTime DateTime::Local(std::chrono::system_clock::time_point at) {
  // The cast to minutes drops seconds, as offsets are kept in whole minutes.
  const auto offset = std::chrono::duration_cast<std::chrono::minutes>(engine::Clock::LocalUtcOffset(at));
  return FromTimePoint(at, offset);
}

DateTime DateTime::Now() { return Local(engine::Clock::Now()); }

std::chrono::system_clock::time_point DateTime::ToTimePoint() const {
  using TimePoint = std::chrono::system_clock::time_point;
  // The system clock counts nanoseconds in 64 bits: about ±292 years around 1970. Instants past
  // that answer its first or last point rather than wrapping around.
  const std::int64_t sinceEpoch = UtcTicks() - kUnixEpochTicks;
  // Splitting off whole seconds avoids multiplying the full tick count by 100, which could
  // overflow. Rounding down keeps the rest from going negative: -1 tick becomes -1 second and
  // 9,999,999 ticks.
  const std::int64_t seconds = FloorDiv(sinceEpoch, kTicksPerSecond);
  const std::int64_t rest = sinceEpoch - seconds * kTicksPerSecond;
  // One second short of the clock's last, leaving room to add the rest.
  const std::int64_t limit = std::chrono::duration_cast<std::chrono::seconds>(TimePoint::duration::max()).count() - 1;
  if (seconds > limit) return TimePoint::max();
  if (seconds < -limit) return TimePoint::min();
  return TimePoint(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::seconds(seconds)) +
      std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::nanoseconds(rest * 100)));
}

std::string DateTime::ToIso8601() const {
  // The ticks are split into whole days, which give the date, and a remainder from which hours,
  // minutes and seconds are peeled off in turn.
  const std::int64_t dayNumber = ticks_ / kTicksPerDay;
  std::int64_t inDay = ticks_ % kTicksPerDay;
  const year_month_day date{sys_days{days{dayNumber - kDaysToUnixEpoch}}};
  const auto hour = inDay / (3600 * kTicksPerSecond);
  inDay %= 3600 * kTicksPerSecond;
  const auto minute = inDay / (60 * kTicksPerSecond);
  inDay %= 60 * kTicksPerSecond;
  const auto second = inDay / kTicksPerSecond;
  const auto fraction = inDay % kTicksPerSecond;
  // The sign is printed apart, because dividing -90 directly would give two negative parts; this
  // way it prints as -01:30.
  const int offset = offsetMinutes_ < 0 ? -offsetMinutes_ : offsetMinutes_;
  char buffer[48];
  const int length = std::snprintf(
      buffer, sizeof buffer, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%07lld%c%02d:%02d", static_cast<int>(date.year()),
      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), static_cast<long long>(hour),
      static_cast<long long>(minute), static_cast<long long>(second), static_cast<long long>(fraction),
      offsetMinutes_ < 0 ? '-' : '+', offset / 60, offset % 60);
  return std::string(buffer, static_cast<std::size_t>(std::max(0, length)));
}

// Accepts a date and time to the second, an optional fraction, then "Z", a signed hh:mm or
// nothing. Text that breaks the pattern or has something left over gives nullopt.
std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
  std::size_t at = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!ReadDigits(text, at, 4, year) || !Expect(text, at, '-') || !ReadDigits(text, at, 2, month) ||
      !Expect(text, at, '-') || !ReadDigits(text, at, 2, day) || !Expect(text, at, 'T') ||
      !ReadDigits(text, at, 2, hour) || !Expect(text, at, ':') || !ReadDigits(text, at, 2, minute) ||
      !Expect(text, at, ':') || !ReadDigits(text, at, 2, second)) {
    return std::nullopt;
  }
  const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                            std::chrono::day{static_cast<unsigned>(day)}};
  // The digits may still name no real day, such as February 30; a second of 60 is refused too.
  if (year < 1 || !date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;

  std::int64_t fraction = 0;
  if (at < text.size() && text[at] == '.') {
    ++at;
    std::size_t digits = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      // Digits past the seventh are read but dropped, not rounded: .123456789 keeps 1234567.
      if (digits < 7) fraction = fraction * 10 + (text[at] - '0');
      ++digits;
      ++at;
    }
    if (digits == 0) return std::nullopt;
    // Pads short fractions to seven digits, so .5 becomes 5,000,000 ticks.
    for (std::size_t i = digits; i < 7; ++i) fraction *= 10;
  }

  // 0001-01-01 lies 719,162 days before 1970, so it becomes day 0.
  const std::int64_t dayNumber = sys_days{date}.time_since_epoch().count() + kDaysToUnixEpoch;
  const std::int64_t ticks =
      dayNumber * kTicksPerDay + ((hour * 60 + minute) * 60 + second) * kTicksPerSecond + fraction;

  std::optional<int> offset;
  if (at < text.size() && text[at] == 'Z') {
    ++at;
    offset = 0;
  } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    const bool negative = text[at] == '-';
    ++at;
    int offsetHours = 0, offsetMinutes = 0;
    if (!ReadDigits(text, at, 2, offsetHours) || !Expect(text, at, ':') || !ReadDigits(text, at, 2, offsetMinutes) ||
        offsetMinutes > 59) {
      return std::nullopt;
    }
    // The sign covers hours and minutes together, so -01:30 is -90. Hours are not limited here;
    // FromTicks turns down totals beyond 14 hours.
    offset = (negative ? -1 : 1) * (offsetHours * 60 + offsetMinutes);
  }
  if (at != text.size()) return std::nullopt;
  if (!offset) {
    // No zone given: the wall clock of this device, with the offset in force at about that time.
    const DateTime asUtc(ticks, 0);
    offset = static_cast<int>(
        std::chrono::duration_cast<std::chrono::minutes>(engine::Clock::LocalUtcOffset(asUtc.ToTimePoint())).count());
  }
  return FromTicks(ticks, std::chrono::minutes(*offset));
}
