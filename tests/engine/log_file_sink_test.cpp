/*
 * Checks the log file sink on real files: its permissions, that it appends, and what happens when
 * the file cannot be opened. Sinks that wrote lines live in inner blocks, so each is destroyed
 * before its file is read back.
 */
#include "engine/log.h"
#include "engine/testing/file_modes.h"
#include "engine/testing/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::testing::ModeOf;

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(LogFileSink, TheLogFileIsPrivateWhateverTheUmaskAndKeepsWhatWasInIt) {
  // A mask of 0 would leave a new file open to everybody and 022 readable by others; both must end
  // as 0600. The trace shows the mask in decimal, so 022 reads as 18.
  for (const mode_t mask : {mode_t{0}, mode_t{022}}) {
    SCOPED_TRACE("umask " + std::to_string(mask));
    engine::testing::TempFolder folder;
    engine::testing::UmaskOverride umask(mask);
    const fs::path fresh = folder / "run.log";
    {
      engine::FileSink sink(fresh);
      ASSERT_TRUE(sink.IsOpen());
      sink.Write(engine::LogLevel::Warning, "first");
    }
    EXPECT_EQ(ModeOf(fresh), 0600);
    EXPECT_EQ(Contents(fresh), "W first\n");

    const fs::path older = folder / "older.log";
    std::ofstream(older) << "E before\n";
    // Set explicitly, so the file starts at 0644 under either mask.
    fs::permissions(older, fs::perms(0644));
    {
      engine::FileSink sink(older);
      sink.Write(engine::LogLevel::Info, "after");
    }
    EXPECT_EQ(ModeOf(older), 0600) << "a wider log file is narrowed";
    EXPECT_EQ(Contents(older), "E before\nI after\n") << "and appended to, never cut";
  }
}

TEST(LogFileSink, ALogThatCannotBeOpenedSaysSo) {
  engine::testing::TempFolder folder;
  engine::FileSink sink(folder / "no-folder" / "run.log");
  EXPECT_FALSE(sink.IsOpen());
  // Writing to a sink that is not open drops the line and must not create the folder.
  sink.Write(engine::LogLevel::Error, "dropped");
  EXPECT_FALSE(fs::exists(folder / "no-folder"));
}

}  // namespace
