#pragma once

#include <chrono>
#include <functional>

namespace engine::testing {

/// What a writer killed mid-write had reported.
struct KilledWriter {
  /// False when the child ended on its own (a failed write) instead of by SIGKILL.
  bool killed = false;
  /// Whether it reported any value.
  bool reported = false;
  /// The last value it reported, or the `last` given when it reported none.
  int last = 0;
};

/// Forks a child that runs `write(reportFd)`: it writes for ever and reports each write that
/// returned as an int on the pipe `reportFd`, and must never return. The parent waits up to
/// `firstReportMs` (0: not at all) for its first report, lets it run `delay` more, kills it with
/// SIGKILL and answers what it reported. The store it wrote is then checked for a value that was
/// reported (or the one being written at the kill), never a torn one.
KilledWriter KillWhileWriting(const std::function<void(int reportFd)>& write, int last, int firstReportMs,
                              std::chrono::microseconds delay);

}  // namespace engine::testing
