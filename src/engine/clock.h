#pragma once

#include <chrono>

namespace engine {

/// The device's date and time. Tests and --clock-offset-hours move it; it never moves by itself
/// when frozen. Thread-safe.
class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  /// The device's current instant (UTC based), with the offset applied.
  static TimePoint Now();
  /// The local time zone's offset from UTC at `at`.
  static std::chrono::seconds LocalUtcOffset(TimePoint at);

  static void SetOffset(std::chrono::seconds offset);
  static std::chrono::seconds Offset();
  static void Advance(std::chrono::seconds by) { SetOffset(Offset() + by); }
  /// Stops the clock at `at` (plus later offsets), for tests.
  static void Freeze(TimePoint at);
  static void Unfreeze();
  /// Back to the real clock with no offset.
  static void Reset();
};

}  // namespace engine
