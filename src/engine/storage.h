#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

// Small helpers shared by everything that keeps the player's data on disk.
namespace engine {

/// Now in UTC as "YYYYMMDDTHHMMSSZ": the stamp of a file kept aside (name.corrupt-<stamp>).
std::string UtcStamp();

/// Flushes a folder's entries (after a rename into it), so the new name survives a power cut.
/// False when the folder cannot be opened or flushed.
bool SyncFolder(const std::filesystem::path& folder);

/// A temp file's name beside `file`: "<file>.tmp-<process>-<n>", never an existing file's name
/// nor another writer's.
std::filesystem::path TempPathFor(const std::filesystem::path& file);

/// Creates `file` (never through a link, failing if it exists) with `mode`, writes `bytes` and
/// flushes them to the disk. False with `reason` (the step, the path and the system's error) on
/// failure; a half-written file is removed.
bool WriteNewFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, unsigned mode,
                  std::string& reason);

/// Replaces `file` with `bytes` so that a crash leaves the old file or the new one, whole: a temp
/// file beside it (TempPathFor, WriteNewFile), a rename over `file`, then a flush of the folder,
/// which must exist. False with `reason` on failure; the temp file is removed.
bool WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, std::string& reason,
                         unsigned mode = 0644);

/// `text` in single quotes for a log line: control characters as \xNN and at most `limit`
/// bytes (then "..."), because keys and names may come from outside.
std::string QuotedForLog(std::string_view text, std::size_t limit = 80);

}  // namespace engine
