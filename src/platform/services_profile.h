#pragma once

#include "platform/online_services.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::services {

/// How a fetch of remote values ends before any request is made.
enum class FetchOutcome {
  Ok,           // the request is made to the remote-configuration URL
  Faulted,      // the transfer fails (the task faults)
  ServerError,  // the server answers with an error (the task completes, the status says so)
};

/// How the simulated services SDK behaves. JSON form (every key optional):
///   { "dependencyStatus": "Available", "latency": 0.2,
///     "fetch": { "outcome": "ok", "fetchesPerHour": 5 },
///     "messages": [ { "from": "/topics/TestTopic",
///                     "notification": { "title": "Hi", "body": "A new bat" },
///                     "link": "https://example.com/bats",
///                     "data": [ { "key": "bat", "value": "b3" } ] } ] }
/// "dependencyStatus" is a DependencyStatus name; "latency" is the real seconds (0 to 60) each
/// completion waits; "outcome" is "ok", "faulted" or "serverError"; "fetchesPerHour" (0 to 1000,
/// 0 for no limit) is how many fetch requests an hour go through before the rest are throttled;
/// "messages" (at most 20) are delivered after the first topic subscription.
struct ServicesProfile {
  DependencyStatus dependencyStatus = DependencyStatus::Available;
  double latency = 0.0;
  FetchOutcome fetchOutcome = FetchOutcome::Ok;
  int fetchesPerHour = 0;
  std::vector<Message> messages;

  /// Parses a profile without logging: the profile, or the error naming `origin` and the key at
  /// fault. Any text is safe to give (a fuzz target feeds it anything).
  static std::variant<ServicesProfile, std::string> Parse(std::string_view text, std::string_view origin);
  /// Reads a profile file; none, with the error in `error`, when it is unreadable or invalid.
  static std::optional<ServicesProfile> LoadFile(const std::filesystem::path& file, std::string& error);
  /// The shipped profile, resources "sim/services"; the built-in one, with an error logged, when
  /// it is missing or bad.
  static ServicesProfile LoadDefault();
};

/// The DependencyStatus called `name` ("Available", ...), none for another text.
std::optional<DependencyStatus> DependencyStatusNamed(std::string_view name);

}  // namespace platform::services
