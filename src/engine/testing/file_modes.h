#pragma once

#include <filesystem>
#include <sys/stat.h>
#include <sys/types.h>

namespace engine::testing {

/// Sets the process's umask while alive and restores the one before.
class UmaskOverride {
 public:
  explicit UmaskOverride(mode_t mask) : old_(umask(mask)) {}
  ~UmaskOverride() { umask(old_); }
  UmaskOverride(const UmaskOverride&) = delete;
  UmaskOverride& operator=(const UmaskOverride&) = delete;

 private:
  mode_t old_;
};

/// The permission bits of `path` itself (a link is not followed); -1 when there is nothing there.
inline int ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return -1;
  return static_cast<int>(info.st_mode & 07777);
}

}  // namespace engine::testing
