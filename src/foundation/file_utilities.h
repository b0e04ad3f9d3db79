#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvel::Utils {

/// Files relative to the application's writable data folder, and the encoding of game data
/// texts. Path rule: an empty path fails at once; a path not marked absolute is taken inside the
/// writable folder and refused (logged) when it would leave it ("..", a root); a path marked
/// absolute must be one. File system failures are logged and answer none or false.
class FileUtilities {
 public:
  using Bytes = std::vector<std::uint8_t>;

  /// Game data texts are encoded (Encryption::Encrypt under ENCYPT_GAME_KEY).
  static inline bool IS_ENCYPT_GAME = true;
  /// The setting "ENCYPT_GAME_KEY" (environment: SLUGGER_ENCYPT_GAME_KEY); none, with an error
  /// that names the setting but never a value, when missing or empty.
  static std::optional<std::string> ENCYPT_GAME_KEY();

  /// The application's persistent, writable data folder.
  static std::filesystem::path GetWritableFolder();
  /// The writable folder + "/" + `relativeFilePath`.
  static std::string GetWritablePath(std::string_view relativeFilePath);
  /// Creates writable folder + "/" + `folder` (and its parents) when missing; false on failure.
  static bool CreateDirectory(std::string_view folder);

  /// LoadFile's limit: the game's own files are far smaller.
  static constexpr std::uint64_t kMaxLoadBytes = 16u << 20;
  /// The file's bytes; none when it does not exist, cannot be read, is no regular file or is
  /// larger than kMaxLoadBytes (the last three logged).
  static std::optional<Bytes> LoadFile(std::string_view filePath, bool isAbsolutePath);
  /// The full paths of the files directly inside the directory, sorted; none when it does not exist.
  static std::optional<std::vector<std::string>> GetFiles(std::string_view directoryPath, bool isAbsolutePath);
  /// Whether the file exists; creates its parent directory when missing.
  static bool IsFileExist(std::string_view filePath, bool isAbsolutePath);
  /// Writes all bytes, replacing the file atomically (temp file, flush, rename), after creating
  /// the parent directory; the full path written, or none. `isSaveResource` has no effect.
  static std::optional<std::string> SaveFile(std::span<const std::uint8_t> bytes, std::string_view filePath,
                                             bool isAbsolutePath, bool isSaveResource = false);
  /// SaveFile for an absolute path; reads nothing from the engine, so a worker thread may call it.
  static std::optional<std::string> SaveFileOtherThread(std::span<const std::uint8_t> bytes, std::string_view filePath);
  /// True when the file existed and was deleted.
  static bool DeleteFile(std::string_view filePath, bool isAbsolutePath);

  /// With IS_ENCYPT_GAME: Encrypt(rawText, ENCYPT_GAME_KEY), none when the key is missing (never
  /// the text in clear); otherwise `rawText` unchanged.
  static std::optional<std::string> EncodeData(std::string_view rawText);
  /// With IS_ENCYPT_GAME: the decrypted text, or `encodeText` unchanged when it does not decrypt
  /// (texts written before encoding was on still read); otherwise `encodeText` unchanged.
  static std::string DecodeData(std::string_view encodeText);

 private:
  static std::optional<std::filesystem::path> Resolve(std::string_view path, bool isAbsolutePath);
  static std::optional<std::string> WriteAtomically(std::span<const std::uint8_t> bytes,
                                                    const std::filesystem::path& file);
};

}  // namespace Quorvel::Utils
