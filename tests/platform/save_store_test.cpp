/*
 * Exercises the save store against storage it really writes. The SaveStoreTest cases run once with
 * entries in Prefs and once with entries in files, and the cases after them cover what is special
 * to one location or to having no engine. A typical test saves through SaveStore, reaches past it
 * to change the file or the Prefs value, then checks the status of the next load: Missing,
 * Unreadable for bytes the store will not accept, or Unavailable when it cannot serve the request.
 * Saving needs a live World, which holds the data folder and captures the log that many tests
 * count lines in.
 */
#include "platform/save_store.h"

#include "engine/prefs.h"
#include "engine/testing/disk_full.h"
#include "engine/testing/file_modes.h"
#include "engine/testing/world.h"
#include "platform/base64.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::testing::DiskFull;
using engine::testing::World;
using namespace std::string_literals;

// Tests of the file location pass true and tests of the Prefs location pass false.
World::Options DevMode(bool on) {
  World::Options options;
  options.devMode = on;
  return options;
}

// Begins as a PNG does but breaks off after a few bytes, so it is no complete image. The round
// trip therefore shows that the store takes such bytes and returns them unchanged.
const std::vector<std::uint8_t> kPng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0,
                                        0,    13,  'I', 'H', 'D',  'R',  1,    2,    3};

// Leaves `encrypt` at its default, which the tests rely on being on. Passing "" gives a config
// that can derive no key, and passing another text gives one that cannot open entries sealed under
// the default password.
SaveConfig Config(SaveLocation location, std::string password = "Rm4!qTz8#wLp2%Ns7") {
  SaveConfig config;
  config.location = location;
  config.password = std::move(password);
  return config;
}

// Keeps each byte, zeros included, so that find can search the whole blob.
std::string AsTextForTest(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Binary mode keeps line ends and zero bytes as they are. A file that cannot be opened reads as an
// empty string, not as a failure.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Flips one bit of the byte at `at` of what is kept for `name`, behind the store's back.
void Damage(SaveLocation location, std::string_view name, std::size_t at) {
  // XOR with 0x01 is its own inverse: 0x41 becomes 0x40, and a second call with the same `at`
  // makes it 0x41 again. The entry must exist and `at` must be below BlobSize.
  if (location == SaveLocation::Files) {
    const fs::path file = SaveStore::FilePath(name);
    std::string bytes = ReadFile(file);
    bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
    // The temporary stream is closed at the end of this statement, so the next load sees the
    // changed bytes.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  } else {
    // The flip is made in the decoded bytes and the result encoded again. The value stays valid
    // Base64, so a refusal comes from the entry's own check and not from the decoder.
    std::vector<std::uint8_t> blob = *Base64::Decode(engine::Prefs::GetString(SaveStore::PrefsKey(name)));
    blob[at] ^= 0x01;
    engine::Prefs::SetString(SaveStore::PrefsKey(name), Base64::Encode(blob));
  }
}

// Counts decoded bytes in Prefs, not Base64 characters, so that every index below the result is
// one Damage can use.
std::size_t BlobSize(SaveLocation location, std::string_view name) {
  return location == SaveLocation::Files ? ReadFile(SaveStore::FilePath(name)).size()
                                         : Base64::Decode(engine::Prefs::GetString(SaveStore::PrefsKey(name)))->size();
}

class SaveStoreTest : public ::testing::TestWithParam<SaveLocation> {
 protected:
  // GoogleTest sets the parameter before it constructs the fixture, so member initialisers may
  // already call GetParam.
  SaveConfig config_ = Config(GetParam());
  World world_{DevMode(GetParam() == SaveLocation::Files)};
};

TEST_P(SaveStoreTest, TextsAndTexturesRoundTrip) {
  // Covers the empty text, multi-byte UTF-8, a zero byte inside and a long text. The `s` suffix
  // matters: without it the string with the zero byte would end after "nul".
  const std::vector<std::string> texts = {"", "<GameData/>", "h\xc3\xa9llo \xe2\x9a\xbe", "nul\0inside"s,
                                          std::string(100000, 'x')};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string name = "text" + std::to_string(i);
    // An entry not yet written has to be Missing, which a caller can tell apart from one that is
    // there but cannot be read.
    EXPECT_FALSE(SaveStore::Exists(name, config_));
    EXPECT_EQ(SaveStore::LoadText(name, config_).status, SaveStatus::Missing);
    ASSERT_TRUE(SaveStore::SaveText(name, texts[i], config_));
    EXPECT_TRUE(SaveStore::Exists(name, config_));
    SaveRead<std::string> read = SaveStore::LoadText(name, config_);
    ASSERT_TRUE(read.Ok()) << read.reason;
    EXPECT_EQ(read.value, texts[i]);
  }
  ASSERT_TRUE(SaveStore::SaveText("text1", "replaced", config_));
  EXPECT_EQ(SaveStore::LoadText("text1", config_).value, "replaced");

  // The name is a whole URL, with slashes, a colon and a question mark that could not all stand in
  // a plain file name.
  ASSERT_TRUE(SaveStore::SaveTexture("https://cdn.example.com/promo/icon.png?v=2", kPng, config_));
  SaveRead<std::vector<std::uint8_t>> image =
      SaveStore::LoadTexture("https://cdn.example.com/promo/icon.png?v=2", config_);
  ASSERT_TRUE(image.Ok()) << image.reason;
  EXPECT_EQ(image.value, kPng);
  // Checked before the refused save further down, which adds a log line of its own. Asking for
  // missing entries must not count as an error either.
  EXPECT_EQ(world_.Logs().CountLevel(LogLevel::Error), 0u);

  // One kind is not read as the other.
  EXPECT_EQ(SaveStore::LoadText("https://cdn.example.com/promo/icon.png?v=2", config_).status, SaveStatus::Unreadable);
  EXPECT_EQ(SaveStore::LoadTexture("text1", config_).status, SaveStatus::Unreadable);
  // The refusal leaves nothing behind: the name does not exist afterwards.
  EXPECT_FALSE(
      SaveStore::SaveTexture("notPng", std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a', 0, 0}, config_));
  EXPECT_FALSE(SaveStore::Exists("notPng", config_));
  EXPECT_EQ(world_.Logs().CountContaining("SaveStore: could not save 'notPng': the bytes are not a PNG image"), 1u);
}

TEST_P(SaveStoreTest, EntriesAreSealedWithAFreshNonceAndTheKeyIsDerivedOnce) {
  // Earlier tests may already have moved the counter, so only the difference from here on is
  // compared.
  const std::uint64_t derivedBefore = SaveStore::KeyDerivations();
  ASSERT_TRUE(SaveStore::SaveText("gameData.json", "<GameData><coins>5</coins></GameData>", config_));
  const std::string first = *SaveStore::StoredBytes("gameData.json", config_);
  // With the save above this makes 21 writes, and with the load below they must all share one
  // derived key.
  for (int i = 0; i < 20; ++i)
    ASSERT_TRUE(SaveStore::SaveText("gameData.json", "<GameData><coins>5</coins></GameData>", config_));
  const std::string second = *SaveStore::StoredBytes("gameData.json", config_);
  EXPECT_NE(first, second) << "the same text is sealed anew each time";
  // Sealing adds the same number of bytes each time, so equal texts give equal sizes even though
  // the bytes differ.
  EXPECT_EQ(first.size(), second.size());
  // Base64 would hide the word "coins" even in an unsealed entry, so the Prefs value is decoded
  // before the search. The file holds the raw bytes already.
  const std::string plainBlob = GetParam() == SaveLocation::Files ? second : AsTextForTest(*Base64::Decode(second));
  EXPECT_EQ(plainBlob.find("coins"), std::string::npos);
  EXPECT_EQ(SaveStore::LoadText("gameData.json", config_).value, "<GameData><coins>5</coins></GameData>");
  EXPECT_EQ(SaveStore::KeyDerivations() - derivedBefore, 1u) << "one key per store, not per write";
}

TEST_P(SaveStoreTest, AKeyPreparedAheadIsTheOneLoadsAndSavesUse) {
  const std::uint64_t derivedBefore = SaveStore::KeyDerivations();
  // PrepareKey answers whether this call started a derivation, not whether a key can be used. It
  // is false without a password, while the key is on its way and once it is known.
  EXPECT_FALSE(SaveStore::PrepareKey(Config(GetParam(), ""))) << "no password, nothing to derive";
  ASSERT_TRUE(SaveStore::PrepareKey(config_)) << "the salt is made now, the key on a worker";
  EXPECT_FALSE(SaveStore::PrepareKey(config_)) << "already on its way";
  // This save may arrive while the worker is still deriving. It has to end up with that key and
  // not derive a second one, which the count below checks.
  ASSERT_TRUE(SaveStore::SaveText("gameData.json", "progress", config_));
  EXPECT_EQ(SaveStore::LoadText("gameData.json", config_).value, "progress");
  EXPECT_FALSE(SaveStore::PrepareKey(config_)) << "already known";
  // Compared before the second password comes in, since its key is a derivation of its own.
  EXPECT_EQ(SaveStore::KeyDerivations() - derivedBefore, 1u) << "the save took the prepared key";
  // A key prepared for one password is never used for another.
  const SaveConfig other = Config(GetParam(), "another password");
  ASSERT_TRUE(SaveStore::PrepareKey(other));
  ASSERT_TRUE(SaveStore::SaveText("other", "theirs", other));
  EXPECT_EQ(SaveStore::LoadText("other", config_).status, SaveStatus::Unreadable);
  EXPECT_EQ(SaveStore::LoadText("other", other).value, "theirs");
  // Using another password in between must not spoil the first one's entries.
  EXPECT_EQ(SaveStore::LoadText("gameData.json", config_).value, "progress");
  EXPECT_EQ(world_.Logs().CountLevel(LogLevel::Error), 0u);
}

TEST_P(SaveStoreTest, EveryFlippedBitIsDetectedAndTheBytesCanBeKeptAside) {
  ASSERT_TRUE(SaveStore::SaveText("gameData.json", "<GameData/>", config_));
  const std::size_t size = BlobSize(GetParam(), "gameData.json");
  // Each byte of the blob has its turn, so no part of an entry may go unchecked on load.
  for (std::size_t at = 0; at < size; ++at) {
    Damage(GetParam(), "gameData.json", at);
    SaveRead<std::string> read = SaveStore::LoadText("gameData.json", config_);
    EXPECT_EQ(read.status, SaveStatus::Unreadable) << "byte " << at;
    // The second flip restores the byte. That the entry then loads again also shows that the
    // failed load neither changed nor removed it.
    Damage(GetParam(), "gameData.json", at);
    ASSERT_TRUE(SaveStore::LoadText("gameData.json", config_).Ok()) << "byte " << at;
  }

  // This damage is not undone, so MoveAside gets an entry that really is unreadable.
  Damage(GetParam(), "gameData.json", size - 1);
  const std::string damaged = *SaveStore::StoredBytes("gameData.json", config_);
  std::optional<std::string> aside = SaveStore::MoveAside("gameData.json", config_);
  ASSERT_TRUE(aside);
  // rfind with position 0 can match only at the start, which makes it a starts-with test.
  EXPECT_EQ(aside->rfind("gameData.json.corrupt-", 0), 0u);
  // "<name>.corrupt-YYYYMMDDTHHMMSSZ"
  ASSERT_EQ(aside->size(), std::string("gameData.json.corrupt-").size() + 16);
  // The 16 characters after the prefix are eight date digits, the T, six time digits and this Z.
  EXPECT_EQ(aside->back(), 'Z');
  EXPECT_FALSE(SaveStore::Exists("gameData.json", config_));
  EXPECT_EQ(SaveStore::StoredBytes(*aside, config_), damaged) << "the bad copy is kept byte for byte";

  // A second bad entry within the same second gets a name of its own.
  ASSERT_TRUE(SaveStore::SaveText("gameData.json", "again", config_));
  // MoveAside does not ask whether an entry is bad: the healthy "again" is moved as well. Both
  // moves usually fall within one second, so the time alone would give them the same name.
  std::optional<std::string> second = SaveStore::MoveAside("gameData.json", config_);
  ASSERT_TRUE(second);
  EXPECT_NE(*second, *aside);
  EXPECT_EQ(SaveStore::StoredBytes(*aside, config_), damaged);
  EXPECT_EQ(SaveStore::MoveAside("gameData.json", config_), std::nullopt) << "nothing left to move";
}

TEST_P(SaveStoreTest, SwappedEntriesAndWrongPasswordsAreUnreadable) {
  ASSERT_TRUE(SaveStore::SaveText("a", "coins 1", config_));
  ASSERT_TRUE(SaveStore::SaveText("b", "coins 999", config_));
  // The copy of b is undamaged and sealed under the right key. Only its name is wrong, so nothing
  // but the tie between name and contents can refuse it.
  if (GetParam() == SaveLocation::Files) {
    fs::copy_file(SaveStore::FilePath("b"), SaveStore::FilePath("a"), fs::copy_options::overwrite_existing);
  } else {
    engine::Prefs::SetString(SaveStore::PrefsKey("a"), engine::Prefs::GetString(SaveStore::PrefsKey("b")));
  }
  EXPECT_EQ(SaveStore::LoadText("a", config_).status, SaveStatus::Unreadable) << "the name is bound into each entry";
  // A wrong password gives the same status as damaged bytes.
  EXPECT_EQ(SaveStore::LoadText("b", Config(GetParam(), "wrong password")).status, SaveStatus::Unreadable);
  EXPECT_TRUE(SaveStore::LoadText("b", config_).Ok());

  // No password is the store's problem, not the entry's: it is not reported as unreadable.
  SaveRead<std::string> noPassword = SaveStore::LoadText("b", Config(GetParam(), ""));
  EXPECT_EQ(noPassword.status, SaveStatus::Unavailable);
  // With encryption on and no password, a save is refused and does not fall back to plain text.
  // The load below shows the old entry still stands.
  EXPECT_FALSE(SaveStore::SaveText("b", "in clear?", Config(GetParam(), "")));
  EXPECT_TRUE(SaveStore::LoadText("b", config_).Ok());

  // Plain entries (encryption off) carry a digest; with encryption on they are not accepted.
  SaveConfig plain = config_;
  // Only this flag differs from config_; location and password are the same, so the flag alone
  // decides the results below.
  plain.encrypt = false;
  ASSERT_TRUE(SaveStore::SaveText("plain", "open text", plain));
  EXPECT_EQ(SaveStore::LoadText("plain", plain).value, "open text");
  EXPECT_EQ(SaveStore::LoadText("plain", config_).status, SaveStatus::Unreadable);
  Damage(GetParam(), "plain", 5);
  EXPECT_EQ(SaveStore::LoadText("plain", plain).status, SaveStatus::Unreadable);
}

TEST_P(SaveStoreTest, NamesNeverEscapeOrCollide) {
  // The list mixes paths that climb or are absolute, separators, names differing only by case, a
  // zero byte after a name that also stands alone, long names sharing their first 300 characters,
  // and names that look like the store's own files.
  const std::vector<std::string> names = {"../x",
                                          "/etc/passwd",
                                          "a/b",
                                          "a:b",
                                          "ab",
                                          "AB",
                                          "Ab",
                                          "..",
                                          ".",
                                          "a\\b",
                                          "nul\0name"s,
                                          "nul",
                                          "\xc3\xa9",
                                          std::string(100, 'n'),
                                          std::string(101, 'n'),
                                          std::string(300, 'n'),
                                          std::string(300, 'n') + "x",
                                          "store.salt",
                                          "x.save"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    ASSERT_TRUE(SaveStore::SaveText(names[i], "value " + std::to_string(i), config_)) << i;
  }
  // Reading starts only after all names are saved, so a collision shows up as a later value. If
  // "ab" and "AB" shared one place, entry 4 would answer "value 5".
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(SaveStore::LoadText(names[i], config_).value, "value " + std::to_string(i)) << i;
  }
  if (GetParam() == SaveLocation::Files) {
    const fs::path folder = world_.DataPath() / "saves";
    std::set<std::string> files;
    for (const std::string& name : names) {
      const fs::path file = SaveStore::FilePath(name);
      EXPECT_EQ(file.parent_path(), folder);
      std::string lower = file.filename().string();
      // tolower takes only values that fit an unsigned char or EOF, so the parameter type keeps
      // bytes above 0x7F from arriving as negative numbers.
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
      // A file name that is lowercase already cannot meet another one on a file system that
      // ignores case.
      EXPECT_EQ(lower, file.filename().string()) << "no two names may differ only by case";
      // 255 bytes is the usual limit for one file name, so the 300-character names cannot be used
      // as they are.
      EXPECT_LE(file.filename().string().size(), 255u);
      files.insert(file.filename().string());
    }
    // The set drops duplicates, so equal sizes mean that each name has a file of its own.
    EXPECT_EQ(files.size(), names.size());
    std::size_t inFolder = 0;
    for (const auto& entry : fs::recursive_directory_iterator(world_.DataPath())) {
      if (entry.is_regular_file() && entry.path().parent_path() == folder) inFolder++;
    }
    EXPECT_EQ(inFolder, names.size() + 1) << "the entries and the store's salt, nothing else";
    // Taken literally, "../x" inside the saves folder would have created this file.
    EXPECT_FALSE(fs::exists(world_.DataPath() / "x"));
    EXPECT_FALSE(fs::exists(world_.DataPath() / "a"));
  }
  // Has to come before the refused names below, which log.
  EXPECT_EQ(world_.Logs().CountLevel(LogLevel::Error), 0u);

  // An empty name is turned down by each call in its own way: false, Unavailable, no value or an
  // empty path.
  EXPECT_FALSE(SaveStore::SaveText("", "no name", config_));
  EXPECT_FALSE(SaveStore::Exists("", config_));
  EXPECT_EQ(SaveStore::LoadText("", config_).status, SaveStatus::Unavailable);
  EXPECT_EQ(SaveStore::MoveAside("", config_), std::nullopt);
  // 4097 is one byte over the limit that the message names.
  EXPECT_FALSE(SaveStore::SaveText(std::string(4097, 'n'), "too long", config_));
  EXPECT_EQ(SaveStore::FilePath(""), fs::path());
  // One line in all, so the other calls with an empty name do not repeat this message.
  EXPECT_EQ(world_.Logs().CountContaining("SaveStore: cannot save an entry without a name"), 1u);
  EXPECT_EQ(world_.Logs().CountContaining("is longer than 4096 bytes"), 1u);
}

TEST_P(SaveStoreTest, AFailedWriteKeepsTheOldEntry) {
  ASSERT_TRUE(SaveStore::SaveText("gameData.json", "old", config_));
  {
    // Writes fail while this object lives. The braces end it before the old entry is read and the
    // next save is tried.
    DiskFull full;
    EXPECT_FALSE(SaveStore::SaveText("gameData.json", std::string(10000, 'n'), config_));
  }
  EXPECT_EQ(world_.Logs().CountContaining("SaveStore: could not save 'gameData.json': "), 1u);
  if (GetParam() == SaveLocation::Prefs) {
    EXPECT_EQ(world_.Logs().CountContaining("Prefs did not keep the value"), 1u) << "the failed Set says so";
  }
  // The failed save must not have touched the entry: a reader finds the whole old value, not a
  // part of the new one.
  EXPECT_EQ(SaveStore::LoadText("gameData.json", config_).value, "old");
  if (GetParam() == SaveLocation::Files) {
    for (const auto& entry : fs::directory_iterator(world_.DataPath() / "saves")) {
      EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << "the temp file is removed";
    }
  }
  EXPECT_TRUE(SaveStore::SaveText("gameData.json", "new", config_)) << "the next write tries again";
  EXPECT_EQ(SaveStore::LoadText("gameData.json", config_).value, "new");
}

TEST_P(SaveStoreTest, ALostOrDamagedSaltMakesEntriesUnreadableButKeepsThem) {
  ASSERT_TRUE(SaveStore::SaveText("gameData.json", "progress", config_));
  // Kept for comparison after the salt is replaced; the entry must stay byte for byte, though it
  // can no longer be opened.
  const std::string sealed = *SaveStore::StoredBytes("gameData.json", config_);
  if (GetParam() == SaveLocation::Files) {
    std::ofstream(world_.DataPath() / "saves" / "store.salt", std::ios::trunc) << "garbage";
  } else {
    engine::Prefs::SetString("saves/salt", "garbage");
  }
  // The key derived for the first save does not help here: the store notices that the salt has
  // changed and gives that as the reason.
  SaveRead<std::string> read = SaveStore::LoadText("gameData.json", config_);
  EXPECT_EQ(read.status, SaveStatus::Unreadable);
  EXPECT_EQ(read.reason, "the store's salt is unreadable");
  ASSERT_TRUE(SaveStore::SaveText("other", "fresh", config_)) << "a new salt is made, the old one kept";
  EXPECT_EQ(SaveStore::LoadText("other", config_).value, "fresh");
  EXPECT_EQ(SaveStore::StoredBytes("gameData.json", config_), sealed);
  EXPECT_EQ(world_.Logs().CountContaining("the store's salt was unreadable; kept it aside"), 1u);
  if (GetParam() == SaveLocation::Files) {
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(world_.DataPath() / "saves")) {
      // The name of the salt kept aside ends in a time, so it is found by its beginning. `kept`
      // turns true only if the old contents are there too.
      if (entry.path().filename().string().rfind("store.salt.corrupt-", 0) == 0)
        kept = ReadFile(entry.path()) == "garbage";
    }
    EXPECT_TRUE(kept);
  }
}

// The last argument names the runs, so a failure shows "Prefs" or "Files" in place of an index.
INSTANTIATE_TEST_SUITE_P(Locations, SaveStoreTest, ::testing::Values(SaveLocation::Prefs, SaveLocation::Files),
                         [](const auto& test) { return test.param == SaveLocation::Files ? "Files" : "Prefs"; });

TEST(SaveStoreFiles, LeftoverTempFilesOfAKilledWriterAreSwept) {
  World world(DevMode(true));
  const fs::path folder = world.DataPath() / "saves";
  fs::create_directories(folder);
  const fs::path stale = folder / "61.save.tmp-99999-1";
  const fs::path fresh = folder / "62.save.tmp-99999-2";
  const fs::path foreign = folder / "notes.txt";
  for (const fs::path& file : {stale, fresh, foreign}) std::ofstream(file) << "x";
  // The stale and the foreign file are both an hour old, so only its name spares the foreign one.
  // The fresh file has a temp name like the stale one, so only its age spares it.
  fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(1));
  fs::last_write_time(foreign, fs::file_time_type::clock::now() - std::chrono::hours(1));
  // Nothing asks for a sweep directly; an ordinary save is enough to bring it about.
  ASSERT_TRUE(SaveStore::SaveText("a", "value", Config(SaveLocation::Files)));
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(fresh)) << "it may belong to a write in progress";
  EXPECT_TRUE(fs::exists(foreign)) << "only the store's own temp files";
}

// Runs `sql` on the world's prefs.db behind the store's back; answers the first column of the first row.
std::string OnPrefsDb(const World& world, const std::string& sql, const std::string& key = "") {
  sqlite3* db = nullptr;
  // Stays as the answer if the file cannot be opened, the SQL cannot be prepared or the step
  // fails.
  std::string result = "<error>";
  const fs::path file = world.DataPath() / "prefs.db";
  if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
      // SQLITE_TRANSIENT makes SQLite copy the key. Without a key nothing is bound, so such SQL
      // must not contain ?1.
      if (!key.empty()) sqlite3_bind_text(statement, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      const int rc = sqlite3_step(statement);
      if (rc == SQLITE_ROW) {
        // The pointer is valid only until the statement is finalized, so the text is copied into
        // `result` first. A NULL column gives a null pointer.
        const auto* text = sqlite3_column_text(statement, 0);
        result = text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
      } else if (rc == SQLITE_DONE) {
        result = "<none>";
      }
    }
    // Finalizing a null statement does nothing, so this also holds when preparing failed.
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return result;
}

// What a damaged or hand-edited prefs.db may hold where a sealed text belongs.
const std::vector<std::string> kOddValues = {"''", "X'00FF7F'", "X''", "42", "-1.5", "NULL"};

// The row under `key` as SQLite holds it: its type and its exact value.
std::string RowOf(const World& world, const std::string& key) {
  // typeof keeps an empty text apart from an empty blob. quote writes NULL as a word, so the
  // joined text does not itself become NULL; a text ab reads as text:'ab'.
  return OnPrefsDb(world, "SELECT typeof(value) || ':' || quote(value) FROM prefs WHERE key = ?1", key);
}

TEST(SaveStorePrefs, AnEntryHoldingAnyValueIsKeptAsideWholeAndWrittenAnew) {
  for (const std::string& value : kOddValues) {
    SCOPED_TRACE(value);
    World world(DevMode(false));
    const SaveConfig config = Config(SaveLocation::Prefs);
    const std::string key = SaveStore::PrefsKey("gameData.json");
    ASSERT_TRUE(SaveStore::SaveText("gameData.json", "progress", config));
    // The value is pasted in as an SQL literal, because blobs, numbers and NULL could not be bound
    // as text. The key is bound as usual.
    OnPrefsDb(world, "UPDATE prefs SET value = " + value + " WHERE key = ?1", key);
    // SQLite may convert a value when it stores it, so the row is read back and that form, not the
    // literal, is what the kept copy must match.
    const std::string odd = RowOf(world, key);
    ASSERT_NE(odd.find(':'), std::string::npos) << odd;
    // Even a NULL or an empty value counts as an entry that is there: the answer is Unreadable,
    // not Missing.
    EXPECT_EQ(SaveStore::LoadText("gameData.json", config).status, SaveStatus::Unreadable);

    const std::optional<std::string> kept = SaveStore::MoveAside("gameData.json", config);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->rfind("gameData.json.corrupt-", 0), 0u) << *kept;
    EXPECT_EQ(RowOf(world, SaveStore::PrefsKey(*kept)), odd) << "kept exactly as it was, type and all";
    EXPECT_FALSE(SaveStore::Exists("gameData.json", config));
    ASSERT_TRUE(SaveStore::SaveText("gameData.json", "new progress", config));
    EXPECT_EQ(SaveStore::LoadText("gameData.json", config).value, "new progress");
    EXPECT_EQ(RowOf(world, SaveStore::PrefsKey(*kept)), odd) << "the new entry leaves the kept one alone";
    EXPECT_EQ(world.Logs().CountContaining("could not move"), 0u);
  }
}

TEST(SaveStorePrefs, ASaltHoldingAnyValueIsKeptAsideWholeAndANewOneMade) {
  for (const std::string& value : kOddValues) {
    SCOPED_TRACE(value);
    World world(DevMode(false));
    const SaveConfig config = Config(SaveLocation::Prefs);
    ASSERT_TRUE(SaveStore::SaveText("gameData.json", "progress", config));
    OnPrefsDb(world, "UPDATE prefs SET value = " + value + " WHERE key = 'saves/salt'");
    const std::string odd = RowOf(world, "saves/salt");

    // The save does not need the old entry, which the lost salt has made unreadable; it replaces
    // it under the new key.
    ASSERT_TRUE(SaveStore::SaveText("gameData.json", "new progress", config)) << "a new salt, then the entry";
    EXPECT_EQ(SaveStore::LoadText("gameData.json", config).value, "new progress");
    EXPECT_EQ(world.Logs().CountContaining("the store's salt was unreadable; kept it aside"), 1u);
    const std::string aside = OnPrefsDb(world, "SELECT key FROM prefs WHERE key LIKE 'saves/salt.corrupt-%'");
    ASSERT_EQ(aside.rfind("saves/salt.corrupt-", 0), 0u) << aside;
    EXPECT_EQ(RowOf(world, aside), odd);
    EXPECT_EQ(RowOf(world, "saves/salt").rfind("text:'1:", 0), 0u) << "the new salt is a proper record";
  }
}

// What the file store writes is the player's alone, whatever the umask; older, wider files and its
// folder are narrowed when the store reads or writes them.
TEST(SaveStoreFiles, EntriesSaltAndKeptCopiesArePrivate) {
  using engine::testing::ModeOf;
  // Mask 0 takes no permission away, so the narrow modes must come from the store itself. 022 is a
  // common default.
  for (const mode_t mask : {mode_t{0}, mode_t{022}}) {
    SCOPED_TRACE("umask " + std::to_string(mask));
    // Set before the World is made, so that what it and the store create falls under this mask.
    engine::testing::UmaskOverride umask(mask);
    World world(DevMode(true));
    const SaveConfig config = Config(SaveLocation::Files);
    ASSERT_TRUE(SaveStore::SaveText("gameData.json", "progress", config));
    const fs::path folder = world.DataPath() / "saves";
    EXPECT_EQ(ModeOf(folder), 0700);
    EXPECT_EQ(ModeOf(SaveStore::FilePath("gameData.json")), 0600);
    EXPECT_EQ(ModeOf(folder / "store.salt"), 0600);

    // As an older game left them.
    fs::permissions(folder, fs::perms(0755));
    // The files are widened after the store has made them, so the load below has to narrow files
    // that already exist.
    fs::permissions(SaveStore::FilePath("gameData.json"), fs::perms(0644));
    fs::permissions(folder / "store.salt", fs::perms(0644));
    EXPECT_EQ(SaveStore::LoadText("gameData.json", config).value, "progress");
    EXPECT_EQ(ModeOf(SaveStore::FilePath("gameData.json")), 0600) << "narrowed when read";
    EXPECT_EQ(ModeOf(folder / "store.salt"), 0600);
    const std::optional<std::string> kept = SaveStore::MoveAside("gameData.json", config);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(ModeOf(SaveStore::FilePath(*kept)), 0600);
    ASSERT_TRUE(SaveStore::SaveText("other", "x", config));
    EXPECT_EQ(ModeOf(folder), 0700) << "the store's own folder is narrowed when written";
    EXPECT_EQ(ModeOf(SaveStore::FilePath("other")), 0600);
  }
}

TEST(SaveStoreFiles, AnEntryThatIsNoRegularFileIsUnavailableAtOnceAndKept) {
  World world(DevMode(true));
  const SaveConfig config = Config(SaveLocation::Files);
  // This first save also creates the saves folder, which mkfifo and create_directory below need.
  ASSERT_TRUE(SaveStore::SaveText("first", "value", config));
  const fs::path fifo = SaveStore::FilePath("fifo");
  const fs::path folder = SaveStore::FilePath("folder");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(folder);
  for (const fs::path& file : {fifo, folder}) {
    SCOPED_TRACE(file.string());
    const auto start = std::chrono::steady_clock::now();
    // Reading a FIFO used to wait for a writer for ever.
    const SaveRead<std::string> read = SaveStore::LoadText(file == fifo ? "fifo" : "folder", config);
    // The limit is generous, so a slow machine passes while a read that waits for a writer does
    // not.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Unavailable and not Unreadable: nothing was read, so nothing can be said about the contents.
    EXPECT_EQ(read.status, SaveStatus::Unavailable);
    EXPECT_NE(read.reason.find("is not a regular file"), std::string::npos) << read.reason;
    EXPECT_TRUE(fs::exists(file));
  }
  EXPECT_EQ(SaveStore::LoadText("first", config).value, "value");
}

TEST(SaveStoreWithoutEngine, AnswersUnavailable) {
  // Catches the log lines in place of a World, which this test must not have.
  engine::testing::LogCapture log;
  const SaveConfig config = Config(SaveLocation::Prefs);
  EXPECT_FALSE(SaveStore::Exists("a", config));
  EXPECT_EQ(SaveStore::LoadText("a", config).status, SaveStatus::Unavailable);
  EXPECT_FALSE(SaveStore::SaveText("a", "x", config));
  EXPECT_EQ(SaveStore::FilePath("a"), fs::path());
  // Four calls but two lines: not every call that is turned down logs.
  EXPECT_EQ(log->CountContaining("no engine is running"), 2u);
}

}  // namespace
}  // namespace platform
