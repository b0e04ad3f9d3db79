/*
 * Reads files through the bounded readers and checks that whatever is too large, missing or not a
 * regular file comes back as a fault with an exact message. The awkward files are real ones: a
 * FIFO, a directory, a symbolic link, /dev/zero and a /proc file. Later tests follow the same
 * limits up through JSON reading and text resources, where the low-level error text is wrapped in
 * the caller's own message.
 */
#include "engine/bounded_read.h"

#include "engine/engine.h"
#include "engine/json_data.h"
#include "engine/resources.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using engine::ReadFault;

// The temporary stream closes at the end of the statement, so the file has its full size when the
// function returns.
void WriteBytes(const fs::path& file, std::size_t count) {
  std::ofstream(file, std::ios::binary) << std::string(count, 'x');
}

TEST(BoundedRead, ReadsOnlyARegularFileWithinItsLimitAndNeverWaits) {
  engine::testing::TempFolder folder{"slugger-bounded"};
  WriteBytes(folder / "good", 100);
  WriteBytes(folder / "at-limit", 1024);
  // One byte over the limit of 1024 used below; "at-limit" shows that the limit itself is still
  // allowed.
  WriteBytes(folder / "over-limit", 1025);
  WriteBytes(folder / "empty", 0);
  ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
  fs::create_directory(folder / "dir");
  // The same link is read both ways below: followed by default, refused with noFollow.
  fs::create_symlink(folder / "good", folder / "link");

  const struct {
    fs::path file;
    engine::ReadOptions options;
    ReadFault fault;
    std::size_t size;
    std::string error;
  } cases[] = {
      {folder / "good", {}, ReadFault::None, 100, ""},
      {folder / "at-limit", {}, ReadFault::None, 1024, ""},
      {folder / "empty", {}, ReadFault::None, 0, ""},
      {folder / "link", {}, ReadFault::None, 100, ""},
      {folder / "over-limit",
       {},
       ReadFault::TooLarge,
       0,
       "'" + (folder / "over-limit").string() + "' is larger than 1 KB"},
      {"/dev/zero", {}, ReadFault::NotRegular, 0, "'/dev/zero' is not a regular file"},
      {folder / "fifo", {}, ReadFault::NotRegular, 0, "'" + (folder / "fifo").string() + "' is not a regular file"},
      {folder / "dir", {}, ReadFault::NotRegular, 0, "'" + (folder / "dir").string() + "' is not a regular file"},
      {folder / "link", {.noFollow = true}, ReadFault::NotRegular, 0, "'" + (folder / "link").string() + "' is a link"},
      {folder / "none", {}, ReadFault::Missing, 0, "'" + (folder / "none").string() + "' does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string());
    const auto start = std::chrono::steady_clock::now();
    const engine::FileRead read = engine::ReadWholeFile(c.file, 1024, c.options);
    // A FIFO with no writer would have blocked the open for ever.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(read.fault, c.fault);
    // An empty file is a success, so callers must test the result itself and not whether there are
    // bytes.
    EXPECT_EQ(static_cast<bool>(read), c.fault == ReadFault::None);
    EXPECT_EQ(read.bytes.size(), c.size);
    EXPECT_EQ(read.error, c.error);
  }
}

TEST(BoundedRead, AFileWhoseSizeIsNotToldIsReadUpToTheLimit) {
  // /proc files say they are empty; their text is still read, and still bounded.
  const engine::FileRead status = engine::ReadWholeFile("/proc/self/status", 1u << 20);
  ASSERT_TRUE(status) << status.error;
  EXPECT_NE(status.bytes.find("Name:"), std::string::npos);
  // The text is longer than 16 bytes. With no usable size to check beforehand, the excess has to
  // be noticed while reading.
  const engine::FileRead small = engine::ReadWholeFile("/proc/self/status", 16);
  EXPECT_EQ(small.fault, ReadFault::TooLarge);
}

// Here the count is how much to take, not a limit to enforce: a longer file is cut short without a
// fault, and a shorter one gives all it has. Files that are not regular are still refused.
TEST(BoundedRead, AHeadReadTakesTheFirstBytesOfAnyLength) {
  engine::testing::TempFolder folder{"slugger-bounded"};
  std::ofstream(folder / "text") << "SQLite format 3 and more";
  EXPECT_EQ(engine::ReadFileHead(folder / "text", 6).bytes, "SQLite");
  EXPECT_EQ(engine::ReadFileHead(folder / "text", 100).bytes, "SQLite format 3 and more");
  EXPECT_EQ(engine::ReadFileHead("/dev/zero", 6).fault, ReadFault::NotRegular);
}

TEST(BoundedRead, LimitsAreNamedInWords) {
  EXPECT_EQ(engine::ByteCountText(4u << 20), "4 MB");
  EXPECT_EQ(engine::ByteCountText(64u << 10), "64 KB");
  // Not a whole number of 1024s, so it stays in bytes; 64 << 10 is exactly 64 KB.
  EXPECT_EQ(engine::ByteCountText(1000), "1000 bytes");
  EXPECT_EQ(engine::ByteCountText(1), "1 byte");
}

TEST(BoundedRead, JsonFilesAndResourcesRefuseWhatIsNoFileOrTooLarge) {
  engine::testing::TempFolder folder{"slugger-bounded"};
  ASSERT_EQ(mkfifo((folder / "fifo.json").c_str(), 0600), 0);
  WriteBytes(folder / "huge.json", 2000);
  const engine::JsonDocument fifo = engine::ReadJsonFile(folder / "fifo.json");
  // The FIFO exists, yet the JSON reader reports it as Missing. The real cause is found in the
  // error text.
  EXPECT_EQ(fifo.fault, engine::JsonFault::Missing);
  EXPECT_EQ(fifo.error, "cannot be read: '" + (folder / "fifo.json").string() + "' is not a regular file");
  const engine::JsonDocument zero = engine::ReadJsonFile("/dev/zero");
  EXPECT_EQ(zero.error, "cannot be read: '/dev/zero' is not a regular file");
  // The caller's own limit of 1000 applies to this 2000-byte file.
  const engine::JsonDocument huge = engine::ReadJsonFile(folder / "huge.json", engine::JsonTop::Any, 1000);
  EXPECT_EQ(huge.error, "cannot be read: '" + (folder / "huge.json").string() + "' is larger than 1000 bytes");

  // A text resource past its limit is a warning and no text, not gigabytes in memory.
  fs::create_directories(folder / "res" / "sim");
  // One byte past the limit is enough to be refused.
  WriteBytes(folder / "res" / "sim" / "vast.json", engine::kResourceFileLimit + 1);
  engine::EngineConfig config;
  config.resourcesPath = folder / "res";
  config.dataPath = folder / "data";
  // Resource names are looked up under the configured path, so the engine has to exist before
  // LoadText is called. "sim/vast" then resolves to res/sim/vast.json.
  engine::Engine engine(config);
  engine::testing::LogCapture log;
  EXPECT_FALSE(engine::Resources::LoadText("sim/vast").has_value());
  EXPECT_EQ(log->Count(engine::LogLevel::Warning,
                       "Resources: cannot read \"" + (folder / "res" / "sim" / "vast.json").string() + "\": '" +
                           (folder / "res" / "sim" / "vast.json").string() + "' is larger than 8 MB"),
            1u);
}

}  // namespace
