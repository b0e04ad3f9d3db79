/*
 * Runs the storage helpers on real files in temporary folders, apart from the naming loop, which
 * is driven by callbacks. They cover moving a file aside under an unused name, publishing a file
 * that only the first writer fills, and keeping files and folders private to their owner. Failures
 * come back as a false or empty result, with the cause in a reason string passed by reference.
 */
#include "engine/storage.h"

#include "engine/testing/file_modes.h"
#include "engine/testing/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::PlaceResult;

// Reads in binary so that bytes compare exactly. A file that cannot be opened gives an empty
// string, so a match with non-empty text also proves that the file exists.
std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The span only points into the text, which must outlive it; the string literals passed here do.
std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(PlaceAside, TriesTheStampedNameThenNumberedOnesAndStopsAtAFailure) {
  std::vector<std::string> tried;
  std::string reason;
  const auto kept = engine::PlaceAside(
      "save.json",
      [&](const std::string& name) {
        tried.push_back(name);
        // The size already counts the name just pushed, so the first two tries answer Taken and
        // the third answers Done.
        return tried.size() < 3 ? PlaceResult::Taken : PlaceResult::Done;
      },
      reason);
  ASSERT_TRUE(kept.has_value());
  ASSERT_EQ(tried.size(), 3u);
  EXPECT_EQ(tried[0].rfind("save.json.corrupt-", 0), 0u);
  // Eight date digits, a T, six time digits and a Z make 16. Only the length is compared, because
  // the stamp depends on the clock.
  EXPECT_EQ(tried[0].size(), std::string("save.json.corrupt-").size() + 16);  // YYYYMMDDTHHMMSSZ
  // Numbering starts at 2 and extends the first name, so the stamp stays the same across the
  // tries.
  EXPECT_EQ(tried[1], tried[0] + "-2");
  EXPECT_EQ(tried[2], tried[0] + "-3");
  EXPECT_EQ(*kept, tried[2]);

  int tries = 0;
  // Unlike Taken, Failed ends the search at once: the counter must stand at 1.
  EXPECT_FALSE(engine::PlaceAside(
      "x", [&](const std::string&) { return ++tries, PlaceResult::Failed; }, reason));
  EXPECT_EQ(tries, 1);
  // A callback that answers Taken every time must not loop forever; the search gives up and says
  // why.
  EXPECT_FALSE(engine::PlaceAside(
      "x", [](const std::string&) { return PlaceResult::Taken; }, reason));
  EXPECT_EQ(reason, "every name for the copy is taken");
}

TEST(KeepFileAside, NeverOverwritesAKeptFileAndSaysWhenThereIsNothingToKeep) {
  engine::testing::TempFolder folder;
  const fs::path file = folder / "notes.json";
  std::set<fs::path> kept;
  std::string reason;
  for (const char* text : {"first", "second", "third"}) {
    std::ofstream(file) << text;
    const auto aside = engine::KeepFileAside(file, reason);
    ASSERT_TRUE(aside.has_value()) << reason;
    EXPECT_EQ(Contents(*aside), text);
    EXPECT_FALSE(fs::exists(file));
    // The set drops equal paths, so three entries at the end mean three different names.
    kept.insert(*aside);
  }
  EXPECT_EQ(kept.size(), 3u);  // three bad reads within a second or two keep three copies

  // No result with an empty reason means there was nothing to keep, which callers can tell apart
  // from a failed move. A missing parent folder counts the same way.
  EXPECT_FALSE(engine::KeepFileAside(folder / "absent.json", reason));
  EXPECT_TRUE(reason.empty());
  EXPECT_FALSE(engine::KeepFileAside(folder / "no-folder" / "x", reason));
  EXPECT_TRUE(reason.empty());
}

TEST(PublishFileIfAbsent, TheFirstWriterWinsAndNoTempFileStays) {
  engine::testing::TempFolder folder;
  const fs::path file = folder / "device_id";
  std::string reason;
  EXPECT_TRUE(engine::PublishFileIfAbsent(file, Bytes("one\n"), 0600, reason)) << reason;
  // Losing to an earlier writer is still success, so true does not mean these bytes were stored.
  // The content has to be read back to learn whose they are.
  EXPECT_TRUE(engine::PublishFileIfAbsent(file, Bytes("two\n"), 0600, reason)) << reason;
  EXPECT_EQ(Contents(file), "one\n");
  EXPECT_EQ((fs::status(file).permissions() & fs::perms::all), fs::perms::owner_read | fs::perms::owner_write);
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.Path())) entries++;
  // The published file must be the only entry; a leftover temporary file would make it two.
  EXPECT_EQ(entries, 1);

  EXPECT_FALSE(engine::PublishFileIfAbsent(folder / "no-folder" / "x", Bytes("x"), 0600, reason));
  EXPECT_NE(reason.find("could not create"), std::string::npos) << reason;
}

// Whatever the umask, what the game makes is the player's alone; what was there before stays.
TEST(PrivateFiles, FoldersAre0700AndFilesAre0600WhateverTheUmask) {
  using engine::testing::ModeOf;
  // The last mask even takes the owner's write bit: a request for 0700 would leave 0500, and 0600
  // would leave 0400. Asking for the right mode at creation is therefore not enough to pass.
  for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
    SCOPED_TRACE("umask " + std::to_string(mask));
    engine::testing::TempFolder folder;
    fs::create_directory(folder / "theirs");
    fs::permissions(folder / "theirs", fs::perms(0755));
    engine::testing::UmaskOverride umask(mask);
    std::string reason;
    ASSERT_TRUE(engine::CreatePrivateFolders(folder / "theirs" / "a" / "b", reason)) << reason;
    EXPECT_EQ(ModeOf(folder / "theirs"), 0755) << "a folder that was there is not changed";
    EXPECT_EQ(ModeOf(folder / "theirs" / "a"), 0700);
    EXPECT_EQ(ModeOf(folder / "theirs" / "a" / "b"), 0700);
    ASSERT_TRUE(engine::CreatePrivateFolders(folder / "theirs" / "a" / "b", reason)) << "already there";

    const fs::path file = folder / "theirs" / "a" / "b" / "entry";
    ASSERT_TRUE(engine::WriteFileAtomically(file, Bytes("one"), reason)) << reason;
    EXPECT_EQ(ModeOf(file), 0600);
    // Widened on purpose, so the next write fails the check if it carries the old file's mode over
    // to the new one.
    fs::permissions(file, fs::perms(0644));
    ASSERT_TRUE(engine::WriteFileAtomically(file, Bytes("two"), reason)) << reason;
    EXPECT_EQ(ModeOf(file), 0600) << "a replaced file is private too";
    EXPECT_EQ(Contents(file), "two");
  }
}

TEST(PrivateFiles, NarrowingTakesGroupAndOtherBitsOffRealFilesAndFoldersOnly) {
  using engine::testing::ModeOf;
  engine::testing::TempFolder folder;
  const fs::path file = folder / "prefs.db";
  const fs::path dir = folder / "saves";
  const fs::path target = folder / "elsewhere";
  const fs::path link = folder / "link";
  std::ofstream(file) << "x";
  std::ofstream(target) << "y";
  fs::create_directory(dir);
  fs::create_symlink(target, link);
  fs::permissions(file, fs::perms(0664));
  fs::permissions(target, fs::perms(0644));
  fs::permissions(dir, fs::perms(0755));
  std::string reason;
  EXPECT_TRUE(engine::NarrowFileToOwner(file, reason)) << reason;
  EXPECT_TRUE(engine::NarrowFolderToOwner(dir, reason)) << reason;
  EXPECT_TRUE(engine::NarrowFileToOwner(link, reason)) << reason;
  // An absent file has nothing to narrow and counts as success.
  EXPECT_TRUE(engine::NarrowFileToOwner(folder / "absent", reason)) << reason;
  EXPECT_TRUE(engine::NarrowFileToOwner(dir, reason)) << "a folder where a file belongs is left alone";
  EXPECT_EQ(ModeOf(file), 0600);
  EXPECT_EQ(ModeOf(dir), 0700);
  EXPECT_EQ(ModeOf(target), 0644) << "a link is never followed";
  EXPECT_EQ(Contents(file), "x");

  // Narrowing 0664 above gave 0600, but 0400 must stay 0400: setting a fixed mode of 0600 would
  // hand back the write bit.
  fs::permissions(file, fs::perms(0400));
  EXPECT_TRUE(engine::NarrowFileToOwner(file, reason));
  EXPECT_EQ(ModeOf(file), 0400) << "only bits are taken off, none added";

  // A plain file in the middle of the path cannot hold a folder, so creation must fail and name
  // that cause.
  std::ofstream(folder / "blocker") << "a file";
  EXPECT_FALSE(engine::CreatePrivateFolders(folder / "blocker" / "x", reason));
  EXPECT_NE(reason.find("is not a folder"), std::string::npos) << reason;
}

}  // namespace
