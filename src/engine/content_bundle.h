#pragma once

#include "engine/draw_list.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct zip;
struct zip_source;

// Content bundles: zip files made by tools/make_bundle. A bundle holds one main text asset, the
// entry "main.json" (its descriptor), and any number of named assets (text, PNG images, sound
// descriptions) under relative entry names such as "images/banner.png".
namespace engine {

/// How large a bundle and its entries may be; a bundle past any bound is refused whole, so a zip
/// bomb never gets to inflate.
struct BundleLimits {
  std::uint64_t maxFileBytes = 256ull << 20;   // the zip file itself
  std::uint64_t maxEntryBytes = 64ull << 20;   // one entry, uncompressed
  std::uint64_t maxTotalBytes = 512ull << 20;  // all entries, uncompressed
  std::uint64_t maxMainBytes = 1ull << 20;     // the main asset
  std::size_t maxEntries = 4096;
};

/// A loaded, checked bundle. Immutable once loaded; its asset reads are safe from any thread.
class ContentBundle {
 public:
  /// The entry that holds the main text asset.
  static constexpr std::string_view kMainAssetName = "main.json";

  /// The bundle in `bytes`, after checking their CRC-32 against `crc` (0: no check). None with
  /// `error` set to why: a CRC mismatch, not a zip, truncated, an entry name that leaves the
  /// bundle, a duplicate entry, an entry past `limits`, a missing or unreadable main asset.
  static std::shared_ptr<const ContentBundle> LoadFromBytes(std::vector<std::uint8_t> bytes, std::uint32_t crc,
                                                            std::string& error, const BundleLimits& limits = {});
  /// LoadFromBytes of bytes whose CRC-32 the caller has already computed, as they arrived.
  static std::shared_ptr<const ContentBundle> LoadFromBytesWithCrc(std::vector<std::uint8_t> bytes,
                                                                   std::uint32_t bytesCrc, std::uint32_t crc,
                                                                   std::string& error, const BundleLimits& limits = {});
  /// LoadFromBytes of the regular file at `file` (at most limits.maxFileBytes).
  static std::shared_ptr<const ContentBundle> LoadFromFile(const std::filesystem::path& file, std::uint32_t crc,
                                                           std::string& error, const BundleLimits& limits = {});

  /// The CRC-32 of a whole file's bytes, as a table lists it.
  static std::uint32_t Crc32(std::span<const std::uint8_t> bytes);
  /// The CRC-32 of what came before (`previous`) followed by `bytes`: a file checked in pieces.
  static std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t previous);
  /// Why `name` cannot name an entry ("../x", "/x", "a\\b", NUL, control characters, empty or
  /// "." parts, a drive or scheme colon); empty when it can. A trailing '/' marks a folder.
  static std::string EntryNameFault(std::string_view name);

  ContentBundle(const ContentBundle&) = delete;
  ContentBundle& operator=(const ContentBundle&) = delete;
  ~ContentBundle();

  /// The main asset (the descriptor) as text; checked to be readable UTF-8 when loaded.
  const std::string& MainAssetText() const { return main_; }
  /// The CRC-32 of the whole bundle file.
  std::uint32_t Crc() const { return crc_; }
  /// The entry names of the assets (not the main asset, not folders), sorted.
  std::vector<std::string> AssetNames() const;

  /// Whether Find would find `name`.
  bool Contains(std::string_view name) const { return Find(name).has_value(); }
  /// The entry `name` names: an exact entry name, or else the file name without extension of
  /// exactly one entry ("banner" for "images/banner.png"). None when none or several match.
  std::optional<std::string> Find(std::string_view name) const;

  /// The bytes of the asset `name` (see Find). None with `error` when there is no such asset or
  /// its data is damaged.
  std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view name, std::string& error) const;
  /// LoadBytes as text; none too when it is not UTF-8.
  std::optional<std::string> LoadText(std::string_view name, std::string& error) const;
  /// LoadBytes decoded as an image through the registered ImageDecoder; none when it is not one.
  std::shared_ptr<Image> LoadImage(std::string_view name, std::string& error) const;

 private:
  ContentBundle() = default;
  std::optional<std::vector<std::uint8_t>> ReadEntry(std::uint64_t index, std::uint64_t size, std::string& error) const;

  struct Entry {
    std::uint64_t index = 0;
    std::uint64_t size = 0;
  };

  std::vector<std::uint8_t> bytes_;
  std::uint32_t crc_ = 0;
  std::string main_;
  std::map<std::string, Entry, std::less<>> entries_;
  // File name without extension -> entry name; an empty value marks a stem several entries share.
  std::map<std::string, std::string, std::less<>> stems_;
  mutable std::mutex mutex_;  // libzip's archive is not safe to read from two threads at once
  zip* archive_ = nullptr;
};

/// True when `text` is well-formed UTF-8.
bool IsUtf8(std::string_view text);

}  // namespace engine
