// The game itself, headless, downloading the season's content from a loopback server: killed
// with SIGKILL in the middle of a bundle, it leaves no part of that bundle in its cache, and the
// next start fetches only what is still missing and plays with all of it.

#include "engine/bounded_read.h"
#include "engine/testing/env_override.h"
#include "engine/testing/temp_folder.h"
#include "support/exec_args.h"
#include "support/loopback_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Serves the build's season folder, counting requests; `gated` sends half its body and holds the
// rest until Open().
class SeasonServer : public testsupport::LoopbackServer {
 public:
  SeasonServer(const std::filesystem::path& folder, const std::string& gated) {
    ServeFolder("", folder);
    SetMode(gated, Mode::Gated);
  }
  std::string Base() const { return Url(); }
};

pid_t StartSlugger(const std::vector<std::string>& args) {
  const testsupport::ExecArgs exec(SLUGGER_BINARY, args);
  const pid_t pid = fork();
  if (pid == 0) {
    // The run's summary line is of no use here.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, STDOUT_FILENO);
    execv(exec.Program(), exec.Argv());
    _exit(127);
  }
  return pid;
}

struct CacheFiles {
  int bundles = 0;
  int others = 0;
};

CacheFiles InCache(const std::filesystem::path& folder) {
  CacheFiles files;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    (it->path().extension() == ".bundle" ? files.bundles : files.others)++;
  }
  return files;
}

TEST(SeasonDownload, AGameKilledMidBundleKeepsNoPartAndTheNextStartFetchesWhatIsMissing) {
  const std::filesystem::path season = std::filesystem::path(SLUGGER_STREAMING_DIR) / "dlc";
  ASSERT_TRUE(std::filesystem::exists(season / "table.assetbundle")) << "the build makes the season's bundles";
  SeasonServer server(season, "/season/field.assetbundle");
  const engine::testing::EnvOverride base("SLUGGER_DLC_BASE_URL", server.Base().c_str());
  const engine::testing::TempFolder data("slugger-season-kill");
  const std::filesystem::path cache = data.Path() / "content-cache";

  const pid_t first =
      StartSlugger({"--headless", "--bot", "off", "--seconds", "120", "--data-dir", data.Path().string()});
  ASSERT_GT(first, 0);
  // Generous: a loaded machine (a sanitized build beside others) can take long to get there.
  const bool half = server.WaitForHalf(std::chrono::seconds(90));
  kill(first, SIGKILL);
  int status = 0;
  waitpid(first, &status, 0);
  ASSERT_TRUE(half) << "the game never reached the second bundle";
  EXPECT_TRUE(WIFSIGNALED(status));
  // The table and the first bundle are stored; of the second, at most a temporary file.
  EXPECT_EQ(InCache(cache).bundles, 2);

  server.Open();
  const std::filesystem::path log = data.Path() / "second.log";
  const pid_t second = StartSlugger(
      {"--headless", "--bot", "off", "--seconds", "3", "--data-dir", data.Path().string(), "--log", log.string()});
  ASSERT_GT(second, 0);
  waitpid(second, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const engine::FileRead lines = engine::ReadWholeFile(log, engine::kDataFileLimit);
  ASSERT_TRUE(lines);
  EXPECT_NE(lines.bytes.find("Season: downloading 2 bundles"), std::string::npos) << lines.bytes;
  EXPECT_NE(lines.bytes.find("Season: the season's content is ready (3 bundles)"), std::string::npos);
  EXPECT_EQ(lines.bytes.find("Season: playing without"), std::string::npos);
  const std::map<std::string, int> counts = server.Counts();
  EXPECT_EQ(counts, (std::map<std::string, int>{{"/table.assetbundle", 1},
                                                {"/season/banner.assetbundle", 1},
                                                {"/season/field.assetbundle", 2},
                                                {"/season/sign.assetbundle", 1}}));
  const CacheFiles after = InCache(cache);
  EXPECT_EQ(after.bundles, 4);
  EXPECT_EQ(after.others, 0);  // the killed run's temporary file is swept at start
}

}  // namespace
