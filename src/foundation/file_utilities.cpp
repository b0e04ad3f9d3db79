/*
 * Reads, writes, lists and deletes files for the game, and encodes its data texts. The calls with
 * an isAbsolutePath flag start in Resolve, which gives a checked path or logs why there is none,
 * and then go on to the engine's file helpers or std::filesystem. Both savers end in
 * WriteAtomically, though SaveFileOtherThread makes its own path check first. EncodeData and
 * DecodeData touch no files: they join the key setting to Encryption, and the shared switch
 * IS_ENCYPT_GAME turns both into plain copies.
 */
#include "foundation/file_utilities.h"

#include "engine/application.h"
#include "engine/bounded_read.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "engine/storage.h"
#include "foundation/encryption.h"

#include <algorithm>
#include <system_error>

namespace Quorvel::Utils {
namespace {

namespace fs = std::filesystem;

}  // namespace

std::optional<std::string> FileUtilities::ENCYPT_GAME_KEY() {
  std::optional<std::string> key = engine::Settings::Get("ENCYPT_GAME_KEY");
  if (key && !key->empty()) return key;
  engine::Log::Error("FileUtilities: the setting ENCYPT_GAME_KEY (" + engine::Settings::EnvName("ENCYPT_GAME_KEY") +
                     ") is missing");
  return std::nullopt;
}

fs::path FileUtilities::GetWritableFolder() {
  // The empty path stands for "no engine"; Resolve tests for it before it joins anything to the
  // folder.
  return engine::Engine::Exists() ? engine::Application::DataPath() : fs::path();
}

std::string FileUtilities::GetWritablePath(std::string_view relativeFilePath) {
  return GetWritableFolder().string() + "/" + std::string(relativeFilePath);
}

std::optional<fs::path> FileUtilities::Resolve(std::string_view path, bool isAbsolutePath) {
  if (path.empty()) {
    engine::Log::Error("FileUtilities: no path given");
    return std::nullopt;
  }
  const fs::path given(path);
  if (isAbsolutePath) {
    if (given.is_absolute()) return given;
    engine::Log::Error("FileUtilities: '" + std::string(path) + "' is marked absolute but is not");
    return std::nullopt;
  }
  // Relative paths may come from downloaded tables: they must stay inside the writable folder.
  bool escapes = given.has_root_path();
  // Whole path components are compared, so "a/../b" is refused even though it would end up inside,
  // while a name such as "a..b" passes.
  for (const fs::path& part : given) escapes = escapes || part == "..";
  if (escapes) {
    engine::Log::Error("FileUtilities: '" + std::string(path) + "' leaves the writable folder");
    return std::nullopt;
  }
  const fs::path folder = GetWritableFolder();
  if (folder.empty()) {
    engine::Log::Error("FileUtilities: there is no writable folder (no engine is running)");
    return std::nullopt;
  }
  return folder / given;
}

bool FileUtilities::CreateDirectory(std::string_view folder) {
  std::optional<fs::path> path = Resolve(folder, false);
  if (!path) return false;
  // Folders the game makes in its data are the player's: 0700.
  std::string why;
  if (!engine::CreatePrivateFolders(*path, why)) {
    engine::Log::Error("FileUtilities: could not create '" + path->string() + "': " + why);
    return false;
  }
  return true;
}

std::optional<FileUtilities::Bytes> FileUtilities::LoadFile(std::string_view filePath, bool isAbsolutePath) {
  std::optional<fs::path> path = Resolve(filePath, isAbsolutePath);
  if (!path) return std::nullopt;
  const engine::FileRead read = engine::ReadWholeFile(*path, kMaxLoadBytes);
  // An absent file is an ordinary answer and stays out of the log; the faults after this line are
  // logged.
  if (read.fault == engine::ReadFault::Missing) return std::nullopt;
  if (!read) {
    engine::Log::Error("FileUtilities: could not read '" + path->string() + "': " + read.error);
    return std::nullopt;
  }
  return Bytes(read.bytes.begin(), read.bytes.end());
}

std::optional<std::vector<std::string>> FileUtilities::GetFiles(std::string_view directoryPath, bool isAbsolutePath) {
  std::optional<fs::path> path = Resolve(directoryPath, isAbsolutePath);
  if (!path) return std::nullopt;
  std::error_code ec;
  // The error_code overload does not throw for a file system error. A path that names a plain file
  // gives none as well.
  if (!fs::is_directory(*path, ec)) return std::nullopt;
  std::vector<std::string> files;
  // A failed increment sets `ec` and ends the loop, so the check after it must discard the partial
  // list.
  for (fs::directory_iterator it(*path, ec), end; !ec && it != end; it.increment(ec)) {
    // A separate error code: an entry whose type cannot be read is left out, without ending the
    // whole listing as `ec` would.
    std::error_code typeError;
    if (it->is_regular_file(typeError)) files.push_back(it->path().string());
  }
  if (ec) {
    engine::Log::Error("FileUtilities: could not list '" + path->string() + "': " + ec.message());
    return std::nullopt;
  }
  // The order of a directory iterator is unspecified; sorting gives the same list for the same
  // files.
  std::sort(files.begin(), files.end());
  return files;
}

bool FileUtilities::IsFileExist(std::string_view filePath, bool isAbsolutePath) {
  std::optional<fs::path> path = Resolve(filePath, isAbsolutePath);
  if (!path) return false;
  std::error_code ec;
  // Without its parent folder the file cannot exist, so the answer is false whether or not
  // creating the folder works. The call therefore changes the disk even though it reads like a
  // plain question.
  if (path->has_parent_path() && !fs::exists(path->parent_path(), ec)) {
    std::string why;
    if (!engine::CreatePrivateFolders(path->parent_path(), why))
      engine::Log::Error("FileUtilities: could not create '" + path->parent_path().string() + "': " + why);
    return false;
  }
  // Links are followed here, and a directory of that name counts as no file.
  return fs::is_regular_file(*path, ec);
}

std::optional<std::string> FileUtilities::WriteAtomically(std::span<const std::uint8_t> bytes, const fs::path& file) {
  std::string why;
  if (file.has_parent_path() && !engine::CreatePrivateFolders(file.parent_path(), why)) {
    engine::Log::Error("FileUtilities: could not create '" + file.parent_path().string() + "': " + why);
    return std::nullopt;
  }
  // A replaced file is never seen half written: the bytes go to a temp file that is renamed over it.
  std::string reason;
  if (!engine::WriteFileAtomically(file, bytes, reason)) {
    engine::Log::Error("FileUtilities: could not write '" + file.string() + "': " + reason);
    return std::nullopt;
  }
  return file.string();
}

std::optional<std::string> FileUtilities::SaveFile(std::span<const std::uint8_t> bytes, std::string_view filePath,
                                                   bool isAbsolutePath, bool /*isSaveResource*/) {
  std::optional<fs::path> path = Resolve(filePath, isAbsolutePath);
  if (!path) return std::nullopt;
  return WriteAtomically(bytes, *path);
}

std::optional<std::string> FileUtilities::SaveFileOtherThread(std::span<const std::uint8_t> bytes,
                                                              std::string_view filePath) {
  const fs::path path(filePath);
  if (filePath.empty() || !path.is_absolute()) {
    engine::Log::Error("FileUtilities: '" + std::string(filePath) + "' is not an absolute path");
    return std::nullopt;
  }
  return WriteAtomically(bytes, path);
}

bool FileUtilities::DeleteFile(std::string_view filePath, bool isAbsolutePath) {
  std::optional<fs::path> path = Resolve(filePath, isAbsolutePath);
  if (!path) return false;
  std::error_code ec;
  // symlink_status looks at the link itself, so a link is removed rather than its target, even
  // when that target is gone. Directories stop here; fs::remove would delete an empty one.
  if (!fs::is_regular_file(fs::symlink_status(*path, ec)) && !fs::is_symlink(fs::symlink_status(*path, ec)))
    return false;
  // False without an error means that the file vanished after the check; this is not logged.
  const bool removed = fs::remove(*path, ec);
  if (ec) engine::Log::Error("FileUtilities: could not delete '" + path->string() + "': " + ec.message());
  return removed;
}

std::optional<std::string> FileUtilities::EncodeData(std::string_view rawText) {
  if (!IS_ENCYPT_GAME) return std::string(rawText);
  std::optional<std::string> key = ENCYPT_GAME_KEY();
  // The caller has to handle none as a failed save; writing `rawText` instead would store it
  // unencoded.
  if (!key) return std::nullopt;
  return Encryption::Encrypt(rawText, *key);
}

std::string FileUtilities::DecodeData(std::string_view encodeText) {
  if (!IS_ENCYPT_GAME) return std::string(encodeText);
  std::optional<std::string> key = ENCYPT_GAME_KEY();
  if (!key) return std::string(encodeText);
  bool failed = false;
  // The callback can run twice, and the last call decides. "abcd" is valid Base64, so it first
  // reports true; its 3 decoded bytes are no whole block, so false follows and "abcd" comes back
  // unchanged.
  std::string plain = Encryption::Decrypt(encodeText, *key, [&failed](bool ok) { failed = !ok; });
  // The flag decides, not the length of `plain`, because an encoded empty text properly decrypts
  // to an empty one.
  return failed ? std::string(encodeText) : plain;
}

}  // namespace Quorvel::Utils
