#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// A date and time as the device shows it: a count of 100 ns ticks since 0001-01-01T00:00:00 on
/// the wall clock of `Offset()` (local time), with that offset from UTC. Two values are equal
/// when both their ticks and their offsets are.
class DateTime {
 public:
  static constexpr bool kSerializable = true;
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerDay = kTicksPerSecond * 86'400;
  /// Ticks of 1970-01-01T00:00:00.
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
  /// Ticks of 9999-12-31T23:59:59.9999999, the last representable instant.
  static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

  /// 0001-01-01T00:00:00 with a zero offset.
  DateTime() = default;

  /// `ticks` on the wall clock of `offset`; none outside year 1 to 9999 or for an offset beyond 14 h.
  static std::optional<DateTime> FromTicks(std::int64_t ticks, std::chrono::minutes offset);
  /// The instant `at` shown with `offset`; clamped to the representable range.
  static DateTime FromTimePoint(std::chrono::system_clock::time_point at, std::chrono::minutes offset);
  /// The instant `at` in the device's local time zone.
  static DateTime Local(std::chrono::system_clock::time_point at);
  /// The device's current local date and time (engine::Clock, so tests can move it).
  static DateTime Now();

  /// Ticks on the local wall clock.
  std::int64_t Ticks() const { return ticks_; }
  /// Ticks of the same instant in UTC.
  std::int64_t UtcTicks() const { return ticks_ - static_cast<std::int64_t>(offsetMinutes_) * 60 * kTicksPerSecond; }
  std::chrono::minutes Offset() const { return std::chrono::minutes(offsetMinutes_); }
  /// The instant, to the tick; clamped to the system clock's range (about 1678 to 2262).
  std::chrono::system_clock::time_point ToTimePoint() const;

  /// ISO 8601 with seven fractional digits and the offset: "2026-12-30T15:13:09.1234567+01:00".
  std::string ToIso8601() const;
  /// Reads "YYYY-MM-DDTHH:MM:SS", optional fractional seconds (digits past the seventh are
  /// dropped) and "Z" or "+HH:MM"/"-HH:MM"; without either it is taken as local time. None when malformed.
  static std::optional<DateTime> ParseIso8601(std::string_view text);

  friend bool operator==(const DateTime&, const DateTime&) = default;

 private:
  DateTime(std::int64_t ticks, std::int32_t offsetMinutes) : ticks_(ticks), offsetMinutes_(offsetMinutes) {}

  std::int64_t ticks_ = 0;
  std::int32_t offsetMinutes_ = 0;
};
