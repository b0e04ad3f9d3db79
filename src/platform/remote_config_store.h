#pragma once

#include "platform/online_services.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform::services {

using RemoteValues = std::map<std::string, ConfigScalar>;

// What a fetched document may hold; beyond these it is refused as a whole.
inline constexpr std::size_t kMostRemoteBytes = 1u << 20;
inline constexpr std::size_t kMostRemoteKeys = 3000;
inline constexpr std::size_t kLongestRemoteKey = 256;

/// A fetched remote-configuration document: a JSON object of keys to texts, numbers (whole ones
/// within 64 bits become integers) or bools. The values, or why the document is refused (not
/// JSON, not an object, a nested or null value, too big); never logs, never throws.
std::variant<RemoteValues, std::string> ParseRemoteValues(std::string_view text);

/// The last fetched values and when they were fetched, kept in one file (<data dir>/
/// remote_config.json, 0600, replaced atomically) so that a later run honours the cache
/// expiration: { "fetchTime": <milliseconds since 1970>, "values": { ... } }.
class RemoteConfigStore {
 public:
  struct Kept {
    RemoteValues values;
    TimePoint fetchTime{};
  };

  explicit RemoteConfigStore(std::filesystem::path file) : file_(std::move(file)) {}
  const std::filesystem::path& File() const { return file_; }

  /// The kept values; none when there is no file, and none with `error` set when it is bad.
  std::optional<Kept> Load(std::string& error) const;
  /// False with `reason` when the file cannot be written; the old one then stays whole.
  bool Save(const Kept& kept, std::string& reason) const;

  static std::string Serialize(const Kept& kept);
  static std::variant<Kept, std::string> Parse(std::string_view text);

 private:
  std::filesystem::path file_;
};

}  // namespace platform::services
