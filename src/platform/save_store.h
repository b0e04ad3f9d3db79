#pragma once

#include "platform/save_config.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// What a load found.
enum class SaveStatus {
  Ok,           // the value is in `value`
  Missing,      // no entry of that name
  Unreadable,   // an entry is there but cannot be read: wrong password, damaged, tampered, other kind
  Unavailable,  // the store itself cannot answer (no password, no engine, a file system error)
};

/// The answer of a load; `reason` says why when the status is not Ok (it never holds secrets).
template <typename T>
struct SaveRead {
  SaveStatus status = SaveStatus::Missing;
  T value{};
  std::string reason;
  bool Ok() const { return status == SaveStatus::Ok; }
};

/// Named save entries holding a text or a texture (PNG bytes). Each entry is written whole and
/// atomically: a reader finds the old value or the new one, never a torn one. With encryption on,
/// entries are sealed with AES-256-GCM under a key derived once per store (PBKDF2-HMAC-SHA256 over
/// a random salt kept with the store), a fresh nonce per write and the entry name bound in, so
/// damage, tampering and swapped entries read as Unreadable. Names are any non-empty text of up to
/// 4096 bytes and never become paths. Failures are logged and answer false or none. Main thread
/// only (PrepareKey hands the one slow step, the key's derivation, to a worker of its own).
class SaveStore {
 public:
  /// True when an entry `name` is stored, readable or not.
  static bool Exists(std::string_view name, const SaveConfig& config);
  /// Stores `text` under `name`, replacing the entry; false, with the old entry kept, on failure.
  static bool SaveText(std::string_view name, std::string_view text, const SaveConfig& config);
  /// Stores PNG bytes under `name`, as SaveText; bytes that are not a PNG are refused.
  static bool SaveTexture(std::string_view name, std::span<const std::uint8_t> png, const SaveConfig& config);
  /// The text stored under `name`.
  static SaveRead<std::string> LoadText(std::string_view name, const SaveConfig& config);
  /// The PNG bytes stored under `name`.
  static SaveRead<std::vector<std::uint8_t>> LoadTexture(std::string_view name, const SaveConfig& config);

  /// Renames the entry `name` to "<name>.corrupt-<UTC time>" (a counter added when taken), its
  /// stored bytes unchanged, and answers the new name; none, with the entry left, on failure.
  static std::optional<std::string> MoveAside(std::string_view name, const SaveConfig& config);
  /// The bytes stored for `name` exactly as kept (Prefs: Base64 text; files: the file's bytes).
  static std::optional<std::string> StoredBytes(std::string_view name, const SaveConfig& config);

  /// The Prefs key holding the entry `name`.
  static std::string PrefsKey(std::string_view name);
  /// The file holding the entry `name` in file mode; empty for a refused name or without an engine.
  static std::filesystem::path FilePath(std::string_view name);
  /// How many keys were derived from a password in this process (once per store and password).
  static std::uint64_t KeyDerivations();
  /// How many entries were written in this process.
  static std::uint64_t Writes();
  /// Starts deriving the store's key on a worker thread, so that the first load or save finds it
  /// made and waits only for what is left of it. Reads the salt now (making it when the store has
  /// none yet). False when nothing was started: no encryption, no password, no store, a key already
  /// known, or a salt that cannot be read (the first load reports that). With `yieldToFrames` the
  /// worker runs at a lower priority, so the first frames do not wait for it.
  static bool PrepareKey(const SaveConfig& config, bool yieldToFrames = false);
};

}  // namespace platform
