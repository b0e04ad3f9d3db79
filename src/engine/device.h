#pragma once

#include <optional>
#include <string>

namespace engine {

/// Facts about the device the game is installed on.
class Device {
 public:
  /// A random per-install id (lower-case UUID form), made once and kept in <data dir>/device_id.
  /// None, with the reason in `error` when given, when it can be neither read nor made.
  static std::optional<std::string> UniqueIdentifier(std::string* error = nullptr);
};

}  // namespace engine
