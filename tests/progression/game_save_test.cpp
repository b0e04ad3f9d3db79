/*
 * Checks how the game record is created, saved, reloaded and rescued, with the world's devMode
 * flag choosing between prefs rows and files as the store. The usual path is to open a world on a
 * folder, change the record that CurrentGameData returns by reference, save it, end the world and
 * open another on the same folder to see what a restart finds. Damage is done to the stored entry
 * while a world is open, and the next world has to cope with it. The last part lets a child
 * process save without pause, kills it after a random delay and checks that one whole record is
 * left.
 */
#include "progression/game_save.h"

#include "engine/prefs.h"
#include "engine/testing/disk_full.h"
#include "engine/testing/env_override.h"
#include "engine/testing/killed_writer.h"
#include "engine/testing/temp_folder.h"
#include "engine/testing/world.h"
#include "foundation/xml_serializer.h"
#include "platform/base64.h"
#include "platform/save_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::testing::DiskFull;
using engine::testing::EnvOverride;
using engine::testing::World;
using platform::SaveStore;

// With devMode true an entry is a file in the saves folder; with false it is a row in prefs.
// Worlds opened on the same dir see the same entries.
World::Options In(const fs::path& dir, bool devMode) {
  World::Options options;
  options.dataPath = dir;
  options.devMode = devMode;
  return options;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Flips one bit of the last byte kept for the entry, behind the store's back.
void FlipLastByte(bool devMode, std::string_view name) {
  if (devMode) {
    // The entry must exist and hold at least one byte, as back() on an empty string is undefined.
    std::string bytes = ReadFile(SaveStore::FilePath(name));
    bytes.back() = static_cast<char>(bytes.back() ^ 0x01);
    std::ofstream(SaveStore::FilePath(name), std::ios::binary | std::ios::trunc) << bytes;
  } else {
    // Prefs hold the bytes as Base64 text. The bit is flipped in the decoded bytes and the result
    // encoded again, so the text still decodes and the damage is found in the content.
    std::vector<std::uint8_t> blob = *platform::Base64::Decode(engine::Prefs::GetString(SaveStore::PrefsKey(name)));
    blob.back() ^= 0x01;
    engine::Prefs::SetString(SaveStore::PrefsKey(name), platform::Base64::Encode(blob));
  }
}

// The save folder's files other than temp files a killed writer may have left.
std::vector<std::string> KeptFiles(const fs::path& dataDir) {
  std::vector<std::string> names;
  // The iterator promises no order, so callers can rely on which names are present and how many,
  // not on their sequence.
  for (const auto& entry : fs::directory_iterator(dataDir / "saves")) {
    const std::string name = entry.path().filename().string();
    if (name.find(".tmp-") == std::string::npos) names.push_back(name);
  }
  return names;
}

// The parameter picks the store: true for files, false for prefs. The folder is a member, so it
// outlives each world that a test opens on it.
class GameSaveTest : public ::testing::TestWithParam<bool> {
 protected:
  bool DevMode() const { return GetParam(); }
  engine::testing::TempFolder folder_;
};

TEST_P(GameSaveTest, FirstStartMakesAndStoresANewSave) {
  World world(In(folder_.Path(), DevMode()));
  const DateTime startedAt = DateTime::Now();
  const GameData& data = GameSave::CurrentGameData();
  EXPECT_EQ(data.coins, 0);
  EXPECT_EQ(data.stage, 0);
  EXPECT_EQ(data.bestScore, 0);
  EXPECT_EQ(data.selectedBat, "b0");
  EXPECT_EQ(data.bats, std::vector<std::string>{"b0"});
  EXPECT_EQ(data.lastStageLogged, -1);
  EXPECT_FALSE(data.gotNewbiePrize);
  EXPECT_FALSE(data.dirty);
  EXPECT_EQ(data.firstLoginTime, startedAt) << "the frozen device clock at start-up";
  EXPECT_EQ(world.LogCount("GD: new save"), 1u);
  EXPECT_FALSE(world.Logged("XS - Deserialize gameData.json")) << "what was just written is not read back";

  EXPECT_EQ(XMLSerializer::Deserialize<GameData>(GameSave::SavePath), data);
  // A second call has to hand back the record in memory; loading or creating it again would drop
  // unsaved changes.
  GameSave::CurrentGameData();
  EXPECT_EQ(world.LogCount("GD: new save"), 1u) << "loaded once per run";
  EXPECT_EQ(world.Logs().CountLevel(LogLevel::Error), 0u);
  EXPECT_EQ(world.Logs().CountLevel(LogLevel::Warning), 0u);
}

TEST_P(GameSaveTest, ARestartLoadsExactlyWhatWasSaved) {
  GameData saved;
  {
    World world(In(folder_.Path(), DevMode()));
    GameData& data = GameSave::CurrentGameData();
    data.bestScore = 1234;
    data.stage = 3;
    data.coins = 57;
    data.bats.push_back("b4");
    data.selectedBat = "b4";
    ASSERT_TRUE(GameSave::SaveGameData());
    // SetDirty stores the record by itself: no save follows it here, yet the restart finds the
    // flag set.
    GameSave::SetDirty();
    saved = data;
    EXPECT_TRUE(saved.dirty);
  }
  World world(In(folder_.Path(), DevMode()));
  // Moves the clock on before the record is loaded, so a first login wrongly taken from the
  // current time would differ from the saved one by 30 hours.
  world.AdvanceClock(std::chrono::hours(30));
  const GameData& loaded = GameSave::CurrentGameData();
  EXPECT_EQ(loaded, saved);
  EXPECT_EQ(loaded.firstLoginTime.Ticks(), saved.firstLoginTime.Ticks()) << "to the tick";
  EXPECT_TRUE(loaded.dirty) << "the reminders are never scheduled again for this save";
  EXPECT_EQ(world.LogCount("GD: new save"), 0u);
}

TEST_P(GameSaveTest, EveryChangeIsWrittenOnceAndASaveWithoutOneWritesNothing) {
  World world(In(folder_.Path(), DevMode()));
  GameData& data = GameSave::CurrentGameData();
  // Read after the first access, which has already stored the new save; that write is thus not
  // counted below.
  const std::uint64_t writes = platform::SaveStore::Writes();
  EXPECT_TRUE(GameSave::SaveGameData()) << "nothing changed: the store holds it already";
  EXPECT_EQ(platform::SaveStore::Writes(), writes);
  data.coins = 3;
  EXPECT_TRUE(GameSave::SaveGameData());
  // The first of the two saves writes the change to 3 coins, and the second finds the store up to
  // date, so the count rises by one.
  EXPECT_TRUE(GameSave::SaveGameData());
  EXPECT_EQ(platform::SaveStore::Writes(), writes + 1);
  // SetDirty makes the second write. The save after it has nothing new to store, which keeps the
  // total at two.
  GameSave::SetDirty();
  GameSave::SaveGameData();  // as the reminders' scheduling does after SetDirty
  EXPECT_EQ(platform::SaveStore::Writes(), writes + 2);
  EXPECT_EQ(XMLSerializer::Deserialize<GameData>(GameSave::SavePath), data);
}

TEST_P(GameSaveTest, AnUnreadableSaveIsKeptAsideAndANewOneStarts) {
  struct Case {
    const char* name;
    std::function<void()> spoil;
  };
  // Each case fails at a different point: the stored bytes are damaged, the XML is sound but has
  // another root element, or the text is no XML at all.
  const std::vector<Case> cases = {
      {"one byte flipped", [this] { FlipLastByte(DevMode(), GameSave::SavePath); }},
      {"another record",
       [] { SaveStore::SaveText(GameSave::SavePath, "<CurrencySetting/>", XMLSerializer::SaveConfig()); }},
      {"not XML", [] { SaveStore::SaveText(GameSave::SavePath, "{\"coins\": 57}", XMLSerializer::SaveConfig()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so that a copy kept by an earlier case cannot be mistaken for
    // this one's.
    engine::testing::TempFolder dir;
    std::string spoiled;
    {
      World world(In(dir.Path(), DevMode()));
      GameSave::CurrentGameData().coins = 57;
      ASSERT_TRUE(GameSave::SaveGameData());
      // Spoils the entry after the good save and while the world is still open, since the store's
      // location depends on it.
      c.spoil();
      spoiled = *SaveStore::StoredBytes(GameSave::SavePath, XMLSerializer::SaveConfig());
    }
    World world(In(dir.Path(), DevMode()));
    EXPECT_EQ(GameSave::CurrentGameData(), GameData{}) << "a new save";
    EXPECT_EQ(world.LogCount("GD: new save"), 1u);
    const std::string prefix =
        "XS - The entry gameData.json could not be read; kept its bytes as gameData.json.corrupt-";
    ASSERT_EQ(world.Logs().CountContaining(prefix), 1u);
    std::string kept;
    for (const auto& entry : world.Logs().Entries()) {
      if (entry.text.rfind(prefix, 0) == 0) {
        EXPECT_EQ(entry.level, LogLevel::Error);
        // prefix reaches into the copy's name, so the cut is made after the shorter text that ends
        // before it. kept then starts with gameData.json.corrupt- and can be looked up as an
        // entry.
        kept =
            entry.text.substr(std::string("XS - The entry gameData.json could not be read; kept its bytes as ").size());
      }
    }
    EXPECT_EQ(SaveStore::StoredBytes(kept, XMLSerializer::SaveConfig()), spoiled) << "the player's old bytes are kept";
    EXPECT_EQ(XMLSerializer::Deserialize<GameData>(GameSave::SavePath), GameData{}) << "and the new save is stored";
  }
}

TEST_P(GameSaveTest, AFailedWriteKeepsTheStoredRecordAndTheNextSaveRetries) {
  {
    World world(In(folder_.Path(), DevMode()));
    GameSave::CurrentGameData().coins = 10;
    ASSERT_TRUE(GameSave::SaveGameData());
    GameSave::CurrentGameData().coins = 11;
    {
      // Writes fail until the end of this block. Three values tell the saves apart: 10 is stored,
      // 11 fails and stays in memory, 12 is what the restart must find.
      DiskFull full;
      EXPECT_FALSE(GameSave::SaveGameData());
    }
    EXPECT_EQ(GameSave::CurrentGameData().coins, 11) << "the game runs on with the record in memory";
    EXPECT_EQ(world.Logs().CountContaining("SaveStore: could not save 'gameData.json'"), 1u);
    EXPECT_EQ(XMLSerializer::Deserialize<GameData>(GameSave::SavePath)->coins, 10) << "the previous entry stays";
    GameSave::CurrentGameData().coins = 12;
    EXPECT_TRUE(GameSave::SaveGameData());
  }
  World world(In(folder_.Path(), DevMode()));
  EXPECT_EQ(GameSave::CurrentGameData().coins, 12);
}

TEST_P(GameSaveTest, WithoutThePasswordTheStoredSaveIsLeftAlone) {
  {
    World world(In(folder_.Path(), DevMode()));
    GameSave::CurrentGameData().coins = 57;
    ASSERT_TRUE(GameSave::SaveGameData());
  }
  std::string before;
  {
    // Declared before the world, so the override covers the world's whole life and ends after it;
    // the last world can then open the save again.
    EnvOverride none("SLUGGER_ENCRYPTIONPW", "");
    World world(In(folder_.Path(), DevMode()));
    before = *SaveStore::StoredBytes(GameSave::SavePath, XMLSerializer::SaveConfig());
    EXPECT_EQ(GameSave::CurrentGameData().coins, 0) << "a record in memory to play on";
    GameSave::CurrentGameData().coins = 3;
    // A save that cannot be opened for want of a password may be perfectly good. It is therefore
    // neither kept aside nor replaced, and saving is refused for this session so that the 3 coins
    // cannot overwrite the 57.
    EXPECT_FALSE(GameSave::SaveGameData());
    EXPECT_EQ(world.Logs().CountContaining("GD: the save could not be loaded (no password is set)"), 1u);
    EXPECT_EQ(SaveStore::StoredBytes(GameSave::SavePath, XMLSerializer::SaveConfig()), before);
    EXPECT_EQ(world.LogCount("GD: new save"), 0u);
  }
  World world(In(folder_.Path(), DevMode()));
  EXPECT_EQ(GameSave::CurrentGameData().coins, 57);
}

// Prefs cannot take the kept copy while the disk is full: the bad entry stays in place, untouched,
// and the first save once there is room keeps it aside before writing.
TEST(GameSaveDevice, AnUnreadableSaveThatCannotBeKeptAsideIsNotOverwritten) {
  engine::testing::TempFolder dir;
  {
    World world(In(dir.Path(), false));
    GameSave::CurrentGameData().coins = 57;
    ASSERT_TRUE(GameSave::SaveGameData());
    FlipLastByte(false, GameSave::SavePath);
  }
  World world(In(dir.Path(), false));
  // Taken before the first access, because that access loads the entry and tries to move it.
  const std::string spoiled = *SaveStore::StoredBytes(GameSave::SavePath, XMLSerializer::SaveConfig());
  {
    DiskFull full;
    EXPECT_EQ(GameSave::CurrentGameData(), GameData{}) << "a new save to play on";
    GameSave::CurrentGameData().coins = 5;
    EXPECT_FALSE(GameSave::SaveGameData());
  }
  EXPECT_TRUE(world.Logged("XS - The unreadable entry gameData.json could not be moved aside; it is left as it is"));
  EXPECT_EQ(SaveStore::StoredBytes(GameSave::SavePath, XMLSerializer::SaveConfig()), spoiled);

  // No field has changed since the refused save, yet this one has to write: a save that failed
  // must not count as stored, or the 5 coins would be skipped as already saved.
  ASSERT_TRUE(GameSave::SaveGameData());
  EXPECT_EQ(XMLSerializer::Deserialize<GameData>(GameSave::SavePath)->coins, 5);
  EXPECT_EQ(world.Logs().CountContaining("XS - The entry gameData.json could not be read; kept its bytes as "), 1u);
}

// A damaged or hand-edited prefs.db may hold an empty text or a number where the sealed save
// belongs: it is kept aside as it is, and the progress of the next session is saved again.
TEST(GameSaveDevice, ASaveRowOfAnyKindIsKeptAsideAndLaterProgressIsSaved) {
  const std::string key = SaveStore::PrefsKey(GameSave::SavePath);
  struct Case {
    const char* name;
    std::function<void()> spoil;
  };
  // The cases replace the row by an empty text, a whole number and a real number, so reading and
  // copying it must not depend on its being text.
  const std::vector<Case> cases = {
      {"empty text", [&] { engine::Prefs::SetString(key, ""); }},
      {"integer", [&] { engine::Prefs::SetInt(key, 57); }},
      {"real", [&] { engine::Prefs::SetFloat(key, 5.7f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::TempFolder dir;
    {
      World world(In(dir.Path(), false));
      GameSave::CurrentGameData().coins = 57;
      ASSERT_TRUE(GameSave::SaveGameData());
      c.spoil();
    }
    {
      World world(In(dir.Path(), false));
      EXPECT_EQ(GameSave::CurrentGameData(), GameData{}) << "a new save";
      EXPECT_EQ(world.Logs().CountContaining("XS - The entry gameData.json could not be read; kept its bytes as "), 1u);
      // The bad row has been copied by now, so this save may replace it.
      GameSave::CurrentGameData().coins = 9;
      EXPECT_TRUE(GameSave::SaveGameData());
    }
    World world(In(dir.Path(), false));
    EXPECT_EQ(GameSave::CurrentGameData().coins, 9) << "the next session has the new progress";
    // The third session finds a sound entry; a second report would mean that the bad row was still
    // in place.
    EXPECT_EQ(world.Logs().CountContaining("could not be read"), 0u);
  }
}

// Bool runs each test twice, named Prefs for false and Files for true.
INSTANTIATE_TEST_SUITE_P(DeviceAndDev, GameSaveTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Files" : "Prefs"; });

// ---- Killed while saving --------------------------------------------------------------------------

// The record the child writes for its i-th save: every field moves with i.
GameData Expected(int i, const DateTime& first) {
  GameData data;
  // The coins equal i, so the whole record can be rebuilt from them and compared. For i = 25 the
  // stage is 2, the best score 75, the selected bat b7, the last logged stage 1 and the bats b0 to
  // b7; both flags are false.
  data.coins = i;
  data.stage = i / 10;
  data.bestScore = i * 3;
  data.selectedBat = "b" + std::to_string(i % 9);
  data.lastStageLogged = i / 10 - 1;
  // A new record already owns b0, and the loop adds it again from the start, so the list is
  // emptied first.
  data.bats.clear();
  for (int b = 0; b <= i % 9; ++b) data.bats.push_back("b" + std::to_string(b));
  data.firstLoginTime = first;
  data.gotNewbiePrize = i % 2 == 0;
  data.dirty = i % 3 == 0;
  return data;
}

// The child saves for ever and reports each save that returned; it only ends by SIGKILL.
[[noreturn]] void SaveForever(const fs::path& dir, bool devMode, int reportFd) {
  World world(In(dir, devMode));
  // Goes on from the number stored by the round before, so the records keep rising from one child
  // to the next.
  int i = GameSave::CurrentGameData().coins;
  // Expected builds a complete record, so the first login has to be carried over or each save
  // would replace it.
  const DateTime first = GameSave::CurrentGameData().firstLoginTime;
  for (;;) {
    GameSave::CurrentGameData() = Expected(++i, first);
    // _exit ends the child without running destructors or exit handlers. Code 4 means that a save
    // failed, 3 that a report could not be written.
    if (!GameSave::SaveGameData()) _exit(4);
    // Reported after the save has returned, so a number that was reported is known to be stored. A
    // kill between the two leaves the store one ahead of the last report.
    if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
  }
}

using GameSaveCrash = GameSaveTest;

TEST_P(GameSaveCrash, EveryKillLeavesARecordThatWasWritten) {
  DateTime first;
  {
    World world(In(folder_.Path(), DevMode()));
    // Creates the save before the first child starts, and keeps its login time for the comparisons
    // in each round.
    first = GameSave::CurrentGameData().firstLoginTime;
  }
  // The fixed seed gives the same row of delays on each run, though the moment a kill hits still
  // depends on timing.
  std::mt19937 rng(20261230);
  std::uniform_int_distribution<int> delayUs(0, 6000);
  int stored = 0;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // The child must save at least once per round, so every round checks a new record.
    const engine::testing::KilledWriter child =
        engine::testing::KillWhileWriting([this](int fd) { SaveForever(folder_.Path(), DevMode(), fd); }, stored, 10000,
                                          std::chrono::microseconds(delayUs(rng)));
    // A child that was not killed left through one of its own exits, so a save or a report failed.
    ASSERT_TRUE(child.killed) << "the child ended on its own";
    ASSERT_TRUE(child.reported);
    const int last = child.last;

    World check(In(folder_.Path(), DevMode()));
    // Reads the entry directly, because CurrentGameData would put a new save in place of an
    // unreadable one and hide the failure.
    platform::SaveRead<GameData> read = XMLSerializer::TryDeserialize<GameData>(GameSave::SavePath);
    ASSERT_TRUE(read.Ok()) << read.reason;
    const int value = read.value.coins;
    // With 41 as the last report, 41 is found if the kill came before save 42 took hold, and 42 if
    // it came after that but before the report. A lower number would mean that a finished save was
    // lost.
    EXPECT_TRUE(value == last || value == last + 1) << "stored " << value << ", last reported " << last;
    EXPECT_EQ(read.value, Expected(value, first)) << "the whole record of one save, never a mix";
    EXPECT_EQ(check.Logs().CountLevel(LogLevel::Error), 0u);
    // The next child starts from this number, and its reports are measured against it.
    stored = value;
  }
  // Counting files makes sense in dev mode, where entries are files. After twenty kills the folder
  // must not have gathered further entries; temp files are left out of the count.
  if (DevMode()) {
    EXPECT_EQ(KeptFiles(folder_.Path()).size(), 2u) << "the entry and the salt, no torn copy";
  }
}

INSTANTIATE_TEST_SUITE_P(DeviceAndDev, GameSaveCrash, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Files" : "Prefs"; });

}  // namespace
