#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// Small helpers shared by everything that keeps the player's data on disk.
namespace engine {

/// Now in UTC as "YYYYMMDDTHHMMSSZ": the stamp of a file kept aside (name.corrupt-<stamp>).
std::string UtcStamp();

/// Flushes a folder's entries (after a rename into it), so the new name survives a power cut.
/// False when the folder cannot be opened or flushed.
bool SyncFolder(const std::filesystem::path& folder);

/// `text` in single quotes for a log line: control characters as \xNN and at most `limit`
/// bytes (then "..."), because keys and names may come from outside.
std::string QuotedForLog(std::string_view text, std::size_t limit = 80);

}  // namespace engine
