/*
 * Puts files on disk so that a crash or a competing writer does not leave a partial one under the
 * final name. Both ways of publishing a file first write and flush a temp file in the same folder;
 * they differ in the last step, where a rename replaces what is there and a hard link refuses to.
 * Bad files are moved to a stamped name by link and then unlink, and folders and files can be
 * restricted to their owner. Failures come back as a false or empty result with the system's error
 * in `reason`.
 */
#include "engine/storage.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// Call it straight after the failing call, since a later one may change errno.
std::string ErrnoText() { return std::strerror(errno); }

}  // namespace

std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[32];
  const std::size_t length = std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
  return std::string(buffer, length);
}

bool SyncFolder(const std::filesystem::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool flushed = fsync(fd) == 0;
  close(fd);
  return flushed;
}

// The process id separates processes and the atomic counter separates threads: the first call in
// process 412 for "save.json" gives "save.json.tmp-412-1". Staying in the same folder keeps the
// later rename or link within one filesystem, which both need.
std::filesystem::path TempPathFor(const std::filesystem::path& file) {
  static std::atomic<std::uint64_t> counter{0};
  std::filesystem::path temp = file;
  temp += ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
  return temp;
}

bool WriteNewFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, unsigned mode,
                  std::string& reason) {
  // O_EXCL makes an existing name an error, so the unlink at the end can only hit a file this call
  // created.
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
  if (fd < 0) {
    reason = "could not create '" + file.string() + "': " + ErrnoText();
    return false;
  }
  std::size_t done = 0;
  bool ok = true;
  // The umask may take more than group and other bits; the file gets exactly what was asked.
  if (fchmod(fd, static_cast<mode_t>(mode)) != 0) {
    reason = "could not set the mode of '" + file.string() + "': " + ErrnoText();
    ok = false;
  }
  while (ok && done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    // A signal before any byte was written is retried at the same offset. A short write is no
    // error either: `done` advances and the loop sends the rest.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      reason = "could not write '" + file.string() + "': " + ErrnoText();
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (ok && fsync(fd) != 0) {
    reason = "could not flush '" + file.string() + "': " + ErrnoText();
    ok = false;
  }
  // The descriptor is closed on the failure paths too, but a close error is reported only when
  // nothing failed earlier, so `reason` keeps the first cause.
  if (close(fd) != 0 && ok) {
    reason = "could not close '" + file.string() + "': " + ErrnoText();
    ok = false;
  }
  if (!ok) unlink(file.c_str());
  return ok;
}

bool WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, std::string& reason,
                         unsigned mode) {
  const std::filesystem::path temp = TempPathFor(file);
  if (!WriteNewFile(temp, bytes, mode, reason)) return false;
  // WriteNewFile has already flushed the bytes, so the final name never points at data that is
  // still only in memory.
  if (rename(temp.c_str(), file.c_str()) != 0) {
    reason = "could not replace '" + file.string() + "': " + ErrnoText();
    unlink(temp.c_str());
    return false;
  }
  // A bare name such as "save.json" has no parent path, so the current folder is flushed.
  SyncFolder(file.has_parent_path() ? file.parent_path() : std::filesystem::path("."));
  return true;
}

bool CreatePrivateFolders(const std::filesystem::path& folder, std::string& reason) {
  std::filesystem::path prefix;
  for (const std::filesystem::path& part : folder) {
    prefix /= part;
    // These parts name nothing that could be created (a trailing slash gives an empty one), but
    // they stay in `prefix` so that the following parts resolve correctly.
    if (part.empty() || part == "." || part == ".." || part == prefix.root_path()) continue;
    if (mkdir(prefix.c_str(), 0700) == 0) {
      // Made by us, so ours to set exactly, whatever the umask took.
      if (chmod(prefix.c_str(), 0700) != 0) {
        reason = "'" + prefix.string() + "': " + ErrnoText();
        return false;
      }
      continue;
    }
    if (errno != EEXIST) {
      reason = "'" + prefix.string() + "': " + ErrnoText();
      return false;
    }
    struct stat info {};
    // EEXIST is also the answer for a plain file, so the type is checked. stat follows links, so a
    // link to a folder is accepted.
    if (stat(prefix.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      reason = "'" + prefix.string() + "' is not a folder";
      return false;
    }
  }
  return true;
}

namespace {

bool NarrowToOwner(const std::filesystem::path& path, bool folder, std::string& reason) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return true;
    reason = "could not look at '" + path.string() + "': " + ErrnoText();
    return false;
  }
  // A link, a device or something else is not ours to change; nor is a folder where a file belongs.
  if (folder ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode)) return true;
  // 077 covers the group and other bits. A mode of 0640 leaves 040 here and becomes 0600 below;
  // 0700 leaves 0 and is not touched.
  if ((info.st_mode & 077) == 0) return true;
  // chmod would follow a link, but only the player could swap one in between the two calls.
  if (chmod(path.c_str(), info.st_mode & 0700) != 0) {
    reason = "could not make '" + path.string() + "' private: " + ErrnoText();
    return false;
  }
  return true;
}

}  // namespace

bool NarrowFileToOwner(const std::filesystem::path& file, std::string& reason) {
  return NarrowToOwner(file, false, reason);
}

bool NarrowFolderToOwner(const std::filesystem::path& folder, std::string& reason) {
  return NarrowToOwner(folder, true, reason);
}

// The stamp is taken once, so all tries share it and differ only in the suffix, which starts at
// "-2". The stamp counts whole seconds, so two files kept within the same second need that suffix.
std::optional<std::string> PlaceAside(std::string_view name,
                                      const std::function<PlaceResult(const std::string&)>& place,
                                      std::string& reason) {
  const std::string base = std::string(name) + ".corrupt-" + UtcStamp();
  for (int n = 1; n <= 1000; ++n) {
    const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
    switch (place(target)) {
      case PlaceResult::Done:
        return target;
      case PlaceResult::Taken:
        // Continues the for loop, not the switch, and so moves on to the next number.
        continue;
      case PlaceResult::Failed:
        return std::nullopt;
    }
  }
  reason = "every name for the copy is taken";
  return std::nullopt;
}

std::optional<std::filesystem::path> KeepFileAside(const std::filesystem::path& file, std::string& reason) {
  reason.clear();
  bool missing = false;
  const std::optional<std::string> kept = PlaceAside(
      file.string(),
      [&](const std::string& target) {
        // link fails with EEXIST where rename would overwrite. The original name stays until the
        // unlink below, so the data has a name at every moment.
        if (link(file.c_str(), target.c_str()) == 0) return PlaceResult::Done;
        if (errno == EEXIST) return PlaceResult::Taken;
        // A missing file leaves `reason` empty, as cleared at the start, which lets the caller
        // tell absence from failure.
        missing = errno == ENOENT;
        if (!missing) reason = "could not keep '" + file.string() + "' as '" + target + "': " + ErrnoText();
        return PlaceResult::Failed;
      },
      reason);
  if (!kept) return std::nullopt;
  if (unlink(file.c_str()) != 0) {
    reason = "kept a copy as '" + *kept + "' but could not remove '" + file.string() + "': " + ErrnoText();
    return std::nullopt;
  }
  return std::filesystem::path(*kept);
}

bool PublishFileIfAbsent(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, unsigned mode,
                         std::string& reason) {
  const std::filesystem::path temp = TempPathFor(file);
  if (!WriteNewFile(temp, bytes, mode, reason)) return false;
  // Losing the race to another writer counts as success: the existing file stays as it is and
  // `bytes` are dropped with the temp file.
  const bool linked = link(temp.c_str(), file.c_str()) == 0 || errno == EEXIST;
  if (!linked) reason = "could not place '" + file.string() + "': " + ErrnoText();
  unlink(temp.c_str());
  return linked;
}

std::string QuotedForLog(std::string_view text, std::size_t limit) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "'";
  // `limit` counts input bytes, not output: a control byte grows to four characters, as a newline
  // becomes \x0a. Bytes from 0x80 up pass unchanged, so UTF-8 text stays readable unless the limit
  // cuts a character.
  for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > limit) out += "...";
  return out + "'";
}

}  // namespace engine
