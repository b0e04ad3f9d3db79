// The round trip as the README shows it: the built make_bundle program makes a set of bundles and
// their table from source folders, content_server serves them, and the content cache downloads
// the table and every bundle it lists with their CRCs, then finds them all cached. Bad sources
// and bad arguments end the program with a message and leave nothing outside the output folder.

#include "content_server/content_server.h"
#include "engine/net/content_cache.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/temp_folder.h"
#include "make_bundle/bundle_maker.h"
#include "support/exec_args.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A default Outcome, with status -1 and no output, is also what comes back when the capture file
// cannot be opened or the fork fails. A real exit status is 0 to 255, so -1 can match none of
// them.
struct Outcome {
  int status = -1;     // the exit status; -1 when it did not exit
  std::string output;  // stdout and stderr together
};

Outcome RunMakeBundle(const std::vector<std::string>& args) {
  Outcome outcome;
  // A file rather than a pipe: the child may write any amount before the parent starts to read,
  // where a full pipe would block it while the parent sits in waitpid.
  std::FILE* capture = std::tmpfile();
  if (capture == nullptr) return outcome;
  // Built before the fork, so that the child has little left to do but redirect its output and
  // call execv.
  const testsupport::ExecArgs exec(MAKE_BUNDLE_BINARY, args);
  const pid_t child = fork();
  if (child == 0) {
    // Both descriptors share one open file and so one offset; the two streams follow each other
    // instead of overwriting each other.
    dup2(fileno(capture), STDOUT_FILENO);
    dup2(fileno(capture), STDERR_FILENO);
    execv(exec.Program(), exec.Argv());
    // Reached only if execv fails. _exit skips the exit handlers and buffered output copied from
    // the test process, and 127 matches none of the statuses expected below (0, 1 and 2).
    _exit(127);
  }
  int status = 0;
  // A failed fork gives -1 and skips waitpid. A child ended by a signal fails WIFEXITED, so the
  // status stays -1.
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  // The child's writes moved the shared offset to the end, so reading has to start over from the
  // beginning.
  std::rewind(capture);
  for (int c = std::fgetc(capture); c != EOF; c = std::fgetc(capture)) outcome.output += static_cast<char>(c);
  std::fclose(capture);
  return outcome;
}

void Write(const std::filesystem::path& file, const std::string& text) {
  // The stream creates the file but not its folders; folders that already exist are no error here.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

class MakeBundleRoundTrip : public ::testing::Test {
 protected:
  // Runs before each test with a fresh temp folder, so one test's sources never reach the next. Of
  // the three source folders only season and bats hold a bundle.json, hence the "2 bundles"
  // expected below.
  void SetUp() override {
    Write(
        temp_ / "sources/season/bundle.json",
        R"({"i_version": 3, "s_relativePath": "season.assetbundle", "l_assets": ["banner.txt", "field/theme.json"]})");
    Write(temp_ / "sources/season/banner.txt", "Opening Day");
    Write(temp_ / "sources/season/field/theme.json", R"({"grass": "#2e7d32"})");
    Write(temp_ / "sources/season/notes.txt", "not listed, not packed");
    // No s_relativePath and no asset list: named by its folder, every file packed.
    Write(temp_ / "sources/bats/bundle.json", R"({"i_version": 2})");
    Write(temp_ / "sources/bats/grip.json", R"({"grip": "tape"})");
    Write(temp_ / "sources/not-a-pack/readme.txt", "no bundle.json: skipped");
  }

  // Every cache built from these options uses the same folder, which is how a second cache object
  // finds what the first one stored. The tests look at a request right after making it, without
  // waiting, and so rely on synchronous.
  engine::ContentCacheOptions CacheOptions() const {
    engine::ContentCacheOptions options;
    options.folder = engine::ContentCache::FolderFor(temp_ / "data");
    options.synchronous = true;
    return options;
  }

  engine::testing::LogCapture logs_;
  engine::testing::TempFolder temp_{"make-bundle-round-trip"};
};

TEST_F(MakeBundleRoundTrip, MadeServedDownloadedAndThenCached) {
  const std::filesystem::path out = temp_ / "out";
  // The 4 is the version of the table alone; the bundles keep the i_version of their own
  // descriptors, 3 for season and 2 for bats.
  const Outcome made = RunMakeBundle({"set", (temp_ / "sources").string(), out.string(), "--version", "4"});
  ASSERT_EQ(made.status, 0) << made.output;
  EXPECT_NE(made.output.find("version 4, 2 bundles"), std::string::npos) << made.output;

  tools::ContentServerOptions serving;
  serving.dir = out;
  tools::ContentServer server(serving);
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  const std::string base = server.Url("");

  engine::ContentCache cache(CacheOptions());
  // No list gives a CRC for the table itself, so 0 is passed here; the bundles below are requested
  // with the CRCs that the table holds.
  const auto tableRequest = cache.Request(base + "/table.assetbundle", 4, 0);
  ASSERT_TRUE(tableRequest->IsDone());
  ASSERT_NE(tableRequest->Bundle(), nullptr) << tableRequest->Error();
  const auto table = bundle_maker::ParseTable(tableRequest->Bundle()->MainAssetText(), error);
  ASSERT_TRUE(table) << error;
  EXPECT_EQ(table->version, 4);
  ASSERT_EQ(table->entries.size(), 2u);
  // The checks further down index the entries by position, so the order matters: bats first, then
  // season. The name bats.assetbundle comes from the folder, as its descriptor sets no path.
  EXPECT_EQ(table->entries[0].relativePath, "bats.assetbundle");
  EXPECT_EQ(table->entries[0].version, 2);
  EXPECT_EQ(table->entries[1].relativePath, "season.assetbundle");
  EXPECT_EQ(table->entries[1].version, 3);

  for (const auto& entry : table->entries) {
    // This test passes 0 where it has no CRC to give, so an entry with 0 could not be told from
    // one without a CRC.
    EXPECT_NE(entry.crc, 0u) << entry.relativePath;
    const auto request = cache.Request(base + "/" + entry.relativePath, entry.version, entry.crc);
    ASSERT_NE(request->Bundle(), nullptr) << entry.relativePath << ": " << request->Error();
    EXPECT_FALSE(request->FromCache());
  }
  // The loop above has already downloaded this bundle, so asking again with the same version and
  // CRC must not reach the server.
  const auto season = cache.Request(base + "/season.assetbundle", 3, table->entries[1].crc)->Bundle();
  ASSERT_NE(season, nullptr);
  // An asset is found both by its name without the extension, "banner" for banner.txt, and by its
  // full relative path.
  EXPECT_EQ(season->LoadText("banner", error), "Opening Day");
  EXPECT_EQ(season->LoadText("field/theme.json", error), R"({"grass": "#2e7d32"})");
  EXPECT_FALSE(season->Contains("notes"));
  const auto bats = cache.Request(base + "/bats.assetbundle", 2, table->entries[0].crc)->Bundle();
  ASSERT_NE(bats, nullptr);
  EXPECT_EQ(bats->LoadText("grip", error), R"({"grip": "tape"})");
  // One answer for the table and one for each of the two bundles; the repeated requests for season
  // and bats add nothing.
  EXPECT_EQ(server.Answered(), 3u);

  // The next start: everything is in the cache, nothing is asked of the server.
  engine::ContentCache again(CacheOptions());
  ASSERT_TRUE(again.IsReady());
  EXPECT_TRUE(again.IsCached(base + "/table.assetbundle", 4));
  for (const auto& entry : table->entries) {
    EXPECT_TRUE(again.IsCached(base + "/" + entry.relativePath, entry.version)) << entry.relativePath;
    EXPECT_TRUE(again.Request(base + "/" + entry.relativePath, entry.version, entry.crc)->FromCache());
  }
  EXPECT_EQ(server.Answered(), 3u);

  // The same sources make the same bytes: a rebuilt set keeps its CRCs.
  const Outcome remade = RunMakeBundle({"set", (temp_ / "sources").string(), (temp_ / "out2").string()});
  // This run gives no --version, so the comparison below is of a bundle and not of the table,
  // which carries that version.
  ASSERT_EQ(remade.status, 0) << remade.output;
  const auto first = engine::ContentBundle::LoadFromFile(out / "season.assetbundle", 0, error);
  const auto second = engine::ContentBundle::LoadFromFile(temp_ / "out2/season.assetbundle", 0, error);
  ASSERT_TRUE(first && second) << error;
  EXPECT_EQ(first->Crc(), second->Crc());
}

struct BadRun {
  const char* what;
  std::string descriptor;         // written as sources/evil/bundle.json when not empty
  std::vector<std::string> args;  // "SRC" and "OUT" stand for the folders
  // Bad sources are expected to end with 1 and bad arguments with 2.
  int status;
  const char* message;
};

TEST_F(MakeBundleRoundTrip, BadSourcesAndArgumentsEndWithAMessage) {
  // In the asset case, "../season/banner.txt" leads from the evil folder to a file that SetUp
  // really wrote, so a file that does not exist cannot be the reason for the refusal.
  const std::vector<BadRun> runs = {
      {"a path that climbs out",
       R"({"s_relativePath": "../evil.assetbundle"})",
       {"set", "SRC", "OUT"},
       1,
       "s_relativePath '../evil.assetbundle'"},
      {"an absolute path",
       R"({"s_relativePath": "/tmp/evil.assetbundle"})",
       {"set", "SRC", "OUT"},
       1,
       "s_relativePath '/tmp/evil.assetbundle'"},
      {"an asset outside the folder",
       R"({"l_assets": ["../season/banner.txt"]})",
       {"set", "SRC", "OUT"},
       1,
       "../season/banner.txt"},
      {"a descriptor that is not JSON", "{not json", {"set", "SRC", "OUT"}, 1, "bundle.json"},
      {"an unknown command", "", {"pack", "SRC"}, 2, "unknown command 'pack'"},
      {"a version that is not a number",
       "",
       {"set", "SRC", "OUT", "--version", "two"},
       2,
       "the version must be a whole number, not 'two'"},
      {"a missing output", "", {"bundle", "SRC"}, 2, "'bundle' takes a folder, a descriptor and an output file"},
  };
  for (const BadRun& run : runs) {
    // Both folders are cleared before each run, or an earlier descriptor would make the argument
    // cases fail for the wrong reason. Removing a folder that does not exist is no error.
    std::filesystem::remove_all(temp_ / "sources/evil");
    std::filesystem::remove_all(temp_ / "out");
    // With an empty descriptor there is no evil folder, and only the arguments can make the run
    // fail.
    if (!run.descriptor.empty()) Write(temp_ / "sources/evil/bundle.json", run.descriptor);
    std::vector<std::string> args;
    for (const std::string& a : run.args) {
      args.push_back(a == "SRC" ? (temp_ / "sources").string() : a == "OUT" ? (temp_ / "out").string() : a);
    }
    const Outcome outcome = RunMakeBundle(args);
    EXPECT_EQ(outcome.status, run.status) << run.what << ": " << outcome.output;
    EXPECT_NE(outcome.output.find(run.message), std::string::npos) << run.what << ": " << outcome.output;
    // Where "../evil.assetbundle" would land when followed from the out folder.
    EXPECT_FALSE(std::filesystem::exists(temp_ / "evil.assetbundle")) << run.what;
    EXPECT_FALSE(std::filesystem::exists("/tmp/evil.assetbundle")) << run.what;
    // The good packs bats and season are among the sources in these runs too, yet a failed run
    // must not write a table for them.
    EXPECT_FALSE(std::filesystem::exists(temp_ / "out/table.assetbundle")) << run.what;
  }
}

}  // namespace
