#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Deployment values and secrets (passwords, keys, ids): resources/config/settings.json, each
/// overridable by the environment variable SLUGGER_<KEY> (the key upper-cased, anything but
/// letters and digits as "_"). Values are never logged.
class Settings {
 public:
  /// The value of `key`, or none when neither the environment nor the file has it.
  static std::optional<std::string> Get(std::string_view key);
  /// The environment variable that overrides `key` ("EncryptionPW" -> "SLUGGER_ENCRYPTIONPW").
  static std::string EnvName(std::string_view key);
  /// Forgets the file read so far; the next Get reads it again.
  static void Reload();
};

}  // namespace engine
