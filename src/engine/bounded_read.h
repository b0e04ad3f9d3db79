#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// Whole-file reads of files that come from outside the program (data files, profiles, saves):
// only a regular file, never more than the caller's limit, and never a wait on a FIFO or device.
namespace engine {

// The limits the callers name. Our own data files are a few KB; these leave ample room.
inline constexpr std::uint64_t kDataFileLimit = 4u << 20;      // JSON data files and profiles
inline constexpr std::uint64_t kResourceFileLimit = 8u << 20;  // text resources
inline constexpr std::uint64_t kSmallFileLimit = 64u << 10;    // ids, notification lists

/// Why a file was not read.
enum class ReadFault {
  None,
  Missing,     // no such file
  NotRegular,  // a folder, FIFO, device or socket
  TooLarge,    // over the caller's limit
  Failed,      // it exists but cannot be opened or read
};

/// The bytes read, or the fault with a reason such as "'/dev/zero' is not a regular file".
struct FileRead {
  std::string bytes;
  ReadFault fault = ReadFault::None;
  std::string error;

  explicit operator bool() const { return fault == ReadFault::None; }
};

struct ReadOptions {
  /// Refuse a symbolic link instead of following it (the save store's own files).
  bool noFollow = false;
};

/// The whole of `file` when it is a regular file of at most `limit` bytes. A file that grows
/// past the limit while it is read is refused too, and a file whose size the system cannot tell
/// (/proc) is read up to the limit.
FileRead ReadWholeFile(const std::filesystem::path& file, std::uint64_t limit, ReadOptions options = {});
/// The first `count` bytes (fewer when the file is shorter) of a regular file, with the same
/// refusals except the size.
FileRead ReadFileHead(const std::filesystem::path& file, std::size_t count, ReadOptions options = {});

/// "4 MB", "64 KB", "100 bytes": a limit as errors name it.
std::string ByteCountText(std::uint64_t bytes);

}  // namespace engine
