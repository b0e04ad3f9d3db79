#include "engine/bounded_read.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/storage.h"
#include "platform/save_backend.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace platform::save_detail {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFolder = "saves";
constexpr const char* kSaltFile = "store.salt";
constexpr const char* kEntryExtension = ".save";
// What engine::TempPathFor puts after a file's name: the sweep knows a killed writer's leftovers by it.
constexpr const char* kTempMarker = ".tmp-";
// Hex doubles a name; longer names are hashed so the file name stays under the usual 255 bytes.
constexpr std::size_t kMaxHexName = 100;
// Leftovers of a write cut short by a crash; younger ones may belong to a write in progress.
constexpr auto kStaleTempAge = std::chrono::minutes(1);

std::string ErrnoText() { return std::strerror(errno); }

std::string Hex(std::span<const std::uint8_t> bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 0xf];
  }
  return out;
}

// Lower-case hex cannot hold "/", ".." or an empty name, and cannot collide by case; hashed names
// start with "h", outside the hex digits, so the two forms never meet.
std::string FileNameFor(std::string_view name) {
  if (name.size() <= kMaxHexName) return Hex(AsBytes(name)) + kEntryExtension;
  const auto digest = Sha256({AsBytes(name)});
  return "h" + Hex(digest) + kEntryExtension;
}

void SyncFolder(const fs::path& folder) {
  if (!engine::SyncFolder(folder)) {
    engine::Log::Warning("SaveStore: could not flush the folder '" + folder.string() + "': " + ErrnoText());
  }
}

class FileBackend : public Backend {
 public:
  explicit FileBackend(fs::path folder) : folder_(std::move(folder)) {}

  bool Exists(std::string_view name) override {
    std::error_code ec;
    return fs::exists(fs::symlink_status(Path(name), ec));
  }

  Raw ReadStored(std::string_view name) override { return ReadFile(Path(name)); }
  Raw ReadBlob(std::string_view name) override { return ReadFile(Path(name)); }

  bool WriteBlob(std::string_view name, std::span<const std::uint8_t> blob, std::string& reason) override {
    return WriteAtomic(FileNameFor(name), blob, reason);
  }

  engine::PlaceResult Rename(std::string_view from, std::string_view to, std::string& reason) override {
    const fs::path source = Path(from);
    const fs::path target = Path(to);
    // link never replaces an existing name, so a kept copy is never overwritten.
    if (link(source.c_str(), target.c_str()) != 0) {
      if (errno == EEXIST) return engine::PlaceResult::Taken;
      reason = ErrnoText();
      return engine::PlaceResult::Failed;
    }
    if (unlink(source.c_str()) != 0) {
      reason = "the copy was made but the original could not be removed: " + ErrnoText();
      SyncFolder(folder_);
      return engine::PlaceResult::Failed;
    }
    SyncFolder(folder_);
    return engine::PlaceResult::Done;
  }

  Raw ReadSalt() override { return ReadFile(folder_ / kSaltFile); }

  bool WriteSaltIfAbsent(std::string_view record, std::string& reason) override {
    if (!EnsureFolder(reason)) return false;
    const fs::path salt = folder_ / kSaltFile;
    const bool placed = engine::PublishFileIfAbsent(salt, AsBytes(record), 0600, reason);
    SyncFolder(folder_);
    return placed;
  }

  bool MoveSaltAside(std::string& reason) override {
    const fs::path salt = folder_ / kSaltFile;
    std::string why;
    if (!engine::KeepFileAside(salt, why)) {
      if (why.empty()) return true;  // there was no salt to keep
      reason = "could not keep the old salt: " + why;
      return false;
    }
    SyncFolder(folder_);
    return true;
  }

  std::string Identity() const override { return "files:" + folder_.string(); }

  fs::path Path(std::string_view name) const { return folder_ / FileNameFor(name); }

 private:
  static Raw ReadFile(const fs::path& file) {
    // Never through a link, never a wait on a FIFO, never more than the store itself writes.
    engine::FileRead read = engine::ReadWholeFile(file, kMaxEntryBytes, {.noFollow = true});
    switch (read.fault) {
      case engine::ReadFault::None: {
        // An entry or salt left wider by an older game is made private as soon as it is read.
        if (std::string why; !engine::NarrowFileToOwner(file, why)) engine::Log::Warning("SaveStore: " + why);
        return {SaveStatus::Ok, std::move(read.bytes), {}};
      }
      case engine::ReadFault::Missing:
        return {SaveStatus::Missing, {}, "there is no such entry"};
      case engine::ReadFault::TooLarge:
        return {SaveStatus::Unreadable, {}, "the entry is larger than any the store writes"};
      case engine::ReadFault::NotRegular:
      case engine::ReadFault::Failed:
        break;
    }
    return {SaveStatus::Unavailable, {}, read.error};
  }

  bool EnsureFolder(std::string& reason) {
    std::string why;
    if (!engine::CreatePrivateFolders(folder_, why)) {
      reason = "could not create the folder '" + folder_.string() + "': " + why;
      return false;
    }
    // The folder is the game's own, so one left wider by an older game is narrowed too.
    if (!engine::NarrowFolderToOwner(folder_, why)) engine::Log::Warning("SaveStore: " + why);
    SweepOnce();
    return true;
  }

  // Temp file, fsync, rename over the entry, fsync of the folder: a crash leaves the old entry or
  // the new one.
  bool WriteAtomic(const std::string& fileName, std::span<const std::uint8_t> bytes, std::string& reason) {
    if (!EnsureFolder(reason)) return false;
    return engine::WriteFileAtomically(folder_ / fileName, bytes, reason, 0600);
  }

  // Removes temp files that a killed writer left, once per folder and process.
  void SweepOnce() {
    static std::set<std::string> swept;
    if (!swept.insert(folder_.string()).second) return;
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      const bool ours = name.find(std::string(kEntryExtension) + kTempMarker) != std::string::npos ||
                        name.rfind(std::string(kSaltFile) + kTempMarker, 0) == 0;
      if (!ours || !it->is_regular_file(ec)) continue;
      const auto written = it->last_write_time(ec);
      if (!ec && now - written > kStaleTempAge) fs::remove(it->path(), ec);
    }
  }

  fs::path folder_;
};

fs::path SavesFolder() { return engine::Application::DataPath() / kFolder; }

}  // namespace

std::unique_ptr<Backend> MakeFileBackend() { return std::make_unique<FileBackend>(SavesFolder()); }

fs::path EntryFilePath(std::string_view name) { return FileBackend(SavesFolder()).Path(name); }

}  // namespace platform::save_detail
