#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// One SQLite-backed store of int, float and text values under text keys. Not thread-safe: main thread only.
/// Every Set, DeleteKey and DeleteAll is committed before it returns. Failures are logged, never thrown;
/// a Set answers whether the value was committed.
/// A file that is not a database is moved aside as "<file>.corrupt-<UTC time>" and an empty store starts.
/// The file, its -wal and -shm and the folders it makes are private to the user (0600, 0700).
class PrefsStore {
 public:
  /// Remembers the file; nothing is opened or created until the first use.
  explicit PrefsStore(std::filesystem::path file);
  /// Closes the store.
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  /// Stores `value` as an integer under `key`, replacing a value of any type.
  bool SetInt(std::string_view key, int value);
  /// The integer under `key`; `defaultValue` if missing, of another type, or unreadable.
  int GetInt(std::string_view key, int defaultValue = 0);
  /// Stores `value` (exactly) as a real under `key`, replacing a value of any type. NaN is refused and logged.
  bool SetFloat(std::string_view key, float value);
  /// The real under `key`; `defaultValue` if missing, of another type, or unreadable.
  float GetFloat(std::string_view key, float defaultValue = 0.0f);
  /// Stores `value` as text under `key`, replacing a value of any type.
  bool SetString(std::string_view key, std::string_view value);
  /// The text under `key`; `defaultValue` if missing, of another type, or unreadable.
  std::string GetString(std::string_view key, std::string_view defaultValue = "");
  /// True when `key` holds a value of any type.
  bool HasKey(std::string_view key);
  /// Moves the value under `from` to `to` exactly as stored (any type, NULL included), in one
  /// commit. False, with both keys as they were, when `from` is missing, `to` is taken or the store fails.
  bool RenameKey(std::string_view from, std::string_view to);
  /// Removes `key` and its value; a missing key is not an error.
  void DeleteKey(std::string_view key);
  /// Removes every key.
  void DeleteAll();

  /// The database file given at construction.
  const std::filesystem::path& File() const;
  /// True while a database connection is open.
  bool IsOpen() const;
  /// Finalizes the statements and closes; the next use reopens (and retries after a failed open).
  void Close();

 private:
  enum Op { kSet, kGet, kHas, kDelete, kDeleteAll, kRename, kOpCount };

  // Opens on demand. After a failed open, reads answer defaults without retrying; writes retry.
  bool Ensure(bool forWrite);
  bool Open();
  bool OpenConnection(std::string& error, int& code);
  bool MoveAside(std::string_view reason);
  void CloseConnection();
  // Runs one write statement as its own transaction; a corrupt file is moved aside and the write retried once.
  template <typename Bind>
  bool Write(Op op, std::string_view key, std::string_view action, Bind bind);
  // Runs one lookup of `key`; `onRow` sees the row when there is one.
  template <typename OnRow>
  void Read(Op op, std::string_view key, OnRow onRow);

  std::filesystem::path file_;
  std::string absPath_;
  sqlite3* db_ = nullptr;
  std::array<sqlite3_stmt*, kOpCount> statements_{};
  bool openFailed_ = false;
};

/// The static facade the game calls; forwards to the store the engine attached. Main thread only.
/// With no store attached, Gets answer the default and writes log "Prefs: no store attached" and answer false.
class Prefs {
 public:
  /// Attaches a store on `file` (replacing any previous one); no file is touched until first use.
  static void Attach(std::filesystem::path file);
  /// Closes and forgets the attached store.
  static void Detach();
  /// True while a store is attached.
  static bool IsAttached();

  /// See PrefsStore::SetInt.
  static bool SetInt(std::string_view key, int value);
  /// See PrefsStore::GetInt.
  static int GetInt(std::string_view key, int defaultValue = 0);
  /// See PrefsStore::SetFloat.
  static bool SetFloat(std::string_view key, float value);
  /// See PrefsStore::GetFloat.
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  /// See PrefsStore::SetString.
  static bool SetString(std::string_view key, std::string_view value);
  /// See PrefsStore::GetString.
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  /// See PrefsStore::HasKey; false when nothing is attached.
  static bool HasKey(std::string_view key);
  /// See PrefsStore::RenameKey.
  static bool RenameKey(std::string_view from, std::string_view to);
  /// See PrefsStore::DeleteKey.
  static void DeleteKey(std::string_view key);
  /// See PrefsStore::DeleteAll.
  static void DeleteAll();
};

}  // namespace engine
