// Content bundles: the round trip through the bundle maker, lookups by name, and the bad bundles
// that must be refused with a clear text (CRC, not a zip, truncated, names that leave the bundle,
// doubled entries, zip bombs, a missing or unreadable main asset).

#include "engine/content_bundle.h"

#include "engine/image_decoder.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/temp_folder.h"
#include "make_bundle/bundle_maker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

using bundle_maker::PackedFile;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

void WriteFile(const std::filesystem::path& file, std::string_view text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Uses EXPECT because a function that returns a value cannot use ASSERT. A failed pack marks the
// test as failed and goes on with an empty vector.
std::vector<std::uint8_t> Pack(const std::vector<PackedFile>& files) {
  std::string error;
  auto bytes = bundle_maker::PackZip(files, error);
  EXPECT_TRUE(bytes.has_value()) << error;
  return bytes.value_or(std::vector<std::uint8_t>{});
}

// A valid descriptor of 67 bytes. Cases below with small limits depend on that size, so check them
// when this text changes.
const std::string kMain = R"({"i_version": 1, "s_relativePath": "a.assetbundle", "l_assets": []})";

// Every occurrence of `from` in `bytes` becomes `to` (same length): names in the local headers
// and the central directory alike, to make zips libzip would not write.
std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> bytes, std::string_view from, std::string_view to) {
  // Equal lengths keep the zip's offsets and name lengths true, and keep the copy below inside the
  // match.
  EXPECT_EQ(from.size(), to.size());
  int found = 0;
  // The search starts again at the place just overwritten, so the new text must differ from the
  // old one or the loop would find it forever.
  for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), from.begin(), from.end())) != bytes.end(); ++found) {
    std::copy(to.begin(), to.end(), at);
  }
  // Without a match the zip would be unchanged and the case would test nothing. It also fails if a
  // pattern meant to hit an entry's data was compressed away.
  EXPECT_GT(found, 0) << from;
  return bytes;
}

// Records what it was asked to decode and answers a 1x1 image for bytes that start like a PNG.
struct RecordingDecoder : ImageDecoder {
  std::shared_ptr<Image> Decode(const std::vector<std::uint8_t>& bytes) const override {
    // Kept before the bytes are judged, so a refused image is recorded too.
    last = bytes;
    // The size is tested first, so the index reads after it stay in range.
    if (bytes.size() < 4 || bytes[0] != 0x89 || bytes[1] != 'P') return nullptr;
    return std::make_shared<Image>(Image{1, 1, {1, 2, 3, 4}});
  }
  // Mutable because Decode is const.
  mutable std::vector<std::uint8_t> last;
};

class ContentBundleTest : public ::testing::Test {
 protected:
  testing::LogCapture logs_;
  testing::TempFolder folder_;
};

// The full path from a source folder to a file on disk and back: make, write, load with the CRC,
// then look up by full name and by stem.
TEST_F(ContentBundleTest, MadeFromAFolderItLoadsWithItsCrcAndHandsOutItsAssets) {
  // Carriage returns, line feeds and a byte above 0x7f would show any text-mode conversion or
  // character handling on the way.
  const std::string png = "\x89PNG\r\n\x1a\nnot really";
  WriteFile(folder_ / "src/images/banner.png", png);
  WriteFile(folder_ / "src/field.json", R"({"grass": "#2a6"})");
  WriteFile(folder_ / "src/sounds/cheer.json", R"({"wave": "noise", "seconds": 0.5})");
  WriteFile(folder_ / "src/bundle.json",
            R"({"i_version": 7, "s_relativePath": "season.assetbundle",
                "l_assets": ["images/banner.png", "field.json", "sounds/cheer.json"]})");
  std::string error;
  const auto bytes = bundle_maker::MakeBundle(folder_ / "src", folder_ / "src/bundle.json", error);
  ASSERT_TRUE(bytes) << error;
  ASSERT_TRUE(bundle_maker::WriteOutput(folder_ / "out/season.assetbundle", *bytes, error)) << error;

  // The CRC covers the whole zip file and not its unpacked content, so it can be taken from the
  // bytes before they are written.
  const std::uint32_t crc = ContentBundle::Crc32(*bytes);
  const auto bundle = ContentBundle::LoadFromFile(folder_ / "out/season.assetbundle", crc, error);
  ASSERT_NE(bundle, nullptr) << error;
  EXPECT_EQ(bundle->Crc(), crc);
  // Names come back sorted, while the descriptor below keeps the order in which the assets were
  // listed.
  EXPECT_EQ(bundle->AssetNames(), (std::vector<std::string>{"field.json", "images/banner.png", "sounds/cheer.json"}));

  const auto descriptor = bundle_maker::ParseDescriptor(bundle->MainAssetText(), error);
  ASSERT_TRUE(descriptor) << error;
  EXPECT_EQ(descriptor->version, 7);
  EXPECT_EQ(descriptor->relativePath, "season.assetbundle");
  EXPECT_EQ(descriptor->assets, (std::vector<std::string>{"images/banner.png", "field.json", "sounds/cheer.json"}));

  // By entry name and by the file name without extension alike.
  EXPECT_EQ(bundle->LoadText("field.json", error), R"({"grass": "#2a6"})");
  EXPECT_EQ(bundle->LoadText("cheer", error), R"({"wave": "noise", "seconds": 0.5})");
  EXPECT_EQ(bundle->LoadBytes("banner", error), Bytes(png));
  EXPECT_EQ(bundle->Find("banner"), "images/banner.png");

  auto decoder = std::make_shared<RecordingDecoder>();
  SetImageDecoder(decoder);
  const auto image = bundle->LoadImage("images/banner.png", error);
  // The decoder is registered for the whole process. It is removed before the assertions, so a
  // failure that ends the test early cannot leave it behind for other tests.
  SetImageDecoder(nullptr);
  ASSERT_NE(image, nullptr) << error;
  EXPECT_EQ(image->width, 1);
  EXPECT_EQ(decoder->last, Bytes(png));
}

// The descriptor file lies in the same folder but is not packed as an asset. The maker writes the
// names it found into the main asset, so a reader sees a filled list.
TEST_F(ContentBundleTest, ADescriptorThatListsNoAssetsPacksEveryFileOfTheFolder) {
  WriteFile(folder_ / "src/b.txt", "b");
  WriteFile(folder_ / "src/deep/a.txt", "a");
  WriteFile(folder_ / "src/bundle.json", R"({"i_version": 2})");
  std::string error;
  const auto bytes = bundle_maker::MakeBundle(folder_ / "src", folder_ / "src/bundle.json", error);
  ASSERT_TRUE(bytes) << error;
  const auto bundle = ContentBundle::LoadFromBytes(*bytes, 0, error);
  ASSERT_NE(bundle, nullptr) << error;
  EXPECT_EQ(bundle->AssetNames(), (std::vector<std::string>{"b.txt", "deep/a.txt"}));
  const auto descriptor = bundle_maker::ParseDescriptor(bundle->MainAssetText(), error);
  ASSERT_TRUE(descriptor) << error;
  EXPECT_EQ(descriptor->assets, (std::vector<std::string>{"b.txt", "deep/a.txt"}));
  // The same files make the same bytes, so a table's CRCs hold from build to build.
  EXPECT_EQ(bundle_maker::MakeBundle(folder_ / "src", folder_ / "src/bundle.json", error), bytes);
}

TEST_F(ContentBundleTest, TheCrcIsCheckedUnlessItIsZero) {
  const auto bytes = Pack({{"main.json", Bytes(kMain)}});
  const std::uint32_t crc = ContentBundle::Crc32(bytes);
  std::string error;
  EXPECT_NE(ContentBundle::LoadFromBytes(bytes, crc, error), nullptr) << error;
  EXPECT_NE(ContentBundle::LoadFromBytes(bytes, 0, error), nullptr) << error;
  // Flipping the lowest bit gives an expected value that cannot match.
  EXPECT_EQ(ContentBundle::LoadFromBytes(bytes, crc ^ 1, error), nullptr);
  EXPECT_NE(error.find("CRC mismatch"), std::string::npos) << error;
  // A file with one byte changed fails its CRC before anything reads it.
  std::vector<std::uint8_t> changed = bytes;
  changed[changed.size() / 2] ^= 0x40;
  EXPECT_EQ(ContentBundle::LoadFromBytes(changed, crc, error), nullptr);
  EXPECT_NE(error.find("CRC mismatch"), std::string::npos) << error;
}

TEST_F(ContentBundleTest, ACrcTakenInPiecesIsTheWholeFilesCrc) {
  const auto bytes = Pack({{"main.json", Bytes(kMain)}, {"note.txt", Bytes("a note")}});
  const std::uint32_t whole = ContentBundle::Crc32(bytes);
  EXPECT_EQ(ContentBundle::Crc32(Bytes("123456789")), 0xcbf43926u);  // the CRC-32 check value
  // No bytes give 0, which is also the start value used for the first piece below.
  EXPECT_EQ(ContentBundle::Crc32({}), 0u);
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, bytes.size() / 2, bytes.size()}) {
    std::uint32_t crc = 0;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      // Each result is the start value for the next piece, and min cuts the last one to what is
      // left: 20 bytes in pieces of 7 would be taken as 7, 7 and 6.
      crc = ContentBundle::Crc32(std::span(bytes).subspan(at, std::min(piece, bytes.size() - at)), crc);
    }
    EXPECT_EQ(crc, whole) << "pieces of " << piece;
  }
  // A CRC taken as the bytes arrived is checked like one taken after.
  std::string error;
  const auto bundle = ContentBundle::LoadFromBytesWithCrc(bytes, whole, whole, error);
  ASSERT_NE(bundle, nullptr) << error;
  EXPECT_EQ(bundle->Crc(), whole);
  EXPECT_EQ(ContentBundle::LoadFromBytesWithCrc(bytes, whole, whole ^ 1, error), nullptr);
  EXPECT_NE(error.find("CRC mismatch"), std::string::npos) << error;
}

// One bundle that must be refused. It is built by a function, so the work and any failure in
// packing happen when its case runs. Cases that give no limits use the defaults.
struct BadBundle {
  const char* what;
  std::function<std::vector<std::uint8_t>()> make;
  const char* error;
  BundleLimits limits = {};
};

TEST_F(ContentBundleTest, BadBundlesAreRefusedWithAClearText) {
  // The two cut cases capture this by reference and shorten their own copy of the result.
  const auto good = [] { return Pack({{"main.json", Bytes(kMain)}, {"a.txt", Bytes("aaaa")}}); };
  // Each of these lowers a single limit and leaves the others at their defaults, so a refusal can
  // be traced to that limit.
  BundleLimits small;
  small.maxEntryBytes = 100;
  BundleLimits smallTotal;
  smallTotal.maxTotalBytes = 150;
  BundleLimits fewEntries;
  fewEntries.maxEntries = 2;
  BundleLimits smallMain;
  smallMain.maxMainBytes = 10;
  BundleLimits smallFile;
  smallFile.maxFileBytes = 50;
  const std::vector<BadBundle> cases = {
      {"empty", [] { return std::vector<std::uint8_t>{}; }, "the bundle is empty"},
      {"not a zip", [] { return Bytes("{\"i_version\": 1}"); }, "not a zip file"},
      {"cut in half",
       [&] {
         auto b = good();
         // A zip's directory and end record are at its end, so the front half has lost them.
         b.resize(b.size() / 2);
         return b;
       },
       "truncated"},
      {"last bytes missing",
       [&] {
         auto b = good();
         // Three bytes are enough to leave the end record incomplete, though everything before it
         // is still there.
         b.resize(b.size() - 3);
         return b;
       },
       "truncated"},
      {"parent folder",
       [] {
         // Packing such a name succeeds, so the refusal has to come from the loader.
         return Pack({{"main.json", Bytes(kMain)}, {"../x.txt", Bytes("x")}});
       },
       "'../x.txt' leaves the bundle"},
      {"parent inside",
       [] {
         // One step down and two up ends outside the bundle, although the name does not begin with
         // dots.
         return Pack({{"main.json", Bytes(kMain)}, {"a/../../x", Bytes("x")}});
       },
       "leaves the bundle"},
      {"absolute",
       [] {
         return Pack({{"main.json", Bytes(kMain)}, {"/etc/passwd", Bytes("x")}});
       },
       "is absolute"},
      {"backslash",
       [] {
         return Pack({{"main.json", Bytes(kMain)}, {"..\\x", Bytes("x")}});
       },
       "holds a backslash"},
      {"drive",
       [] {
         return Pack({{"main.json", Bytes(kMain)}, {"C:/x", Bytes("x")}});
       },
       "holds a colon"},
      {"NUL",
       [] {
         // The explicit length 6 keeps the NUL, which a plain literal would lose on conversion.
         // The entry becomes "a.txt", a NUL and ".png", and code that stops at the NUL would see
         // another name than code that uses the full length.
         return Patched(Pack({{"main.json", Bytes(kMain)}, {"a.txtQ.png", Bytes("x")}}), "a.txtQ", {"a.txt\0", 6});
       },
       "holds a NUL"},
      {"doubled entry",
       [] {
         // Both entries are packed under different names and the second is renamed afterwards,
         // which leaves two entries called a.txt.
         return Patched(Pack({{"main.json", Bytes(kMain)}, {"a.txt", Bytes("1")}, {"b.txt", Bytes("2")}}), "b.txt",
                        "a.txt");
       },
       "holds the entry 'a.txt' twice"},
      {"doubled main",
       [] {
         return Patched(Pack({{"main.json", Bytes(kMain)}, {"mXin.json", Bytes(kMain)}}), "mXin", "main");
       },
       "holds the entry 'main.json' twice"},
      {"no main asset",
       [] {
         return Pack({{"a.txt", Bytes("aaaa")}});
       },
       "no main asset 'main.json'"},
      {"main is a folder",
       [] {
         // The trailing slash marks a folder entry, which must not pass for the main asset.
         return Pack({{"main.json/", {}}});
       },
       "is a folder"},
      {"main not UTF-8",
       [] {
         // The byte 0xff cannot occur anywhere in UTF-8.
         return Pack({{"main.json", {0xff, 0xfe, 0x41}}});
       },
       "main asset is not UTF-8 text"},
      {"entry too large",
       [] {
         // One byte over the limit of 100, while the main asset with its 67 bytes stays under it.
         return Pack({{"main.json", Bytes(kMain)}, {"a.txt", std::vector<std::uint8_t>(101)}});
       },
       "'a.txt' is larger than 100 bytes", small},
      {"zip bomb",
       [] {
         // A mebibyte of zeros packs into very little, so the limit has to apply to the unpacked
         // size.
         return Pack({{"main.json", Bytes(kMain)}, {"z.txt", std::vector<std::uint8_t>(1 << 20)}});
       },
       "larger than", small},
      {"entries too large together",
       [] {
         // Neither 80-byte entry is large, but the two alone make 160, past the total of 150.
         return Pack({{"main.json", Bytes(kMain)},
                      {"a.txt", std::vector<std::uint8_t>(80)},
                      {"b.txt", std::vector<std::uint8_t>(80)}});
       },
       "larger than 150 bytes together", smallTotal},
      {"too many entries",
       [] {
         // The main asset counts as an entry, so two small files beside it make three.
         return Pack({{"main.json", Bytes(kMain)}, {"a", Bytes("1")}, {"b", Bytes("2")}});
       },
       "more than 2 entries", fewEntries},
      {"zip64 end past a tiny file",
       [] {
         // A zip64 locator pointing at a zip64 record whose fields would lie past the end.
         std::vector<std::uint8_t> b = {0x50, 0x4b, 0x06, 0x07, 0x50, 0x4b, 0x06, 0x06, 4, 0,
                                        0,    0,    0,    0,    0,    0,    1,    0,    0, 0};
         const std::vector<std::uint8_t> end = {0x50, 0x4b, 0x05, 0x06, 0, 0, 0, 0, 0xff, 0xff, 0xff,
                                                0xff, 0,    0,    0,    0, 0, 0, 0, 0,    0,    0};
         // The input is 20 bytes followed by these 22, so 42 in all. The expected text is loose on
         // purpose: what matters is a refusal with a message instead of a read past the end.
         b.insert(b.end(), end.begin(), end.end());
         return b;
       },
       "the bundle"},
      {"main too large",
       [] {
         return Pack({{"main.json", Bytes(kMain)}});
       },
       "main asset is larger than 10 bytes", smallMain},
      {"file too large",
       [] {
         // The headers and names of a zip with one entry already take more than 50 bytes, so this
         // limit is on the file as it arrives.
         return Pack({{"main.json", Bytes(kMain)}});
       },
       "larger than 50 bytes", smallFile},
  };
  for (const BadBundle& c : cases) {
    std::string error;
    // The CRC check is off, so each fault has to be found by the check meant for it.
    EXPECT_EQ(ContentBundle::LoadFromBytes(c.make(), 0, error, c.limits), nullptr) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
}

TEST_F(ContentBundleTest, AMainAssetWhoseDataIsDamagedIsUnreadable) {
  // Stored, so its bytes can be changed in place; the entry's own CRC then fails.
  std::vector<std::uint8_t> bytes = Pack({{"mainXjson", Bytes("{\"i_version\": 12345}")}});
  bytes = Patched(bytes, "mainXjson", "main.json");
  // Deflated data changed: flip a byte inside the compressed stream.
  const auto at = std::search(bytes.begin(), bytes.end(), std::begin("main.json"), std::end("main.json") - 1);
  ASSERT_NE(at, bytes.end());
  *(at + 10) ^= 0x55;
  std::string error;
  // With 0 as the expected CRC the damage passes the check on the whole file, and it must be
  // caught when the main asset is read during the load.
  EXPECT_EQ(ContentBundle::LoadFromBytes(bytes, 0, error), nullptr);
  EXPECT_NE(error.find("main asset cannot be read"), std::string::npos) << error;
}

TEST_F(ContentBundleTest, LookupsAnswerNoneWithAReason) {
  // The two logo files share a stem so that a lookup by stem is ambiguous, and notes.txt holds a
  // two-byte UTF-8 start without its second byte.
  const auto bytes = Pack({{"main.json", Bytes(kMain)},
                           {"art/logo.png", Bytes("\x89PNG")},
                           {"art/logo.json", Bytes("{}")},
                           {"notes.txt", {0xc3, 0x28}},
                           {"folder/", {}}});
  std::string error;
  const auto bundle = ContentBundle::LoadFromBytes(bytes, 0, error);
  ASSERT_NE(bundle, nullptr) << error;
  struct Lookup {
    const char* name;
    bool found;
    const char* error;
  };
  const std::vector<Lookup> lookups = {
      {"art/logo.png", true, ""},
      {"art/logo.json", true, ""},
      {"logo", false, "several assets are named 'logo'"},  // two entries share the stem
      {"missing", false, "there is no asset 'missing'"},
      {"main.json", false, "there is no asset"},  // the descriptor is not an asset
      {"main", false, "there is no asset"},
      {"folder", false, "there is no asset"},
      {"", false, "there is no asset"},
  };
  for (const Lookup& lookup : lookups) {
    EXPECT_EQ(bundle->LoadBytes(lookup.name, error).has_value(), lookup.found) << lookup.name;
    EXPECT_NE(error.find(lookup.error), std::string::npos) << lookup.name << ": " << error;
    // Contains must agree with LoadBytes for each name, so an ambiguous stem counts as not
    // contained.
    EXPECT_EQ(bundle->Contains(lookup.name), lookup.found) << lookup.name;
  }
  EXPECT_EQ(bundle->AssetNames(), (std::vector<std::string>{"art/logo.json", "art/logo.png", "notes.txt"}));
  // The entry can be found, but LoadText also checks the encoding and answers none.
  EXPECT_EQ(bundle->LoadText("notes.txt", error), std::nullopt);
  EXPECT_NE(error.find("not UTF-8"), std::string::npos) << error;
  EXPECT_EQ(bundle->LoadImage("art/logo.json", error), nullptr);  // no decoder registered
}

// The main asset is intact, so the bundle opens. The damage is found only when the asset itself is
// read, which means a successful load does not vouch for the data of the other entries.
TEST_F(ContentBundleTest, AnAssetWhoseDataIsDamagedFailsItsRead) {
  auto bytes = Pack({{"main.json", Bytes(kMain)}, {"blob.png", Bytes("0123456789abcdef")}});
  bytes = Patched(bytes, "0123456789abcdef", "0123456789abcdeX");
  std::string error;
  const auto bundle = ContentBundle::LoadFromBytes(bytes, 0, error);
  ASSERT_NE(bundle, nullptr) << error;
  EXPECT_EQ(bundle->LoadBytes("blob", error), std::nullopt);
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

TEST_F(ContentBundleTest, EntryNames) {
  struct Name {
    std::string name;
    const char* fault;  // empty: fine
  };
  // Dots are a fault only as a whole part of the path, so "..x/y.." is fine. One trailing slash is
  // allowed for folders, while "a//b" has an empty part in the middle. The last name is one byte
  // over the limit of 1024.
  const std::vector<Name> names = {
      {"a.png", ""},
      {"images/banner.png", ""},
      {"folder/", ""},
      {"..x/y..", ""},
      {"d\xc3\xa9j\xc3\xa0.txt", ""},
      {"", "is empty"},
      {"../x", "leaves the bundle"},
      {"a/..", "leaves the bundle"},
      {"..", "leaves the bundle"},
      {"/abs", "is absolute"},
      {"a\\b", "holds a backslash"},
      {std::string("a\0b", 3), "holds a NUL"},
      {"a\nb", "holds a control character"},
      {"c:x", "holds a colon"},
      {"http://host/x", "holds a colon"},
      {"a//b", "has an empty part"},
      {"./a", "has a '.' part"},
      {"\xff.txt", "is not UTF-8"},
      {std::string(1025, 'a'), "is longer than 1024 bytes"},
  };
  for (const Name& n : names) {
    // The answer is the fault as text, and an empty answer means that the name is accepted.
    const std::string fault = ContentBundle::EntryNameFault(n.name);
    if (std::string_view(n.fault).empty()) {
      EXPECT_EQ(fault, "") << n.name;
    } else {
      EXPECT_NE(fault.find(n.fault), std::string::npos) << n.name << ": " << fault;
    }
  }
}

TEST_F(ContentBundleTest, Utf8) {
  // The refused texts include a sequence cut short, a continuation byte on its own, an overlong
  // form, a surrogate and a value past U+10FFFF.
  const std::vector<std::pair<std::string, bool>> texts = {
      {"plain", true},
      {"\xc3\xa9", true},
      {"\xe2\x82\xac", true},
      {"\xf0\x9f\x8d\x95", true},
      {"\xc3", false},
      {"\x80", false},
      {"\xc0\xaf", false},
      {"\xed\xa0\x80", false},
      {"\xf4\x90\x80\x80", false},
      {"\xf8\x88\x80\x80\x80", false},
  };
  for (const auto& [text, ok] : texts) EXPECT_EQ(IsUtf8(text), ok) << text;
}

TEST_F(ContentBundleTest, FilesThatCannotBeReadAreRefused) {
  std::string error;
  EXPECT_EQ(ContentBundle::LoadFromFile(folder_ / "missing.assetbundle", 0, error), nullptr);
  EXPECT_NE(error.find("missing.assetbundle"), std::string::npos) << error;
  // The folder does exist, so it must be refused for what it is and not as a missing file.
  EXPECT_EQ(ContentBundle::LoadFromFile(folder_.Path(), 0, error), nullptr);
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
