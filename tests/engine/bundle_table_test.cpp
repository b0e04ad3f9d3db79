// The bundle maker's descriptor and table: what they accept, what they refuse and why, the table
// of a folder of bundles, and the bundle that carries the table.

#include "engine/content_bundle.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/temp_folder.h"
#include "make_bundle/bundle_maker.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using bundle_maker::ParseDescriptor;
using bundle_maker::ParseTable;

// One input that must fail, with a fragment of the message it must fail with. The fragment is
// looked up with find, so the full text may say more around it, such as which entry is at fault.
struct Refused {
  const char* json;
  const char* error;
};

// Writes a table to JSON and parses that text again, so the writer and the parser are held to the
// same keys and number ranges.
TEST(BundleTable, TablesReadBackAsWritten) {
  bundle_maker::Table table;
  table.version = 4;
  // The CRC 4294967295 is the largest unsigned 32-bit value and the other version is negative, so
  // a parser that squeezed either through the wrong number type would show here.
  table.entries = {{3, "season.assetbundle", 4294967295u}, {-1, "packs/bats.assetbundle", 0}};
  std::string error;
  const auto read = ParseTable(bundle_maker::TableJson(table), error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->version, 4);
  ASSERT_EQ(read->entries.size(), 2u);
  EXPECT_EQ(read->entries[0].crc, 4294967295u);
  EXPECT_EQ(read->entries[1].relativePath, "packs/bats.assetbundle");
  EXPECT_EQ(read->entries[1].version, -1);

  // A table without l_entries is valid and reads as having no entries; only a value of the wrong
  // type is refused.
  const auto empty = ParseTable(R"({"i_version": 2})", error);
  ASSERT_TRUE(empty) << error;
  EXPECT_TRUE(empty->entries.empty());
}

TEST(BundleTable, BadTablesAreRefused) {
  // Some numbers sit just past their range: 4294967296 is one more than a 32-bit CRC can hold, and
  // 2147483648 is one more than a signed 32-bit version can hold.
  const std::vector<Refused> cases = {
      {"", "not valid JSON"},
      {"[]", "object"},
      {R"({"i_version": "1"})", "i_version must be"},
      {R"({"l_entries": {}})", "l_entries must be an array"},
      {R"({"l_entries": [3]})", "l_entries[0] must be an object"},
      {R"({"l_entries": [{"s_relativePath": "a.assetbundle", "u_crc": -1}]})", "u_crc must be a whole number"},
      {R"({"l_entries": [{"s_relativePath": "a.assetbundle", "u_crc": 4294967296}]})", "u_crc"},
      {R"({"l_entries": [{"s_relativePath": "a.assetbundle", "u_crc": 1.5}]})", "u_crc"},
      {R"({"l_entries": [{"s_relativePath": "a.assetbundle", "i_version": 2147483648}]})", "i_version"},
      {R"({"l_entries": [{"s_relativePath": 5}]})", "s_relativePath must be a text"},
      {R"({"l_entries": [{"s_relativePath": "../a.assetbundle"}]})", "leaves the bundle"},
      {R"({"l_entries": [{"s_relativePath": "/a.assetbundle"}]})", "is absolute"},
      {R"({"l_entries": [{"s_relativePath": "https://elsewhere/a.assetbundle"}]})", "colon"},
      {R"({"l_entries": [{"s_relativePath": "a.zip"}]})", "does not end in '.assetbundle'"},
      {R"({"l_entries": [{"s_relativePath": ".assetbundle"}]})", "does not end in '.assetbundle'"},
      {R"({"l_entries": [{"s_relativePath": "table.assetbundle"}]})", "the table's own name"},
      {R"({"l_entries": [{"s_relativePath": ""}]})", "is empty"},
      {R"({"l_entries": [{"s_relativePath": "a.assetbundle"}, {"s_relativePath": "a.assetbundle"}]})",
       "l_entries[1].s_relativePath 'a.assetbundle' is listed twice"},
  };
  for (const Refused& c : cases) {
    // A new string for each case, so a message left by an earlier case cannot satisfy this one.
    std::string error;
    EXPECT_FALSE(ParseTable(c.json, error)) << c.json;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.json << ": " << error;
  }
}

TEST(BundleTable, BadDescriptorsAreRefused) {
  // Here the asset names are checked as text alone, since the parser is given no folder to look
  // in. Whether the files exist is checked later, by MakeBundle.
  const std::vector<Refused> cases = {
      {"nope", "not valid JSON"},
      {R"({"i_version": true})", "i_version must be"},
      {R"({"s_relativePath": []})", "s_relativePath must be a text"},
      {R"({"l_assets": "a.png"})", "l_assets must be an array"},
      {R"({"l_assets": [1]})", "l_assets[0] must be a text"},
      {R"({"l_assets": ["../a.png"]})", "leaves the bundle"},
      {R"({"l_assets": ["a.png", "a.png"]})", "listed twice"},
      {R"({"l_assets": ["main.json"]})", "cannot be an asset"},
      {R"({"l_assets": ["dir/"]})", "cannot be an asset"},
  };
  for (const Refused& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseDescriptor(c.json, error)) << c.json;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.json << ": " << error;
  }
  std::string error;
  // The key "extra" is unknown and is passed over, and the missing s_relativePath is no error
  // either.
  const auto fine = ParseDescriptor(R"({"i_version": 5, "l_assets": ["x/y.png"], "extra": 1})", error);
  ASSERT_TRUE(fine) << error;
  EXPECT_EQ(fine->version, 5);
  EXPECT_EQ(fine->assets, std::vector<std::string>{"x/y.png"});
}

// Builds small source folders and an "out" folder of finished bundles under one temporary folder.
// GoogleTest makes a new fixture for each test, so the tests share no members.
class BundleFolder : public ::testing::Test {
 protected:
  void Write(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps the bytes as given on every platform. The stream is a temporary that
    // closes at the end of the statement, so the file is complete before the next step reads it.
    std::ofstream(file, std::ios::binary) << text;
  }
  // Makes a bundle from a new source folder and writes it below "out". The ASSERT lines end only
  // this helper, not the test that called it, so a failure here is followed by the test's own
  // checks.
  void MakeBundle(const std::string& source, const std::string& descriptor, const std::string& out) {
    Write(folder_ / source / "d.json", descriptor);
    // The file's text is the source's name, which gives each bundle different content and so lets
    // the CRC checks tell them apart.
    Write(folder_ / source / "x.txt", source);
    std::string error;
    const auto bytes = bundle_maker::MakeBundle(folder_ / source, folder_ / source / "d.json", error);
    ASSERT_TRUE(bytes) << error;
    ASSERT_TRUE(bundle_maker::WriteOutput(folder_ / "out" / out, *bytes, error)) << error;
  }
  engine::testing::LogCapture logs_;
  engine::testing::TempFolder folder_;
};

TEST_F(BundleFolder, TheTableListsEveryBundleWithItsVersionAndCrc) {
  MakeBundle("one", R"({"i_version": 3})", "one.assetbundle");
  MakeBundle("two", R"({"i_version": 9})", "packs/two.assetbundle");
  // A file with another extension is skipped without an error, so the table below still has two
  // entries.
  Write(folder_ / "out/readme.txt", "not a bundle");
  std::string error;
  const auto table = bundle_maker::CollectTable(folder_ / "out", 5, error);
  ASSERT_TRUE(table) << error;
  EXPECT_EQ(table->version, 5);
  ASSERT_EQ(table->entries.size(), 2u);
  EXPECT_EQ(table->entries[0].relativePath, "one.assetbundle");
  EXPECT_EQ(table->entries[0].version, 3);
  // The path is relative to the collected folder and includes the subfolder.
  EXPECT_EQ(table->entries[1].relativePath, "packs/two.assetbundle");
  EXPECT_EQ(table->entries[1].version, 9);
  std::string readError;
  // An expected CRC of 0 turns the check off, so the CRC compared below comes from the file itself
  // and not from the table.
  const auto two = engine::ContentBundle::LoadFromFile(folder_ / "out/packs/two.assetbundle", 0, readError);
  ASSERT_NE(two, nullptr) << readError;
  EXPECT_EQ(table->entries[1].crc, two->Crc());

  // The table travels as the main asset of a bundle of its own, so loading that bundle and parsing
  // its main text must give back the same entries.
  const auto bytes = bundle_maker::MakeTableBundle(*table, error);
  ASSERT_TRUE(bytes) << error;
  const auto bundle = engine::ContentBundle::LoadFromBytes(*bytes, 0, error);
  ASSERT_NE(bundle, nullptr) << error;
  const auto read = ParseTable(bundle->MainAssetText(), error);
  ASSERT_TRUE(read) << error;
  ASSERT_EQ(read->entries.size(), 2u);
  EXPECT_EQ(read->entries[1].crc, table->entries[1].crc);
}

// An unreadable bundle is not skipped: the good bundle beside it does not save the table, and the
// message names the broken file.
TEST_F(BundleFolder, ABadBundleInTheFolderStopsTheTable) {
  MakeBundle("one", R"({"i_version": 3})", "one.assetbundle");
  Write(folder_ / "out/broken.assetbundle", "not a zip");
  std::string error;
  EXPECT_FALSE(bundle_maker::CollectTable(folder_ / "out", 1, error));
  EXPECT_NE(error.find("'broken.assetbundle': the bundle is not a zip file"), std::string::npos) << error;
  EXPECT_FALSE(bundle_maker::CollectTable(folder_ / "nowhere", 1, error));
  EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;
}

// The name link.txt is harmless as text and its target exists, so only a look at the file itself
// can tell that it is a link out of the folder.
TEST_F(BundleFolder, AssetsMustBeRealFilesInsideTheFolder) {
  Write(folder_ / "outside.txt", "secret");
  Write(folder_ / "src/d.json", R"({"l_assets": ["link.txt"]})");
  std::filesystem::create_symlink(folder_ / "outside.txt", folder_ / "src/link.txt");
  // The descriptors share one source folder and each case picks its own. The file none.json is
  // deliberately never written.
  Write(folder_ / "src/missing.json", R"({"l_assets": ["gone.txt"]})");
  Write(folder_ / "src/bad.json", R"({"l_assets": 3})");
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"d.json", "'link.txt' is not a regular file"},
      {"missing.json", "'gone.txt' is not a regular file"},
      {"bad.json", "l_assets must be an array"},
      {"none.json", "cannot read the descriptor"},
  };
  for (const auto& [descriptor, expected] : cases) {
    std::string error;
    EXPECT_FALSE(bundle_maker::MakeBundle(folder_ / "src", folder_ / "src" / descriptor, error)) << descriptor;
    EXPECT_NE(error.find(expected), std::string::npos) << descriptor << ": " << error;
  }
}

}  // namespace
