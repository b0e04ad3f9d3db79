/*
 * Tests PrefsStore, which keeps typed values in a SQLite file, and the static Prefs facade that
 * forwards to an attached store. Values go in through one store and are checked through another
 * store, a separate SQLite connection or the raw bytes, so a fault in the store's own reading
 * cannot hide one in its writing. Besides plain use, the tests plant damaged files, foreign
 * values, loose permissions and killed writers. Every fixture has its own folder and log capture,
 * and many tests end by counting errors to show that normal use is quiet.
 */
#include "engine/prefs.h"

#include "engine/log.h"
#include "engine/testing/file_modes.h"
#include "engine/testing/killed_writer.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/temp_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Answers a marker for an absent file, so that it is told apart from an empty one. The error_code
// overload keeps a missing file from throwing.
std::string ReadBytes(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (ec) return "<missing>";
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::ifstream in(file, std::ios::binary);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// Replaces the whole content, which is how the tests plant garbage where a database is expected.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Reads the file behind the store's back, to check what actually sits on disk.
std::string QueryText(const fs::path& file, const std::string& sql, const std::string& key = "") {
  sqlite3* db = nullptr;
  std::string result = "<error>";
  // Opened read-only, so that a check can neither create the database nor change it.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
      // The key fills ?1 with its explicit length. Statements without a parameter pass no key, and
      // nothing is bound for them.
      if (!key.empty()) sqlite3_bind_text(statement, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      const int rc = sqlite3_step(statement);
      if (rc == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(statement, 0);
        result = text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
      } else if (rc == SQLITE_DONE) {
        result = "<none>";
      }
    }
    // Has to come before the close, which refuses while a statement is still alive. Finalizing
    // null, after a failed prepare, does nothing.
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return result;
}

// Writes with plain SQL past the store, to leave values that its setters would never produce.
void Execute(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

std::vector<fs::path> CorruptFiles(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // Searching backwards from position 0 makes this a prefix test. The moved -wal and -shm files
    // share the prefix and are left out, so one corruption counts as one entry.
    if (name.rfind("prefs.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos) {
      found.push_back(entry.path());
    }
  }
  return found;
}

class PrefsFixture : public ::testing::Test {
 protected:
  // With an empty folder path, prefs.db would land in the working directory, so the test stops
  // here instead.
  void SetUp() override { ASSERT_FALSE(folder_.Path().empty()); }
  // The attached store is static and would otherwise carry over into the next test. This runs
  // before folder_ is destroyed, so the store lets go of its file first.
  void TearDown() override { Prefs::Detach(); }
  fs::path Db() const { return dir_ / "prefs.db"; }

  engine::testing::LogCapture log_;
  engine::testing::TempFolder folder_{"slugger-prefs"};
  // Bound to folder_ when the fixture is built, so it must stay declared after it.
  const fs::path& dir_ = folder_.Path();
};

using PrefsStoreTest = PrefsFixture;

TEST_F(PrefsStoreTest, ValuesRoundTripExactlyAndSurviveReopen) {
  const std::vector<int> ints = {0, 1, -1, 42, INT_MAX, INT_MIN};
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const std::vector<float> floats = {
      0.0f,   -0.0f, 0.1f, 3.14159265f, -2.5f, FLT_MAX, -FLT_MAX, FLT_MIN, std::numeric_limits<float>::denorm_min(),
      1e-30f, kInf,  -kInf};
  // The literals are split because a hex escape swallows every hex digit after it: \xb8 followed
  // by "de" would be read as one escape. The s suffix keeps the text behind the NUL, ten
  // characters in all.
  const std::vector<std::string> strings = {"",
                                            "hello",
                                            "\xc3\xbc"
                                            "n"
                                            "\xc3\xaf"
                                            "c"
                                            "\xc3\xb8"
                                            "de \xe2\x9a\xbe",
                                            "nul\0inside"s,
                                            "line\nbreak",
                                            std::string(100000, 'x')};
  const fs::path file = dir_ / "nested" / "deeper" / "prefs.db";
  {
    PrefsStore store(file);
    // Constructing a store only notes the path; the first write below is what creates the folders
    // and the file.
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(fs::exists(file)) << "opened before first use";
    EXPECT_EQ(store.File(), file);
    for (std::size_t i = 0; i < ints.size(); ++i) store.SetInt("int" + std::to_string(i), ints[i]);
    EXPECT_TRUE(store.IsOpen());
    EXPECT_TRUE(fs::exists(file)) << "parent folders are created";
    for (std::size_t i = 0; i < floats.size(); ++i) store.SetFloat("float" + std::to_string(i), floats[i]);
    for (std::size_t i = 0; i < strings.size(); ++i) store.SetString("string" + std::to_string(i), strings[i]);
    store.Close();
    EXPECT_FALSE(store.IsOpen());
  }
  PrefsStore reopened(file);
  PrefsStore second(file);
  // Two open stores on one file must agree. The defaults 7, 7.0f and "default" are not among the
  // stored values, so a missing key cannot pass for a hit.
  for (PrefsStore* store : {&reopened, &second}) {
    for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(store->GetInt("int" + std::to_string(i), 7), ints[i]) << i;
    for (std::size_t i = 0; i < floats.size(); ++i) {
      const float got = store->GetFloat("float" + std::to_string(i), 7.0f);
      // Compared by bits, because -0.0f == 0.0f holds and would hide a lost sign.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(floats[i])) << i << ": " << got;
    }
    for (std::size_t i = 0; i < strings.size(); ++i) {
      EXPECT_EQ(store->GetString("string" + std::to_string(i), "default"), strings[i]) << i;
    }
  }
  // A write through one connection is seen by the other at once.
  second.SetInt("int0", 99);
  EXPECT_EQ(reopened.GetInt("int0"), 99);
  // WAL mode is recorded in the database file itself, so a fresh connection reports it too.
  EXPECT_EQ(QueryText(file, "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(log_->CountLevel(LogLevel::Error), 0u);
}

TEST_F(PrefsStoreTest, MissingKeysAnswerDefaults) {
  PrefsStore store(Db());
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetInt("missing", -5), -5);
  EXPECT_EQ(store.GetFloat("missing"), 0.0f);
  EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(store.GetString("missing"), "");
  EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
  EXPECT_FALSE(store.HasKey("missing"));
  EXPECT_EQ(log_->CountLevel(LogLevel::Error), 0u);
}

TEST_F(PrefsStoreTest, WrongTypeReadsAnswerDefault) {
  // The flags say which getter must answer something other than its default. All other getters
  // must treat the value as if the key were missing.
  struct Case {
    const char* name;
    std::function<void(PrefsStore&)> write;
    bool isInt, isFloat, isString;
  };
  // 3.0f must not be readable as the int 3, nor the text "42" as the number 42: the stored type
  // decides, not what the value could be turned into.
  const std::vector<Case> cases = {
      {"int", [](PrefsStore& s) { s.SetInt("k", 5); }, true, false, false},
      {"float", [](PrefsStore& s) { s.SetFloat("k", 1.5f); }, false, true, false},
      {"integral float", [](PrefsStore& s) { s.SetFloat("k", 3.0f); }, false, true, false},
      {"numeric text", [](PrefsStore& s) { s.SetString("k", "42"); }, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrefsStore store(Db());
    // The cases share one file, so the value of the case before has to go first.
    store.DeleteAll();
    c.write(store);
    EXPECT_TRUE(store.HasKey("k"));
    EXPECT_EQ(store.GetInt("k", -1) != -1, c.isInt);
    EXPECT_EQ(store.GetFloat("k", -1.0f) != -1.0f, c.isFloat);
    EXPECT_EQ(store.GetString("k", "default") != "default", c.isString);
  }

  // Values another writer left that no getter can answer faithfully.
  const std::vector<std::pair<const char*, const char*>> foreign = {
      {"blob", "X'0102'"}, {"int64", "1099511627776"}, {"huge real", "1e300"}, {"null", "NULL"}};
  // 1099511627776 is 2^40 and does not fit an int, and 1e300 is beyond the largest float, about
  // 3.4e38. Both must give the default rather than a cut or infinite value.
  for (const auto& [name, literal] : foreign) {
    SCOPED_TRACE(name);
    // The prefs table exists by now, because the loop above has opened a store on this file.
    Execute(Db(), "INSERT OR REPLACE INTO prefs(key, value) VALUES('k', " + std::string(literal) + ")");
    PrefsStore store(Db());
    // A key counts as present by its row, so even a NULL value has one.
    EXPECT_TRUE(store.HasKey("k"));
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetFloat("k", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("k", "default"), "default");
  }
  EXPECT_EQ(log_->CountLevel(LogLevel::Error), 0u);
}

TEST_F(PrefsStoreTest, SettingAnotherTypeReplacesAndKeepsSqliteType) {
  PrefsStore store(Db());
  store.SetInt("k", 3);
  EXPECT_EQ(QueryText(Db(), "SELECT typeof(value) FROM prefs WHERE key = ?1", "k"), "integer");
  store.SetString("k", "three");
  EXPECT_EQ(QueryText(Db(), "SELECT typeof(value) FROM prefs WHERE key = ?1", "k"), "text");
  EXPECT_EQ(store.GetInt("k", -1), -1);
  EXPECT_EQ(store.GetString("k"), "three");
  store.SetFloat("k", 3.0f);
  // A column with numeric affinity would turn 3.0 into the integer 3, and GetFloat could then no
  // longer tell it from an int.
  EXPECT_EQ(QueryText(Db(), "SELECT typeof(value) FROM prefs WHERE key = ?1", "k"), "real");
  EXPECT_EQ(store.GetString("k", "none"), "none");
  EXPECT_EQ(store.GetFloat("k"), 3.0f);
  store.SetInt("k", 4);
  EXPECT_EQ(store.GetFloat("k", -1.0f), -1.0f);
  EXPECT_EQ(store.GetInt("k"), 4);
  // Four sets of one key leave one row: the old value is replaced, not kept beside the new one.
  EXPECT_EQ(QueryText(Db(), "SELECT count(*) FROM prefs"), "1");
}

TEST_F(PrefsStoreTest, HasKeyDeleteKeyDeleteAll) {
  PrefsStore store(Db());
  store.SetInt("a", 1);
  store.SetFloat("b", 2.0f);
  store.SetString("c", "");
  EXPECT_TRUE(store.HasKey("a"));
  EXPECT_TRUE(store.HasKey("b"));
  EXPECT_TRUE(store.HasKey("c")) << "an empty text is still a value";
  EXPECT_FALSE(store.HasKey("A")) << "keys are case-sensitive";

  store.DeleteKey("a");
  // Deleting an absent key is no error, which the error count at the end confirms.
  store.DeleteKey("never-there");
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.GetInt("a", -1), -1);
  EXPECT_TRUE(store.HasKey("b"));

  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_FALSE(store.HasKey("c"));
  store.SetInt("a", 5);
  store.Close();
  // The temporary store opens the file anew, so the 5 comes from disk and not from the closed
  // store.
  EXPECT_EQ(PrefsStore(Db()).GetInt("a"), 5) << "deletes and later sets are committed";
  EXPECT_EQ(log_->CountLevel(LogLevel::Error), 0u);
}

TEST_F(PrefsStoreTest, KeysWithQuotesAndSqlArePlainKeys) {
  // Quotes, SQL, wildcards, a parameter name, the empty key, a NUL and bytes that are not UTF-8.
  // "x\0y" and "x" stand side by side to catch a key that is cut at its NUL.
  const std::vector<std::string> keys = {
      "a'b", "'; DROP TABLE prefs; --", "\" OR 1=1 --", "", "%_*?", "x\0y"s, "x", "key with spaces",
      "?1",  "\xff\xfe not utf-8"};
  PrefsStore store(Db());
  // Each key gets its index plus 100, so mixed-up keys show, and no value equals the default 0.
  for (std::size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i) + 100);
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store.GetInt(keys[i]), static_cast<int>(i) + 100) << i;
  // Pasted into a statement, this text would match every row; as a bound key it matches none.
  store.DeleteKey("' OR '1'='1");
  store.DeleteKey("x\0y"s);
  EXPECT_FALSE(store.HasKey("x\0y"s));
  EXPECT_EQ(store.GetInt("x"), 106) << "a key with a NUL is not cut at it";
  // Ten keys went in and only "x\0y" was deleted, so nine rows are left.
  EXPECT_EQ(QueryText(Db(), "SELECT count(*) FROM prefs"), std::to_string(keys.size() - 1));
  EXPECT_EQ(log_->CountLevel(LogLevel::Error), 0u);
}

TEST_F(PrefsStoreTest, NanIsRefusedAndKeepsTheOldValue) {
  PrefsStore store(Db());
  EXPECT_TRUE(store.SetFloat("volume", 0.75f));
  // SQLite turns a bound NaN into NULL, so storing it would lose the 0.75 that was there.
  EXPECT_FALSE(store.SetFloat("volume", std::numeric_limits<float>::quiet_NaN()));
  EXPECT_EQ(store.GetFloat("volume"), 0.75f);
  EXPECT_EQ(log_->Count(LogLevel::Error, "Prefs: could not set 'volume': NaN cannot be stored"), 1u);
  // Keys come from outside: the log line stays one line.
  store.SetFloat("two\nlines", std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(log_->Count(LogLevel::Error, "Prefs: could not set 'two\\x0alines': NaN cannot be stored"), 1u);
}

TEST_F(PrefsStoreTest, CorruptFileIsMovedAsideAndAnEmptyStoreStarts) {
  // The fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  auto noise = [&rng](std::size_t size) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
  };
  // A real store whose table page is then smashed: the header is fine, SQLite finds the damage on first read.
  auto smashedStore = [&] {
    {
      // The inner scope closes the store before its bytes are read. Closing the last connection
      // moves the journal into the main file, so the table page is there to smash.
      PrefsStore good(Db());
      good.SetInt("score", 5);
    }
    std::string bytes = ReadBytes(Db());
    EXPECT_GE(bytes.size(), 8192u);
    // Overwrites the second 4096-byte page and leaves the first, which holds the file header, as
    // it was.
    std::fill(bytes.begin() + 4096, bytes.begin() + 8192, '\xff');
    return bytes;
  };
  struct Case {
    const char* name;
    std::function<std::string()> damage;  // answers the bytes to put at prefs.db
    bool writeFirst;
  };
  // The magic text with its NUL is 16 bytes, and 4080 bytes of noise fill it up to one page of
  // 4096. Damage has to be noticed whether a read or a write comes first.
  const std::vector<Case> cases = {
      {"short text", [] { return "hello, not a database"s; }, false},
      {"random bytes", [&] { return noise(8192); }, false},
      {"zeros", [] { return std::string(100, '\0'); }, true},
      {"good header, bad fields", [&] { return "SQLite format 3\0"s + noise(4080); }, false},
      {"smashed table, read first", smashedStore, false},
      {"smashed table, write first", smashedStore, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty folder for each case, so that exactly one moved file can be expected below.
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
    // Called after the folder is emptied, because smashedStore builds its good database at the
    // same path.
    const std::string bytes = c.damage();
    WriteBytes(Db(), bytes);
    // The companions must move along with the database: left behind, they would sit beside the new
    // store under the names SQLite looks for.
    WriteBytes(Db().string() + "-wal", "stale wal");
    WriteBytes(Db().string() + "-shm", "stale shm");
    log_->Clear();

    PrefsStore store(Db());
    if (c.writeFirst) {
      store.SetInt("score", 12);
    } else {
      // The damaged file answers the default, and the write after it already goes into the fresh
      // store.
      EXPECT_EQ(store.GetInt("score", -1), -1);
      store.SetInt("score", 12);
    }
    EXPECT_TRUE(store.IsOpen());
    EXPECT_EQ(store.GetInt("score"), 12);

    const std::vector<fs::path> moved = CorruptFiles(dir_);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadBytes(moved[0]), bytes) << "the player's file is kept byte for byte";
    EXPECT_EQ(ReadBytes(moved[0].string() + "-wal"), "stale wal");
    // SQLite rebuilds a -shm index whenever it opens the file, so only its move is checked.
    EXPECT_TRUE(fs::exists(moved[0].string() + "-shm"));
    // Read through a separate connection, to show that the new value reached the file at the usual
    // path.
    EXPECT_EQ(QueryText(Db(), "SELECT value FROM prefs WHERE key = ?1", "score"), "12");
    EXPECT_EQ(QueryText(Db(), "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(log_->CountContaining("'" + Db().string() + "' is not a usable database"), 1u);
    EXPECT_EQ(log_->CountContaining("moved it to '" + moved[0].string() + "' and starting an empty store"), 1u);
  }
}

TEST_F(PrefsStoreTest, AStoreThatIsAFifoIsKeptAsideAndANewOneStarts) {
  ASSERT_EQ(mkfifo(Db().c_str(), 0600), 0);
  const auto start = std::chrono::steady_clock::now();
  // Opening the FIFO to look at its header used to wait for a writer for ever.
  PrefsStore store(Db());
  store.SetInt("score", 3);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(store.GetInt("score"), 3);
  const std::vector<fs::path> moved = CorruptFiles(dir_);
  ASSERT_EQ(moved.size(), 1u);
  // Only the type is checked: reading the moved FIFO would wait for a writer again.
  EXPECT_TRUE(fs::is_fifo(moved[0]));
  EXPECT_EQ(log_->CountContaining("'" + Db().string() + "' is not a usable database"), 1u);
}

TEST_F(PrefsStoreTest, SecondCorruptionGetsItsOwnName) {
  WriteBytes(Db(), "first garbage");
  // The temporary store moves the garbage aside, writes, and is closed at the end of the
  // statement, so the next line can damage the file afresh.
  PrefsStore(Db()).SetInt("a", 1);
  WriteBytes(Db(), "second garbage");
  PrefsStore(Db()).SetInt("a", 2);

  const std::vector<fs::path> moved = CorruptFiles(dir_);
  // Names carry the time only to the second, and both moves may fall within one, so the second
  // must not overwrite the first.
  ASSERT_EQ(moved.size(), 2u);
  std::vector<std::string> kept = {ReadBytes(moved[0]), ReadBytes(moved[1])};
  // A directory lists its entries in no fixed order, so the contents are sorted before they are
  // compared.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first garbage", "second garbage"}));
  const std::string name = moved[0].filename().string();
  // prefs.db.corrupt-YYYYMMDDTHHMMSSZ, perhaps with a counter after it.
  ASSERT_GE(name.size(), 33u);
  // The prefix prefs.db.corrupt- takes 17 characters and the date 8, which puts T at index 25. Six
  // digits of time follow, so Z is at 32 and the shortest name has 33 characters.
  EXPECT_EQ(name[25], 'T');
  EXPECT_EQ(name[32], 'Z');
  EXPECT_EQ(PrefsStore(Db()).GetInt("a"), 2);
}

TEST_F(PrefsStoreTest, UnopenableStoreAnswersDefaultsAndLogs) {
  // A regular file where the folder should be: the store can be neither found nor created.
  WriteBytes(dir_ / "blocked", "a file, not a folder");
  // A file in place of a parent folder blocks every user, root included, which missing permissions
  // would not.
  PrefsStore store(dir_ / "blocked" / "prefs.db");
  EXPECT_EQ(store.GetInt("a", 3), 3);
  EXPECT_EQ(store.GetString("a", "d"), "d");
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_FALSE(store.SetInt("a", 1));
  store.DeleteAll();
  EXPECT_FALSE(store.IsOpen());
  EXPECT_GE(log_->CountContaining("Prefs: could not create folder"), 1u);
  EXPECT_EQ(log_->Count(LogLevel::Error, "Prefs: could not set 'a': the store is not open"), 1u);
  EXPECT_EQ(log_->Count(LogLevel::Error, "Prefs: could not delete all keys: the store is not open"), 1u);
  EXPECT_EQ(ReadBytes(dir_ / "blocked"), "a file, not a folder");

  // No file name at all must not fall back to a throwaway database.
  for (const fs::path& nameless : {fs::path(), dir_ / ""}) {
    // SQLite takes an empty file name as a request for a private temporary database, in which
    // SetInt would seem to succeed and the value would then vanish.
    PrefsStore noName(nameless);
    EXPECT_FALSE(noName.SetInt("a", 1));
    EXPECT_EQ(noName.GetInt("a", -1), -1);
    EXPECT_FALSE(noName.IsOpen());
  }
  // One line for each of the two nameless stores, although both a write and a read were tried on
  // each.
  EXPECT_EQ(log_->CountContaining("Prefs: no database file given"), 2u);

  // A failure that is not corruption leaves what sits at the path alone.
  fs::create_directory(Db());
  // A folder in the file's place cannot be opened but holds no damaged database, so it must be
  // neither moved nor replaced.
  PrefsStore onFolder(Db());
  EXPECT_FALSE(onFolder.SetInt("a", 1));
  EXPECT_EQ(onFolder.GetInt("a", -1), -1);
  EXPECT_TRUE(fs::is_directory(Db()));
  EXPECT_TRUE(CorruptFiles(dir_).empty());
  EXPECT_GE(log_->CountContaining("Prefs: could not open '" + Db().string() + "'"), 1u);
}

TEST_F(PrefsStoreTest, FacadeWithoutStoreAnswersDefaultsAndLogs) {
  EXPECT_FALSE(Prefs::IsAttached());
  EXPECT_EQ(Prefs::GetInt("a", 4), 4);
  EXPECT_EQ(Prefs::GetFloat("a", 0.5f), 0.5f);
  EXPECT_EQ(Prefs::GetString("a", "d"), "d");
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_EQ(log_->CountLevel(LogLevel::Error), 0u) << "reads are quiet";
  EXPECT_FALSE(Prefs::SetInt("a", 1));
  EXPECT_FALSE(Prefs::SetFloat("a", 1.0f));
  EXPECT_FALSE(Prefs::SetString("a", "x"));
  Prefs::DeleteKey("a");
  Prefs::DeleteAll();
  // Three setters and two deletes give one line each. The total below is five as well, so nothing
  // else was logged as an error.
  EXPECT_EQ(log_->Count(LogLevel::Error, "Prefs: no store attached"), 5u);
  EXPECT_EQ(log_->CountLevel(LogLevel::Error), 5u);
}

TEST_F(PrefsStoreTest, FacadeForwardsToTheAttachedStore) {
  Prefs::Attach(Db());
  EXPECT_TRUE(Prefs::IsAttached());
  EXPECT_FALSE(fs::exists(Db())) << "attaching touches no file";
  EXPECT_TRUE(Prefs::SetInt("i", 8));
  EXPECT_TRUE(Prefs::SetFloat("f", 0.25f));
  EXPECT_TRUE(Prefs::SetString("s", "text"));
  EXPECT_EQ(Prefs::GetInt("i"), 8);
  EXPECT_EQ(Prefs::GetFloat("f"), 0.25f);
  EXPECT_EQ(Prefs::GetString("s"), "text");
  EXPECT_TRUE(Prefs::HasKey("s"));
  Prefs::DeleteKey("s");
  EXPECT_FALSE(Prefs::HasKey("s"));
  // A second store reads the value while the facade is still attached, so the write was committed
  // at once and not held until Detach.
  EXPECT_EQ(PrefsStore(Db()).GetInt("i"), 8) << "the facade writes through to the file";

  Prefs::Detach();
  EXPECT_FALSE(Prefs::IsAttached());
  EXPECT_EQ(Prefs::GetInt("i", -1), -1);

  // The int is still in the file from the first attachment, so its absence below is the work of
  // DeleteAll.
  Prefs::Attach(Db());
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("i"));
  EXPECT_EQ(log_->CountLevel(LogLevel::Error), 0u);
}

// A damaged or hand-edited file may hold anything in a value; a rename moves it as it is.
TEST_F(PrefsStoreTest, RenameKeyMovesAValueOfAnyTypeExactly) {
  // SQL literals covering all of SQLite's storage classes: text (once empty), blob, integer, real
  // and null. They are pasted into the UPDATE as they stand.
  const std::vector<std::string> values = {"''", "'text'", "X'00FF41'", "42", "1.5", "NULL"};
  for (const std::string& value : values) {
    SCOPED_TRACE(value);
    {
      PrefsStore store(Db());
      store.DeleteAll();
      // Only creates the row. The UPDATE then swaps in the value, since the setters cannot write a
      // blob or NULL.
      ASSERT_TRUE(store.SetInt("from", 0));
    }
    Execute(Db(), "UPDATE prefs SET value = " + value + " WHERE key = 'from'");
    const std::string kind = QueryText(Db(), "SELECT typeof(value) FROM prefs WHERE key = ?1", "from");
    // quote() spells a value as an SQL literal, so a blob with a zero byte such as X'00FF41' is
    // compared in full and a text never looks like a number.
    const std::string quoted = QueryText(Db(), "SELECT quote(value) FROM prefs WHERE key = ?1", "from");
    PrefsStore store(Db());
    EXPECT_TRUE(store.RenameKey("from", "to"));
    EXPECT_FALSE(store.HasKey("from"));
    EXPECT_TRUE(store.HasKey("to"));
    store.Close();
    EXPECT_EQ(QueryText(Db(), "SELECT typeof(value) FROM prefs WHERE key = ?1", "to"), kind);
    EXPECT_EQ(QueryText(Db(), "SELECT quote(value) FROM prefs WHERE key = ?1", "to"), quoted);
  }
  EXPECT_EQ(log_->CountLevel(LogLevel::Error), 0u);

  PrefsStore store(Db());
  ASSERT_TRUE(store.SetString("a", "kept"));
  ASSERT_TRUE(store.SetInt("b", 7));
  EXPECT_FALSE(store.RenameKey("a", "b")) << "a taken name is never overwritten";
  EXPECT_EQ(store.GetString("a"), "kept");
  EXPECT_EQ(store.GetInt("b"), 7);
  // Renaming an absent key must fail without creating the target.
  EXPECT_FALSE(store.RenameKey("absent", "c"));
  EXPECT_FALSE(store.HasKey("c"));
  EXPECT_EQ(log_->Count(LogLevel::Error, "Prefs: could not rename 'absent': there is no such key"), 1u);
  EXPECT_EQ(log_->CountContaining("Prefs: could not rename 'a': "), 1u);
}

// SQLite makes a new database 0644 and its -wal and -shm with the database's mode.
TEST_F(PrefsStoreTest, TheStoreAndItsJournalsArePrivateWhateverTheUmask) {
  using testing::ModeOf;
  // With umask 0 nothing is masked off, and with 022 files stay readable by all, so a mode of 0600
  // can only come from the store itself. The folder name shows the mask in decimal: 022 gives
  // new-18.
  for (const mode_t mask : {mode_t{0}, mode_t{022}}) {
    SCOPED_TRACE("umask " + std::to_string(mask));
    testing::UmaskOverride umask(mask);
    const fs::path db = dir_ / ("new-" + std::to_string(mask)) / "data" / "prefs.db";
    PrefsStore store(db);
    ASSERT_TRUE(store.SetInt("a", 1));
    EXPECT_EQ(ModeOf(db), 0600);
    EXPECT_EQ(ModeOf(db.string() + "-wal"), 0600) << "open in WAL mode, so the journal is there";
    EXPECT_EQ(ModeOf(db.string() + "-shm"), 0600);
    // Both folders that the store had to create are private, not just the innermost one.
    EXPECT_EQ(ModeOf(db.parent_path()), 0700);
    EXPECT_EQ(ModeOf(db.parent_path().parent_path()), 0700);
  }

  // A store an older game left readable by all is narrowed when it opens, journals included: another
  // connection holds the -wal and -shm open meanwhile, as a crashed game leaves them.
  {
    PrefsStore store(Db());
    ASSERT_TRUE(store.SetString("s", "old"));
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(Db().c_str(), &other), SQLITE_OK);
  // The update sits in the -wal file, and keeping this connection open keeps both companions on
  // disk for the next steps.
  ASSERT_EQ(sqlite3_exec(other, "UPDATE prefs SET value = 'older' WHERE key = 's'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  for (const char* suffix : {"", "-wal", "-shm"}) fs::permissions(Db().string() + suffix, fs::perms(0644));
  testing::UmaskOverride umask(022);
  {
    PrefsStore store(Db());
    // "older" has been written only to the journal, so reading it shows that the store still uses
    // the journal it narrows.
    EXPECT_EQ(store.GetString("s"), "older");
    for (const char* suffix : {"", "-wal", "-shm"}) EXPECT_EQ(ModeOf(Db().string() + suffix), 0600) << suffix;
  }
  sqlite3_close(other);
}

// The child counts in its own connection and reports each committed value; it only ends by SIGKILL.
[[noreturn]] void CountForever(const fs::path& file, int reportFd) {
  PrefsStore store(file);
  // Goes on from the value that the last round left, so the counter grows across kills.
  int i = store.GetInt("counter", 0);
  for (;;) {
    // The value is reported only after the set has returned, so each number the parent reads was
    // already stored. The store must not be behind it after a kill.
    store.SetInt("counter", ++i);
    // If the report cannot be written, the child leaves at once, without running destructors or
    // the test framework's cleanup. The exit code makes that end differ from a kill.
    if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
  }
}

using PrefsCrash = PrefsFixture;

TEST_F(PrefsCrash, SurvivesSigkill) {
  std::mt19937 rng(20261230);
  // Delays of 0 to 6 ms let the kill fall at different moments, such as during opening, in the
  // middle of a write or between two writes.
  std::uniform_int_distribution<int> delayUs(0, 6000);
  // Carries the checked value into the next round, whose child counts on from it.
  int stored = 0;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // The first child must commit at least once, so there is a value to check from the start.
    const testing::KilledWriter child =
        testing::KillWhileWriting([this](int fd) { CountForever(Db(), fd); }, stored, round == 0 ? 5000 : 0,
                                  std::chrono::microseconds(delayUs(rng)));
    ASSERT_TRUE(child.killed) << "the child ended on its own";
    if (round == 0) {
      ASSERT_TRUE(child.reported);
    }
    const int last = child.last;

    // Opening the file after a kill lets SQLite recover whatever the dead child left in the
    // journal.
    PrefsStore check(Db());
    const int value = check.GetInt("counter", -1);
    EXPECT_GE(value, 1);
    // If 41 was the last report, the child may have stored 42 and died before reporting it, so 41
    // and 42 are both right. A 40 would be a lost commit.
    EXPECT_TRUE(value == last || value == last + 1) << "stored " << value << ", last reported " << last;
    stored = value;
  }
  EXPECT_EQ(QueryText(Db(), "PRAGMA integrity_check"), "ok");
  // A store taken for corrupt would have been moved aside with a log line, so the count also shows
  // that no kill led to that.
  EXPECT_EQ(log_->CountLevel(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace engine
