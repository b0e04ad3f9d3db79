/*
 * Checks how the game encodes its saved data and how it stores files in its writable folder.
 * EncodeData and DecodeData wrap Encryption with a key taken from a setting, and a static switch
 * turns both into pass-throughs. The file calls take a path and a flag saying whether it is
 * absolute, and refuse whatever ends up outside the folder. Each test gets a World of its own,
 * which supplies that folder and records the log lines the tests count.
 */
#include "foundation/file_utilities.h"

#include "engine/log.h"
#include "engine/testing/env_override.h"
#include "engine/testing/world.h"
#include "foundation/encryption.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::testing::EnvOverride;
using engine::testing::World;
using Quorvel::Utils::Encryption;
using Quorvel::Utils::FileUtilities;

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

class FileUtilitiesTest : public ::testing::Test {
 protected:
  // The switch is static and outlives the test, so one that turns it off would change the tests
  // after it.
  void TearDown() override { FileUtilities::IS_ENCYPT_GAME = true; }
  World world_;
  // Refers into world_, so it must stay declared after it: members are initialized in declaration
  // order.
  const fs::path& dir_ = world_.DataPath();
};

TEST_F(FileUtilitiesTest, EncodedGameDataDecodesToTheSameText) {
  for (const std::string text : {"", "{\"coins\":57}", "h\xc3\xa9llo \xe2\x9a\xbe"}) {
    std::optional<std::string> encoded = FileUtilities::EncodeData(text);
    ASSERT_TRUE(encoded);
    EXPECT_EQ(*encoded, Encryption::Encrypt(text, "Kq7mZt")) << "the shipped key";
    EXPECT_EQ(FileUtilities::DecodeData(*encoded), text);
  }
  // A failed decode hands back its input and logs a warning, so zero warnings show that the texts
  // above really were decrypted.
  EXPECT_EQ(world_.Logs().CountLevel(engine::LogLevel::Warning), 0u);

  // Texts written before encoding was switched on come back as they are.
  EXPECT_EQ(FileUtilities::DecodeData("plain old text"), "plain old text");
  EXPECT_EQ(world_.Logs().CountContaining("Decode Exception: "), 1u);

  // With the switch off both directions return the text unchanged, and no key is involved.
  FileUtilities::IS_ENCYPT_GAME = false;
  EXPECT_EQ(FileUtilities::EncodeData("as is"), "as is");
  EXPECT_EQ(FileUtilities::DecodeData(*FileUtilities::EncodeData("x")), "x");
}

TEST_F(FileUtilitiesTest, TheKeySettingCanBeOverriddenAndIsNeverWrittenInClearWhenMissing) {
  {
    // The block ends this override before another one is created for the same variable.
    EnvOverride key("SLUGGER_ENCYPT_GAME_KEY", "0123456789abcdef");
    EXPECT_EQ(FileUtilities::EncodeData("hello"), Encryption::Encrypt("hello", "0123456789abcdef"));
  }
  EnvOverride missing("SLUGGER_ENCYPT_GAME_KEY", "");
  // Without a key, encoding answers none so that readable text can't reach a file by mistake,
  // while decoding returns its input. Each call logs the missing setting once, which gives the 2
  // below.
  EXPECT_EQ(FileUtilities::EncodeData("secret progress"), std::nullopt);
  EXPECT_EQ(FileUtilities::DecodeData("abc"), "abc");
  EXPECT_EQ(world_.Logs().CountContaining("the setting ENCYPT_GAME_KEY (SLUGGER_ENCYPT_GAME_KEY) is missing"), 2u);
  // Goes through the lines logged under both overrides, so neither key value may appear in a
  // message.
  for (const auto& entry : world_.Logs().Entries()) {
    EXPECT_EQ(entry.text.find("Kq7mZt"), std::string::npos);
    EXPECT_EQ(entry.text.find("0123456789abcdef"), std::string::npos);
  }
}

TEST_F(FileUtilitiesTest, FilesRoundTripInsideTheWritableFolder) {
  EXPECT_EQ(FileUtilities::GetWritableFolder(), dir_);
  EXPECT_EQ(FileUtilities::GetWritablePath("a/b.txt"), dir_.string() + "/a/b.txt");

  // The bundles folder doesn't exist yet; saving creates it and answers the full path even for a
  // relative one.
  EXPECT_EQ(FileUtilities::SaveFile(Bytes("first"), "bundles/x.bin", false), (dir_ / "bundles/x.bin").string());
  EXPECT_EQ(FileUtilities::LoadFile("bundles/x.bin", false), Bytes("first"));
  // The absolute spelling names the same file, so this replaces "first".
  EXPECT_EQ(FileUtilities::SaveFile(Bytes("second"), (dir_ / "bundles/x.bin").string(), true),
            (dir_ / "bundles/x.bin").string());
  EXPECT_EQ(FileUtilities::LoadFile((dir_ / "bundles/x.bin").string(), true), Bytes("second"));
  // Saving zero bytes is a success, and loading them gives an empty vector, which is different
  // from none.
  EXPECT_TRUE(FileUtilities::SaveFile({}, "bundles/empty.bin", false));
  EXPECT_EQ(FileUtilities::LoadFile("bundles/empty.bin", false), Bytes(""));

  ASSERT_TRUE(FileUtilities::CreateDirectory("bundles/sub"));
  std::ofstream(dir_ / "bundles/sub/deeper.bin") << "not listed";
  // The listing holds full paths in name order and leaves out both the subfolder and the file
  // inside it.
  EXPECT_EQ(FileUtilities::GetFiles("bundles", false),
            (std::vector<std::string>{(dir_ / "bundles/empty.bin").string(), (dir_ / "bundles/x.bin").string()}));
  for (const auto& entry : fs::directory_iterator(dir_ / "bundles")) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << "no temp file is left";
  }

  EXPECT_TRUE(FileUtilities::IsFileExist("bundles/x.bin", false));
  EXPECT_TRUE(FileUtilities::DeleteFile("bundles/x.bin", false));
  EXPECT_FALSE(FileUtilities::IsFileExist("bundles/x.bin", false));
  EXPECT_EQ(world_.Logs().CountLevel(engine::LogLevel::Error), 0u);
}

TEST_F(FileUtilitiesTest, MissingThingsAnswerNone) {
  // A missing folder answers none, not an empty list, so callers can tell the two apart.
  EXPECT_EQ(FileUtilities::GetFiles("no-such-folder", false), std::nullopt);
  EXPECT_EQ(FileUtilities::LoadFile("no-such-file", false), std::nullopt);
  EXPECT_FALSE(FileUtilities::DeleteFile("no-such-file", false));
  EXPECT_FALSE(FileUtilities::DeleteFile("", false));

  // Asking about a file in a missing folder leaves that folder created, empty.
  EXPECT_FALSE(FileUtilities::IsFileExist("made/by/asking.txt", false));
  EXPECT_TRUE(fs::is_directory(dir_ / "made/by"));
  EXPECT_TRUE(fs::is_empty(dir_ / "made/by"));
  EXPECT_EQ(world_.Logs().CountLevel(engine::LogLevel::Error), 1u) << "only the empty path is an error";
}

TEST_F(FileUtilitiesTest, PathsThatLeaveTheWritableFolderAreRefused) {
  struct Case {
    std::string path;
    bool absolute;
    const char* error;
  };
  // "a/../../outside.txt" starts inside the folder, but its second ".." climbs out, so the path
  // has to be resolved before it is judged. The last two cases have a flag that doesn't match the
  // path.
  const std::vector<Case> cases = {
      {"", false, "FileUtilities: no path given"},
      {"../outside.txt", false, "FileUtilities: '../outside.txt' leaves the writable folder"},
      {"a/../../outside.txt", false, "FileUtilities: 'a/../../outside.txt' leaves the writable folder"},
      {"/etc/passwd", false, "FileUtilities: '/etc/passwd' leaves the writable folder"},
      {"relative.txt", true, "FileUtilities: 'relative.txt' is marked absolute but is not"},
  };
  // Where "../outside.txt" would land if it were followed.
  const fs::path outside = dir_.parent_path() / "outside.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    world_.ClearLogs();
    EXPECT_EQ(FileUtilities::SaveFile(Bytes("x"), c.path, c.absolute), std::nullopt);
    EXPECT_EQ(FileUtilities::LoadFile(c.path, c.absolute), std::nullopt);
    EXPECT_FALSE(FileUtilities::IsFileExist(c.path, c.absolute));
    EXPECT_FALSE(FileUtilities::DeleteFile(c.path, c.absolute));
    EXPECT_EQ(FileUtilities::GetFiles(c.path, c.absolute), std::nullopt);
    // Five calls were made since the log was cleared, and each must report the refusal once.
    EXPECT_EQ(world_.Logs().Count(engine::LogLevel::Error, c.error), 5u);
  }
  EXPECT_FALSE(FileUtilities::CreateDirectory("../escape"));
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_FALSE(fs::exists(dir_.parent_path() / "escape"));
}

TEST_F(FileUtilitiesTest, WorkerThreadsSaveAbsolutePaths) {
  const std::string target = (dir_ / "worker" / "image.png").string();
  std::optional<std::string> written;
  std::thread worker([&] { written = FileUtilities::SaveFileOtherThread(Bytes("png bytes"), target); });
  // Joining comes before reading written, which the worker sets through a reference without a
  // lock.
  worker.join();
  EXPECT_EQ(written, target);
  EXPECT_EQ(FileUtilities::LoadFile(target, true), Bytes("png bytes"));
  // This variant has no absolute flag: a relative path is refused instead of being placed in the
  // writable folder.
  EXPECT_EQ(FileUtilities::SaveFileOtherThread(Bytes("x"), "relative/image.png"), std::nullopt);
}

TEST_F(FileUtilitiesTest, AFailedWriteKeepsTheOldFile) {
  ASSERT_TRUE(FileUtilities::SaveFile(Bytes("old"), "slot/file.bin", false));
  // A folder where the temp file's rename would land: the replace fails, the old bytes stay.
  fs::create_directories(dir_ / "slot/blocked/inside");
  EXPECT_EQ(FileUtilities::SaveFile(Bytes("new"), "slot/blocked", false), std::nullopt);
  EXPECT_EQ(FileUtilities::LoadFile("slot/file.bin", false), Bytes("old"));
  EXPECT_TRUE(fs::is_directory(dir_ / "slot/blocked/inside"));
  // A lower bound, so further lines with the same text don't fail the test.
  EXPECT_GE(world_.Logs().CountContaining("FileUtilities: could not write '" + (dir_ / "slot/blocked").string() + "'"),
            1u);
  // A failed save must also remove its temp file, not only a successful one.
  for (const auto& entry : fs::directory_iterator(dir_ / "slot")) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos);
  }
}

}  // namespace
