#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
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

/// Replaces `file` with `bytes` (the new file has `mode`, private by default) so that a crash leaves the old file or
/// the new one, whole: a temp file beside it (TempPathFor, WriteNewFile), a rename over `file`, then a flush of the
/// folder, which must exist. False with `reason` on failure; the temp file is removed.
bool WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, std::string& reason,
                         unsigned mode = 0600);

/// Creates `folder` and each missing parent as 0700, whatever the umask; folders already there are
/// left as they are. False with `reason` (the path and why) when one cannot be made or is not a folder.
bool CreatePrivateFolders(const std::filesystem::path& folder, std::string& reason);

/// Takes the group and other bits off `file` when it is a regular file (never through a link).
/// True when it is private now or there is no such file; false with `reason` otherwise.
bool NarrowFileToOwner(const std::filesystem::path& file, std::string& reason);

/// NarrowFileToOwner for a folder: only a real folder, never through a link.
bool NarrowFolderToOwner(const std::filesystem::path& folder, std::string& reason);

/// What one try to put a file (or an entry) under a new name did.
enum class PlaceResult {
  Done,    // it is there now
  Taken,   // the name is in use: try the next
  Failed,  // give up; the try said why
};

/// Keeps a bad `name` aside under the first free "<name>.corrupt-<stamp>", "...-2", "...-3" (up
/// to 1000 names): `place` tries one name. Answers the name it was kept under, or none when a try
/// failed or every name was taken (then `reason` says so, unless a try gave its own).
std::optional<std::string> PlaceAside(std::string_view name,
                                      const std::function<PlaceResult(const std::string&)>& place, std::string& reason);

/// Keeps a bad `file` for a person to look at: links it to a free PlaceAside name (a link never
/// replaces a kept file, however close two bad reads come) and removes the original. Answers
/// the kept path; none with `reason` on failure, and none with an empty `reason` when `file`
/// was not there.
std::optional<std::filesystem::path> KeepFileAside(const std::filesystem::path& file, std::string& reason);

/// Writes `bytes` to `file` only when no `file` exists: a flushed temp file beside it, linked
/// into place (so two writers racing agree on the first one linked and a crash leaves none or a
/// whole one), then the temp file is removed. True when `file` exists afterwards, ours or an
/// earlier one; false with `reason`. The folder must exist; the caller flushes it.
bool PublishFileIfAbsent(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, unsigned mode,
                         std::string& reason);

/// `text` in single quotes for a log line: control characters as \xNN and at most `limit`
/// bytes (then "..."), because keys and names may come from outside.
std::string QuotedForLog(std::string_view text, std::size_t limit = 80);

}  // namespace engine
