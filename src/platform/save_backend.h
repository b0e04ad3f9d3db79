#pragma once

// The save store's inside: what its parts share. Only platform/save_*.cpp include this.

#include "engine/storage.h"
#include "platform/save_store.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::save_detail {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kMaxEntryBytes = std::size_t{256} << 20;

inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string AsText(std::span<const std::uint8_t> bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

/// SHA-256 of the parts, one after the other.
std::array<std::uint8_t, 32> Sha256(std::initializer_list<std::span<const std::uint8_t>> parts);

// ---- Storage backends -------------------------------------------------------------------------

struct Raw {
  SaveStatus status = SaveStatus::Missing;
  std::string bytes;
  std::string reason;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool Exists(std::string_view name) = 0;
  /// The entry as kept.
  virtual Raw ReadStored(std::string_view name) = 0;
  /// The entry's sealed bytes.
  virtual Raw ReadBlob(std::string_view name) = 0;
  virtual bool WriteBlob(std::string_view name, std::span<const std::uint8_t> blob, std::string& reason) = 0;
  virtual engine::PlaceResult Rename(std::string_view from, std::string_view to, std::string& reason) = 0;
  virtual Raw ReadSalt() = 0;
  /// Stores `record` unless a salt is already there (then the caller reads that one back).
  virtual bool WriteSaltIfAbsent(std::string_view record, std::string& reason) = 0;
  /// Keeps an unusable salt record under another name, so a new one can be made.
  virtual bool MoveSaltAside(std::string& reason) = 0;
  /// Where the store lives, to tell stores apart in the key cache.
  virtual std::string Identity() const = 0;
};

/// Entries as Prefs keys (Base64 text), one committed transaction per write.
std::unique_ptr<Backend> MakePrefsBackend();
/// Entries as files in the data folder's "saves" folder, written atomically.
std::unique_ptr<Backend> MakeFileBackend();
/// The file holding the entry `name` in file mode.
std::filesystem::path EntryFilePath(std::string_view name);

}  // namespace platform::save_detail
