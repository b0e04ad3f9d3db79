#pragma once

#include <atomic>
#include <string_view>

/// The level of a Development line. Values match the engine's original log types.
enum class LogLevel { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

/// A log with one global off switch, in front of engine::Log.
class Development {
 public:
  /// On until someone turns it off; atomic because lines may come from worker threads.
  static inline std::atomic<bool> isActiveLog{true};

  /// Turns every later Development::Log line on or off.
  static void SetActiveLog(bool isActive);
  /// Writes `s` when the switch is on: Error, Exception and unknown levels as error lines,
  /// Warning as a warning, Log as information; Assert writes nothing.
  static void Log(std::string_view s, LogLevel type);
};

/// A debug-only log: this build drops every message it is handed.
class DebugLog {
 public:
  /// Accepts any value and writes nothing.
  template <typename T>
  static void Log(const T& /*message*/) {}
  /// Accepts any value and writes nothing.
  template <typename T>
  static void LogWarning(const T& /*message*/) {}
  /// Accepts any value and writes nothing.
  template <typename T>
  static void LogError(const T& /*message*/) {}
};
