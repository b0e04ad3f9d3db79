#include "engine/device.h"

#include "engine/application.h"
#include "engine/bounded_read.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/storage.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sys/random.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kIdLength = 36;

bool IsWellFormed(const std::string& id) {
  if (id.size() != kIdLength) return false;
  for (std::size_t i = 0; i < id.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = id[i];
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string ErrnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// The id is not game randomness: it must differ between installs even for the same seed, so it
// comes from the kernel's cryptographic source rather than engine::Random.
bool RandomBytes(std::uint8_t* out, std::size_t size, std::string& error) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = getrandom(out + got, size - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = ErrnoText("no random source");
      return false;
    }
    got += static_cast<std::size_t>(n);
  }
  return true;
}

std::string NewId(const std::uint8_t (&bytes)[16]) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
    id += kHex[bytes[i] >> 4];
    id += kHex[bytes[i] & 0xf];
  }
  return id;
}

std::optional<std::string> ReadId(const fs::path& file, bool& present) {
  // An id is 36 characters; anything near the limit is no id, and is kept aside as unreadable.
  FileRead read = ReadWholeFile(file, kSmallFileLimit);
  present = read.fault != ReadFault::Missing;
  if (!read) return std::nullopt;
  std::string text = std::move(read.bytes);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  if (!IsWellFormed(text)) return std::nullopt;
  return text;
}

// Keeps an unreadable id file instead of overwriting it.
void MoveAside(const fs::path& file) {
  std::string reason;
  const std::optional<fs::path> kept = KeepFileAside(file, reason);
  if (!kept) {
    Log::Warning("Device: could not keep the unreadable id file '" + file.string() + "': " + reason);
    return;
  }
  Log::Warning("Device: the id file '" + file.string() + "' was unreadable; kept it as '" + kept->string() +
               "' and made a new id");
}

// Links the id into place only when there is none, so a crash leaves either no id or a whole
// one, and two processes racing agree on the first one linked.
bool Publish(const fs::path& file, const std::string& id, std::string& error) {
  const std::string text = id + "\n";
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  if (!PublishFileIfAbsent(file, std::span(bytes, text.size()), 0600, error)) return false;
  SyncFolder(file.parent_path());
  return true;
}

}  // namespace

std::optional<std::string> Device::UniqueIdentifier(std::string* error) {
  std::string reason;
  auto fail = [&]() -> std::optional<std::string> {
    if (error != nullptr) *error = reason;
    return std::nullopt;
  };
  if (!Engine::Exists()) {
    reason = "no engine is running";
    return fail();
  }
  const fs::path folder = Application::DataPath();
  if (folder.empty()) {
    reason = "no data folder";
    return fail();
  }
  const fs::path file = folder / "device_id";
  if (std::string why; !NarrowFileToOwner(file, why)) Log::Warning("Device: " + why);
  bool present = false;
  if (std::optional<std::string> id = ReadId(file, present)) return id;
  if (present) MoveAside(file);

  std::string why;
  if (!CreatePrivateFolders(folder, why)) {
    reason = "could not create the data folder: " + why;
    return fail();
  }
  std::uint8_t bytes[16];
  if (!RandomBytes(bytes, sizeof bytes, reason)) return fail();
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4: random
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
  if (!Publish(file, NewId(bytes), reason)) return fail();
  // Read back what is in place: another process may have linked its id first.
  if (std::optional<std::string> id = ReadId(file, present)) return id;
  reason = "the id file could not be read back";
  return fail();
}

}  // namespace engine
