// Reading the DLC table and bundle descriptors: defaults for missing keys, the faults of a
// table from outside, and asset names.

#include "services/dlc_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DLCTableRead, MissingKeysTakeTheirDefaults) {
  std::string error;
  const std::optional<DLCTable> empty = ReadDLCTable("{}", error);
  // An assertion rather than an expectation, since the lines after it dereference the optional.
  ASSERT_TRUE(empty) << error;
  EXPECT_EQ(empty->i_version, 0);
  EXPECT_TRUE(empty->l_entries.empty());

  // The second entry's CRC is 4294967295, the largest 32-bit unsigned value, which a reader going
  // through a signed 32-bit number would refuse or change. The first entry leaves out its version
  // and CRC to show that both become 0.
  const std::optional<DLCTable> table = ReadDLCTable(
      R"({"i_version": 3, "l_entries": [{"s_relativePath": "a.assetbundle"},
          {"i_version": 2, "s_relativePath": "dir/b.assetbundle", "u_crc": 4294967295}]})",
      error);
  ASSERT_TRUE(table) << error;
  EXPECT_EQ(table->i_version, 3);
  ASSERT_EQ(table->l_entries.size(), 2u);
  EXPECT_EQ(table->l_entries[0].i_version, 0);
  EXPECT_EQ(table->l_entries[0].u_crc, 0u);
  EXPECT_EQ(table->l_entries[1].s_relativePath, "dir/b.assetbundle");
  EXPECT_EQ(table->l_entries[1].u_crc, 4294967295u);
}

TEST(DLCTableRead, FaultsAreRefusedWithTheirPlace) {
  struct Case {
    std::string json;
    std::string why;
  };
  // Each reason is only a fragment that the message must contain, mostly the JSON path with its
  // index, so the wording around it can change. The CRC rows sit just outside the range on both
  // sides: -1 and 4294967296, one above the largest value accepted in the test before.
  const std::vector<Case> cases = {
      {"", "not valid JSON"},
      {"[1, 2]", "object"},
      {R"({"i_version": "1"})", "table.i_version"},
      {R"({"i_version": 1.5})", "table.i_version"},
      {R"({"l_entries": {}})", "table.l_entries must be an array"},
      {R"({"l_entries": [3]})", "table.l_entries[0] must be an object"},
      {R"({"l_entries": [{"s_relativePath": "a.assetbundle", "u_crc": -1}]})", "table.l_entries[0].u_crc"},
      {R"({"l_entries": [{"s_relativePath": "a.assetbundle", "u_crc": 4294967296}]})", "table.l_entries[0].u_crc"},
      {R"({"l_entries": [{"s_relativePath": "a.assetbundle", "u_crc": "0"}]})", "table.l_entries[0].u_crc"},
      {R"({"l_entries": [{"s_relativePath": "a.assetbundle"}, {"s_relativePath": "../b"}]})",
       "table.l_entries[1].s_relativePath \"../b\""},
      {R"({"l_entries": [{"s_relativePath": "a"}, {"s_relativePath": "b"}, {"s_relativePath": "a"}]})",
       "table.l_entries[2].s_relativePath \"a\" is listed twice"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ReadDLCTable(c.json, error)) << c.json;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.json << ": " << error;
  }
}

TEST(DLCRelativePath, OnlyPathsBelowTheBaseAreAllowed) {
  struct Case {
    std::string path;
    bool allowed;
  };
  // Two dots are refused only as a whole path segment, so "a..b.assetbundle" passes while
  // "a/../../b.assetbundle" does not. The row with a NUL gives its length of 3, because a string
  // built from the bare literal would end at the NUL and become the allowed path "a".
  const std::vector<Case> cases = {
      {"a.assetbundle", true},
      {"season/summer.assetbundle", true},
      {"a..b.assetbundle", true},
      {"", false},
      {"/abs.assetbundle", false},
      {"..", false},
      {"../a.assetbundle", false},
      {"a/../../b.assetbundle", false},
      {"a/./b.assetbundle", false},
      {"a//b.assetbundle", false},
      {"folder/", false},
      {"http://host/a.assetbundle", false},
      {"https:a.assetbundle", false},
      {"c:/a.assetbundle", false},
      {"a\\b.assetbundle", false},
      {"%2e%2e/a.assetbundle", false},
      {"a.assetbundle?x", false},
      {"a.assetbundle#x", false},
      {std::string("a\0b", 3), false},
      {"a\nb", false},
  };
  // An empty fault text means the path is allowed, so the check compares emptiness with the
  // expected flag.
  for (const Case& c : cases) EXPECT_EQ(DLCRelativePathFault(c.path).empty(), c.allowed) << c.path;
}

TEST(DLCBundleRead, DescriptorsAndTheirFaults) {
  std::string error;
  const std::optional<DLCBundle> bundle =
      ReadDLCBundle(R"({"i_version": 2, "s_relativePath": "x.assetbundle", "l_assets": ["a/b.png", "c.json"]})", error);
  ASSERT_TRUE(bundle) << error;
  EXPECT_EQ(bundle->l_assets, (std::vector<std::string>{"a/b.png", "c.json"}));
  // No key of a descriptor is required: an empty object still reads as a bundle.
  EXPECT_TRUE(ReadDLCBundle("{}", error));
  for (const std::string json : {R"({"l_assets": "a"})", R"({"l_assets": [1]})", R"({"s_relativePath": 1})", "{"}) {
    EXPECT_FALSE(ReadDLCBundle(json, error)) << json;
    EXPECT_FALSE(error.empty()) << json;
  }
}

TEST(DLCAssetName, TheFileNameWithoutFolderAndExtension) {
  // Only the last extension is cut, so "c.tar.gz" keeps ".tar". A dot in a folder name does not
  // count, and a leading dot is part of the name, which keeps ".hidden" from becoming empty.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"images/banner.png", "banner"}, {"banner.png", "banner"}, {"banner", "banner"},
      {"a/b/c.tar.gz", "c.tar"},       {"dir.d/name", "name"},   {".hidden", ".hidden"},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(DLCAssetName(path), name) << path;
}

}  // namespace
