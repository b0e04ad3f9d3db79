#include "engine/prefs.h"

#include "engine/bounded_read.h"
#include "engine/log.h"
#include "engine/storage.h"

#include <sqlite3.h>

#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace engine {
namespace {

// Long enough to ride out another process of the game committing, short enough not to stall a frame badly.
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kSql[] = {
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    "SELECT value FROM prefs WHERE key = ?1",
    "SELECT 1 FROM prefs WHERE key = ?1",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
    "UPDATE prefs SET key = ?2 WHERE key = ?1",
};

bool IsCorruption(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// An empty string_view may carry a null pointer, which SQLite would bind as NULL rather than "".
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  const char* data = text.data() != nullptr ? text.data() : "";
  return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

bool PathTaken(const std::string& path) {
  std::error_code ec;
  // symlink_status so a dangling link also counts as taken: never overwrite anything.
  const bool exists = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
  return exists || (ec && ec != std::errc::no_such_file_or_directory);
}

// Resets the statement however the call leaves, so no read lock or bound pointer outlives it.
class StatementScope {
 public:
  explicit StatementScope(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementScope() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementScope(const StatementScope&) = delete;
  StatementScope& operator=(const StatementScope&) = delete;

 private:
  sqlite3_stmt* statement_;
};

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// SQLite rewrites the -shm and deletes the -wal as soon as it touches a file it then rejects, so a file that is
// plainly not a database is recognised by its header before SQLite opens it, and everything is kept as it was.
bool HasForeignHeader(const std::string& path) {
  static constexpr char kMagic[] = "SQLite format 3";  // and its NUL: 16 bytes
  const FileRead head = ReadFileHead(path, sizeof kMagic);
  // A FIFO or device is no store either, and SQLite could wait on it for ever; a folder is left
  // for SQLite to refuse.
  if (head.fault == ReadFault::NotRegular) {
    std::error_code ec;
    return !std::filesystem::is_directory(path, ec);
  }
  if (!head) return false;  // missing or unreadable: SQLite creates it or reports why
  // An empty main file is a new store, or one whose pages all still sit in its WAL.
  if (head.bytes.empty()) return false;
  return head.bytes.size() < sizeof kMagic || std::memcmp(head.bytes.data(), kMagic, sizeof kMagic) != 0;
}

}  // namespace

PrefsStore::PrefsStore(std::filesystem::path file) : file_(std::move(file)) {
  // An absolute path also keeps SQLite from reading a name like "file:..." as a URI.
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(file_, ec);
  if (!ec) {
    absPath_ = absolute.string();
  } else {
    absPath_ = file_.is_relative() && !file_.empty() ? "./" + file_.string() : file_.string();
  }
}

PrefsStore::~PrefsStore() { CloseConnection(); }

const std::filesystem::path& PrefsStore::File() const { return file_; }

bool PrefsStore::IsOpen() const { return db_ != nullptr; }

void PrefsStore::Close() {
  CloseConnection();
  openFailed_ = false;
}

void PrefsStore::CloseConnection() {
  for (sqlite3_stmt*& statement : statements_) {
    sqlite3_finalize(statement);
    statement = nullptr;
  }
  if (db_ != nullptr) {
    if (sqlite3_close(db_) != SQLITE_OK) {
      Log::Error("Prefs: could not close '" + absPath_ + "': " + sqlite3_errmsg(db_));
      // Every statement is finalized above, so this only defers the close; the handle must not leak.
      sqlite3_close_v2(db_);
    }
    db_ = nullptr;
  }
}

bool PrefsStore::Ensure(bool forWrite) {
  if (db_ != nullptr) return true;
  // Reads may come every frame; retrying a broken open each time would flood the log.
  if (openFailed_ && !forWrite) return false;
  openFailed_ = !Open();
  return !openFailed_;
}

bool PrefsStore::Open() {
  // SQLite reads an empty name as "a private temporary database", which would silently keep nothing.
  if (file_.empty() || !file_.has_filename()) {
    Log::Error("Prefs: no database file given ('" + file_.string() + "')");
    return false;
  }
  const std::filesystem::path parent = std::filesystem::path(absPath_).parent_path();
  if (!parent.empty()) {
    std::string why;
    if (!CreatePrivateFolders(parent, why)) {
      Log::Error("Prefs: could not create folder '" + parent.string() + "': " + why);
      return false;
    }
  }
  // The player's settings and saves: an older, wider file is narrowed before anything reads it, and
  // a file kept aside below keeps the narrowed mode.
  const auto narrow = [](const std::string& file) {
    std::string why;
    if (!NarrowFileToOwner(file, why)) Log::Warning("Prefs: " + why);
  };
  narrow(absPath_);
  for (const char* companion : kCompanions) narrow(absPath_ + companion);

  std::string error;
  int code = SQLITE_OK;
  if (HasForeignHeader(absPath_)) {
    if (!MoveAside(sqlite3_errstr(SQLITE_NOTADB))) return false;
  } else if (OpenConnection(error, code)) {
    return true;
  } else if (!IsCorruption(code)) {
    Log::Error("Prefs: could not open '" + absPath_ + "': " + error);
    return false;
  } else if (!MoveAside(error)) {
    return false;
  }
  if (OpenConnection(error, code)) return true;
  Log::Error("Prefs: could not open a fresh store at '" + absPath_ + "': " + error);
  return false;
}

bool PrefsStore::OpenConnection(std::string& error, int& code) {
  auto fail = [&](int rc) {
    code = rc;
    error = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    CloseConnection();
    return false;
  };

  // SQLite would make a new database 0644, and it gives the -wal and -shm the database's mode: made
  // 0600 here first, all three stay private.
  const int fd = open(absPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    fchmod(fd, 0600);
    close(fd);
  }
  int rc = sqlite3_open_v2(absPath_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Until the file proves good, closing must not checkpoint into it or delete its WAL.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // The first statement that reads the file is where a non-database shows up (SQLITE_NOTADB).
  sqlite3_stmt* journal = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &journal, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  rc = sqlite3_step(journal);
  std::string mode;
  if (rc == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(journal, 0);
    if (text != nullptr) mode = reinterpret_cast<const char*>(text);
    rc = SQLITE_OK;
  }
  sqlite3_finalize(journal);
  if (rc != SQLITE_OK && rc != SQLITE_DONE) return fail(rc);
  if (mode != "wal") Log::Warning("Prefs: '" + absPath_ + "' stays in journal mode '" + mode + "', not WAL");

  // WAL with NORMAL survives a crash of the game process; only a power loss can drop the last commits.
  rc = sqlite3_exec(db_,
                    "PRAGMA synchronous=NORMAL;"
                    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value) WITHOUT ROWID;",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);

  for (int op = 0; op < kOpCount; ++op) {
    rc = sqlite3_prepare_v3(db_, kSql[op], -1, SQLITE_PREPARE_PERSISTENT, &statements_[static_cast<std::size_t>(op)],
                            nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }
  // A good store checkpoints and drops its WAL on close, as usual.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return true;
}

bool PrefsStore::MoveAside(std::string_view reason) {
  // Keep the bad file and its WAL exactly as found: no checkpoint into it, no deleting the WAL.
  if (db_ != nullptr) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  CloseConnection();
  // A name is free only when the file and all its companions' names are.
  const auto pick = [](const std::string& candidate) {
    bool taken = PathTaken(candidate);
    for (const char* companion : kCompanions) taken = taken || PathTaken(candidate + companion);
    return taken ? PlaceResult::Taken : PlaceResult::Done;
  };
  std::string why;
  const std::optional<std::string> picked = PlaceAside(absPath_, pick, why);
  if (!picked) {
    Log::Error("Prefs: '" + absPath_ + "' is not a usable database (" + std::string(reason) +
               ") and no free name was found to move it aside; answering defaults");
    return false;
  }
  const std::string& target = *picked;

  std::error_code ec;
  std::filesystem::rename(absPath_, target, ec);
  if (ec) {
    Log::Error("Prefs: '" + absPath_ + "' is not a usable database (" + std::string(reason) +
               ") and could not be moved to '" + target + "': " + ec.message() + "; answering defaults");
    return false;
  }
  // The companions go with it under the same name, so the moved file still opens with its own journal,
  // and a stale journal is never replayed into the fresh store.
  for (const char* companion : kCompanions) {
    const std::string from = absPath_ + companion;
    if (!PathTaken(from)) continue;
    std::filesystem::rename(from, target + companion, ec);
    if (ec) {
      Log::Error("Prefs: moved '" + absPath_ + "' to '" + target + "' but could not move '" + from +
                 "': " + ec.message() + "; answering defaults");
      return false;
    }
  }
  Log::Error("Prefs: '" + absPath_ + "' is not a usable database (" + std::string(reason) + "); moved it to '" +
             target + "' and starting an empty store");
  return true;
}

template <typename Bind>
bool PrefsStore::Write(Op op, std::string_view key, std::string_view action, Bind bind) {
  auto fail = [&](std::string_view why) {
    const std::string what = op == kDeleteAll ? std::string(action) : std::string(action) + " " + QuotedForLog(key);
    Log::Error("Prefs: could not " + what + ": " + std::string(why));
    return false;
  };
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!Ensure(true)) return fail("the store is not open");
    sqlite3_stmt* statement = statements_[static_cast<std::size_t>(op)];
    int rc = SQLITE_OK;
    std::string message;
    {
      StatementScope scope(statement);
      if (op != kDeleteAll) rc = BindText(statement, 1, key);
      if (rc == SQLITE_OK) rc = bind(statement);
      if (rc != SQLITE_OK) return fail(sqlite3_errstr(rc));
      rc = sqlite3_step(statement);
      if (rc == SQLITE_DONE) return true;
      message = sqlite3_errmsg(db_);
    }
    // The statement is reset by now: moving the file aside finalizes it.
    if (!IsCorruption(rc) || attempt > 0) return fail(message);
    // The file went bad under us: keep it aside and write into a fresh store instead.
    if (!MoveAside(message)) {
      openFailed_ = true;
      return fail(message);
    }
  }
  return false;  // not reached: the second attempt always answers
}

template <typename OnRow>
void PrefsStore::Read(Op op, std::string_view key, OnRow onRow) {
  if (!Ensure(false)) return;
  sqlite3_stmt* statement = statements_[static_cast<std::size_t>(op)];
  std::string message;
  int rc = SQLITE_OK;
  {
    StatementScope scope(statement);
    rc = BindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      onRow(statement);
      return;
    }
    if (rc == SQLITE_DONE) return;
    message = sqlite3_errmsg(db_);
  }
  Log::Error("Prefs: could not read " + QuotedForLog(key) + ": " + message);
  if (IsCorruption(rc) && !MoveAside(message)) openFailed_ = true;
}

bool PrefsStore::SetInt(std::string_view key, int value) {
  return Write(kSet, key, "set", [value](sqlite3_stmt* s) { return sqlite3_bind_int(s, 2, value); });
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) {
  int result = defaultValue;
  Read(kGet, key, [&](sqlite3_stmt* s) {
    if (sqlite3_column_type(s, 0) != SQLITE_INTEGER) return;
    const sqlite3_int64 value = sqlite3_column_int64(s, 0);
    if (value >= INT_MIN && value <= INT_MAX) result = static_cast<int>(value);
  });
  return result;
}

bool PrefsStore::SetFloat(std::string_view key, float value) {
  // SQLite turns NaN into NULL, which would silently read back as the default.
  if (std::isnan(value)) {
    Log::Error("Prefs: could not set " + QuotedForLog(key) + ": NaN cannot be stored");
    return false;
  }
  // float -> double is exact, and so is the way back, so the value round-trips bit for bit.
  return Write(kSet, key, "set",
               [value](sqlite3_stmt* s) { return sqlite3_bind_double(s, 2, static_cast<double>(value)); });
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) {
  float result = defaultValue;
  Read(kGet, key, [&](sqlite3_stmt* s) {
    if (sqlite3_column_type(s, 0) != SQLITE_FLOAT) return;
    const double value = sqlite3_column_double(s, 0);
    // A real written by someone else may not fit a float; converting it would be undefined.
    if (std::isfinite(value) && std::fabs(value) > static_cast<double>(FLT_MAX)) return;
    result = static_cast<float>(value);
  });
  return result;
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
  return Write(kSet, key, "set", [value](sqlite3_stmt* s) { return BindText(s, 2, value); });
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) {
  std::string result(defaultValue);
  Read(kGet, key, [&](sqlite3_stmt* s) {
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return;
    const auto* text = sqlite3_column_text(s, 0);
    const int length = sqlite3_column_bytes(s, 0);
    if (text != nullptr)
      result.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
    else
      result.clear();
  });
  return result;
}

bool PrefsStore::HasKey(std::string_view key) {
  bool found = false;
  Read(kHas, key, [&](sqlite3_stmt*) { found = true; });
  return found;
}

bool PrefsStore::RenameKey(std::string_view from, std::string_view to) {
  if (!Write(kRename, from, "rename", [to](sqlite3_stmt* s) { return BindText(s, 2, to); })) return false;
  if (sqlite3_changes(db_) == 1) return true;
  Log::Error("Prefs: could not rename " + QuotedForLog(from) + ": there is no such key");
  return false;
}

void PrefsStore::DeleteKey(std::string_view key) {
  Write(kDelete, key, "delete", [](sqlite3_stmt*) { return SQLITE_OK; });
}

void PrefsStore::DeleteAll() {
  Write(kDeleteAll, {}, "delete all keys", [](sqlite3_stmt*) { return SQLITE_OK; });
}

namespace {

std::unique_ptr<PrefsStore>& Attached() {
  // Touch the log first so its state is built before, and so torn down after, the store at exit.
  [[maybe_unused]] static const bool logReady = (Log::ConsoleOn(), true);
  static std::unique_ptr<PrefsStore> store;
  return store;
}

PrefsStore* Store(bool forWrite) {
  PrefsStore* store = Attached().get();
  if (store == nullptr && forWrite) Log::Error("Prefs: no store attached");
  return store;
}

}  // namespace

void Prefs::Attach(std::filesystem::path file) { Attached() = std::make_unique<PrefsStore>(std::move(file)); }

void Prefs::Detach() { Attached().reset(); }

bool Prefs::IsAttached() { return Attached() != nullptr; }

bool Prefs::SetInt(std::string_view key, int value) {
  PrefsStore* store = Store(true);
  return store != nullptr && store->SetInt(key, value);
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
  PrefsStore* store = Store(false);
  return store != nullptr ? store->GetInt(key, defaultValue) : defaultValue;
}

bool Prefs::SetFloat(std::string_view key, float value) {
  PrefsStore* store = Store(true);
  return store != nullptr && store->SetFloat(key, value);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
  PrefsStore* store = Store(false);
  return store != nullptr ? store->GetFloat(key, defaultValue) : defaultValue;
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
  PrefsStore* store = Store(true);
  return store != nullptr && store->SetString(key, value);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  PrefsStore* store = Store(false);
  return store != nullptr ? store->GetString(key, defaultValue) : std::string(defaultValue);
}

bool Prefs::HasKey(std::string_view key) {
  PrefsStore* store = Store(false);
  return store != nullptr && store->HasKey(key);
}

bool Prefs::RenameKey(std::string_view from, std::string_view to) {
  PrefsStore* store = Store(true);
  return store != nullptr && store->RenameKey(from, to);
}

void Prefs::DeleteKey(std::string_view key) {
  if (PrefsStore* store = Store(true)) store->DeleteKey(key);
}

void Prefs::DeleteAll() {
  if (PrefsStore* store = Store(true)) store->DeleteAll();
}

}  // namespace engine
