#include "engine/bounded_read.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

FileRead Fault(ReadFault fault, std::string error) {
  FileRead read;
  read.fault = fault;
  read.error = std::move(error);
  return read;
}

std::string Quoted(const std::filesystem::path& file) { return "'" + file.string() + "'"; }

// Closes the descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads at most `most` bytes; `whole` asks for the end of the file, so one byte past `most` is
// tried to tell a file of exactly `most` bytes from a longer one.
FileRead Read(const std::filesystem::path& file, std::uint64_t most, bool whole, ReadOptions options) {
  // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one for ever.
  int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
  if (options.noFollow) flags |= O_NOFOLLOW;
  const Descriptor fd(open(file.c_str(), flags));
  if (fd.get() < 0) {
    const int error = errno;
    if (error == ENOENT) return Fault(ReadFault::Missing, Quoted(file) + " does not exist");
    if (error == ELOOP && options.noFollow) return Fault(ReadFault::NotRegular, Quoted(file) + " is a link");
    return Fault(ReadFault::Failed, "cannot open " + Quoted(file) + ": " + std::strerror(error));
  }
  struct stat info {};
  if (fstat(fd.get(), &info) != 0) {
    return Fault(ReadFault::Failed, "cannot examine " + Quoted(file) + ": " + std::strerror(errno));
  }
  if (!S_ISREG(info.st_mode)) return Fault(ReadFault::NotRegular, Quoted(file) + " is not a regular file");
  if (whole && static_cast<std::uint64_t>(info.st_size) > most) {
    return Fault(ReadFault::TooLarge, Quoted(file) + " is larger than " + ByteCountText(most));
  }
  const std::uint64_t wanted = whole ? most + 1 : most;
  FileRead read;
  // The size told is only a hint: the file may change while it is read.
  read.bytes.resize(
      static_cast<std::size_t>(std::min<std::uint64_t>(wanted, static_cast<std::uint64_t>(info.st_size) + 1)));
  std::size_t got = 0;
  while (got < wanted) {
    if (got == read.bytes.size()) {
      read.bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(wanted, read.bytes.size() * 2 + 4096)));
    }
    const ssize_t n = ::read(fd.get(), read.bytes.data() + got, read.bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fault(ReadFault::Failed, "cannot read " + Quoted(file) + ": " + std::strerror(errno));
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (whole && got > most) {
    return Fault(ReadFault::TooLarge, Quoted(file) + " is larger than " + ByteCountText(most));
  }
  read.bytes.resize(got);
  return read;
}

}  // namespace

FileRead ReadWholeFile(const std::filesystem::path& file, std::uint64_t limit, ReadOptions options) {
  return Read(file, limit, true, options);
}

FileRead ReadFileHead(const std::filesystem::path& file, std::size_t count, ReadOptions options) {
  return Read(file, count, false, options);
}

std::string ByteCountText(std::uint64_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

}  // namespace engine
