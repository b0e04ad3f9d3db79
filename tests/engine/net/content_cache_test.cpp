// The content cache against a loopback server that counts requests: download and store, the
// second request from the cache, a newer version replacing an older one, emptying, readiness,
// and the faults that must store nothing: a CRC mismatch, a truncated body, a bad bundle, a
// download killed with SIGKILL.

#include "engine/net/content_cache.h"

#include "engine/image_decoder.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/temp_folder.h"
#include "make_bundle/bundle_maker.h"
#include "support/loopback_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace engine {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// A failed pack is recorded as a test failure and gives empty bytes, so the caller goes on instead
// of crashing.
std::vector<std::uint8_t> Pack(const std::vector<bundle_maker::PackedFile>& files) {
  std::string error;
  auto bytes = bundle_maker::PackZip(files, error);
  EXPECT_TRUE(bytes) << error;
  return bytes.value_or(std::vector<std::uint8_t>{});
}

// A bundle whose descriptor names `version` and whose "note.txt" holds `note`.
std::vector<std::uint8_t> MakeBundle(int version, const std::string& note, std::size_t padding = 0) {
  bundle_maker::Descriptor descriptor;
  descriptor.version = version;
  descriptor.assets = {"note.txt"};
  std::vector<bundle_maker::PackedFile> files = {{"main.json", Bytes(bundle_maker::DescriptorJson(descriptor))},
                                                 {"note.txt", Bytes(note)}};
  if (padding > 0) {
    // Stored, not deflated, so the file is as large as asked.
    std::vector<std::uint8_t> noise(padding);
    // A fixed seed makes the noise the same on every run. The high byte of each state is used,
    // since the low bits of such a generator repeat in short cycles.
    std::uint32_t x = 12345;
    for (auto& b : noise) b = static_cast<std::uint8_t>((x = x * 1103515245 + 12345) >> 24);
    files.push_back({"noise.png", std::move(noise)});
  }
  return Pack(files);
}

using testsupport::LoopbackServer;

// Waits on a condition; the cap only stops a broken build from hanging the suite.
bool WaitFor(const std::function<bool()>& condition) {
  // At most 6000 waits of 5 ms, about 30 seconds. The condition is asked once more after the loop,
  // so it must be harmless to call again after it has come true.
  for (int i = 0; i < 6000 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return condition();
}

bool WaitDone(const ContentRequest& request) {
  return WaitFor([&] { return request.IsDone(); });
}

// The cache folder's contents by kind, so a test can tell stored bundles from unfinished ones and
// from foreign files.
struct FolderFiles {
  std::vector<std::string> bundles;
  std::vector<std::string> temps;
  std::vector<std::string> others;
};

// A folder that does not exist gives empty lists instead of an exception.
FolderFiles FilesIn(const std::filesystem::path& folder) {
  FolderFiles files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // Asked before the ending: a temp file's name is the bundle's name with a ".tmp-" part added,
    // so it must not be taken for a bundle.
    if (name.find(".tmp-") != std::string::npos) {
      files.temps.push_back(name);
    } else if (name.ends_with(".bundle")) {
      files.bundles.push_back(name);
    } else {
      files.others.push_back(name);
    }
  }
  // Directory order is unspecified; sorting makes the bundle names comparable.
  std::sort(files.bundles.begin(), files.bundles.end());
  return files;
}

// Gives each test its own data folder and loopback server. Caches are locals of the tests, so they
// are gone before the server and the folder are torn down.
class ContentCacheTest : public ::testing::Test {
 protected:
  // Synchronous by default, which ends a request within the call that makes it. Tests about
  // readiness, progress or cancelling pass false to get workers.
  ContentCacheOptions Options(bool synchronous = true) const {
    ContentCacheOptions options;
    options.folder = ContentCache::FolderFor(data_.Path());
    options.synchronous = synchronous;
    return options;
  }
  // A request run to its end.
  std::shared_ptr<ContentRequest> Fetch(ContentCache& cache, const std::string& url, int version, std::uint32_t crc) {
    auto request = cache.Request(url, version, crc);
    EXPECT_TRUE(WaitDone(*request));
    return request;
  }
  std::filesystem::path Folder() const { return ContentCache::FolderFor(data_.Path()); }

  testing::LogCapture logs_;
  testing::TempFolder data_;
  LoopbackServer server_;
};

TEST_F(ContentCacheTest, ADownloadIsStoredAndTheSecondRequestComesFromTheCache) {
  const auto bytes = MakeBundle(1, "first");
  server_.Put("/season.assetbundle", bytes);
  const std::string url = server_.Url("/season.assetbundle");
  const std::uint32_t crc = ContentBundle::Crc32(bytes);
  ContentCache cache(Options(false));
  // With workers the scan of the folder runs beside the test, so IsCached is asked only after it
  // has finished.
  ASSERT_TRUE(WaitFor([&] { return cache.IsReady(); }));
  EXPECT_EQ(cache.ScanError(), "");
  EXPECT_FALSE(cache.IsCached(url, 1));

  const auto first = Fetch(cache, url, 1, crc);
  EXPECT_EQ(first->Error(), "");
  ASSERT_NE(first->Bundle(), nullptr);
  EXPECT_FALSE(first->FromCache());
  EXPECT_FLOAT_EQ(first->Progress(), 1.0f);
  std::string error;
  EXPECT_EQ(first->Bundle()->LoadText("note", error), "first");
  EXPECT_TRUE(cache.IsCached(url, 1));
  EXPECT_FALSE(cache.IsCached(url, 2));
  // The whole URL is part of the key, query included.
  EXPECT_FALSE(cache.IsCached(url + "?x", 1));

  // A small cached bundle is taken within the call: a routine polling it goes on at once.
  const auto second = cache.Request(url, 1, crc);
  EXPECT_TRUE(second->IsDone());
  EXPECT_EQ(second->Error(), "");
  ASSERT_NE(second->Bundle(), nullptr);
  EXPECT_TRUE(second->FromCache());
  EXPECT_EQ(second->Bundle()->LoadText("note", error), "first");
  // Still one request: the second answer did not touch the server.
  EXPECT_EQ(server_.Count("/season.assetbundle"), 1);

  // Private on disk, named by hash; a new cache over the folder finds it.
  const FolderFiles files = FilesIn(Folder());
  ASSERT_EQ(files.bundles.size(), 1u);
  EXPECT_TRUE(files.temps.empty());
  EXPECT_EQ(Folder() / files.bundles[0], cache.FileFor(url, 1));
  // The file name must not give away the URL it came from.
  EXPECT_EQ(files.bundles[0].find("season"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(stat((Folder() / files.bundles[0]).c_str(), &info), 0);
  // The mask strips the file type bits that st_mode also holds.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(Folder().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // Shares nothing with the first cache but the folder, so what it knows comes from its scan.
  ContentCache again(Options());
  EXPECT_TRUE(again.IsCached(url, 1));
  EXPECT_TRUE(Fetch(again, url, 1, crc)->FromCache());
  EXPECT_EQ(server_.Count("/season.assetbundle"), 1);
}

TEST_F(ContentCacheTest, ANewerVersionReplacesTheOlderOne) {
  const std::string url = server_.Url("/pack.assetbundle");
  ContentCache cache(Options());
  server_.Put("/pack.assetbundle", MakeBundle(1, "one"));
  // A CRC of 0 means that none is checked; the tests that do not care about it pass 0.
  ASSERT_EQ(Fetch(cache, url, 1, 0)->Error(), "");
  server_.Put("/pack.assetbundle", MakeBundle(2, "two"));
  const auto newer = Fetch(cache, url, 2, 0);
  ASSERT_NE(newer->Bundle(), nullptr) << newer->Error();
  std::string error;
  EXPECT_EQ(newer->Bundle()->LoadText("note", error), "two");
  EXPECT_TRUE(cache.IsCached(url, 2));
  EXPECT_FALSE(cache.IsCached(url, 1));
  // The older file is gone from disk, not merely forgotten in memory.
  EXPECT_EQ(FilesIn(Folder()).bundles, std::vector<std::string>{cache.FileFor(url, 2).filename().string()});
  // A fresh scan must agree; a leftover file for version 1 would show up here.
  ContentCache rescanned(Options());
  EXPECT_TRUE(rescanned.IsCached(url, 2));
  EXPECT_FALSE(rescanned.IsCached(url, 1));
  EXPECT_EQ(server_.Count("/pack.assetbundle"), 2);
}

TEST_F(ContentCacheTest, ClearEmptiesTheCacheAndTheNextRequestDownloadsAgain) {
  server_.Put("/a.assetbundle", MakeBundle(1, "a"));
  server_.Put("/b.assetbundle", MakeBundle(4, "b"));
  ContentCache cache(Options());
  ASSERT_EQ(Fetch(cache, server_.Url("/a.assetbundle"), 1, 0)->Error(), "");
  ASSERT_EQ(Fetch(cache, server_.Url("/b.assetbundle"), 4, 0)->Error(), "");
  // A foreign file in the cache folder, to show what Clear leaves alone.
  std::ofstream(Folder() / "kept.txt") << "not ours";
  EXPECT_EQ(FilesIn(Folder()).bundles.size(), 2u);
  std::string reason;
  EXPECT_TRUE(cache.Clear(reason)) << reason;
  EXPECT_FALSE(cache.IsCached(server_.Url("/a.assetbundle"), 1));
  EXPECT_FALSE(cache.IsCached(server_.Url("/b.assetbundle"), 4));
  const FolderFiles files = FilesIn(Folder());
  EXPECT_TRUE(files.bundles.empty());
  EXPECT_EQ(files.others, std::vector<std::string>{"kept.txt"});  // only the cache's own files go
  const auto again = Fetch(cache, server_.Url("/a.assetbundle"), 1, 0);
  EXPECT_FALSE(again->FromCache());
  // The second request went back to the server because the stored copy was removed.
  EXPECT_EQ(server_.Count("/a.assetbundle"), 2);
}

TEST_F(ContentCacheTest, TheScanAtStartRemovesWhatAnInterruptedStoreLeft) {
  const std::string url = server_.Url("/x.assetbundle");
  {
    ContentCache cache(Options());
    server_.Put("/x.assetbundle", MakeBundle(3, "three"));
    ASSERT_EQ(Fetch(cache, url, 3, 0)->Error(), "");
    // What a killed store may leave: a temp file, and an older version beside the newer one.
    std::filesystem::copy_file(cache.FileFor(url, 3), cache.FileFor(url, 2));
    // Named as the cache names its own temp files, so that the scan recognises it.
    std::ofstream(cache.FileFor(url, 3).string() + ".tmp-99-1") << "partial";
  }
  ContentCache cache(Options(false));
  // The clean-up belongs to the scan, so the folder is looked at only once the cache is ready.
  ASSERT_TRUE(WaitFor([&] { return cache.IsReady(); }));
  EXPECT_TRUE(cache.IsCached(url, 3));
  // Of two versions stored for one URL the scan keeps the higher.
  EXPECT_FALSE(cache.IsCached(url, 2));
  const FolderFiles files = FilesIn(Folder());
  EXPECT_TRUE(files.temps.empty());
  EXPECT_EQ(files.bundles, std::vector<std::string>{cache.FileFor(url, 3).filename().string()});
}

TEST_F(ContentCacheTest, ARequestBeforeTheCacheIsReadyWaitsForTheScan) {
  server_.Put("/w.assetbundle", MakeBundle(1, "w"));
  const std::string url = server_.Url("/w.assetbundle");
  {
    // Fills the folder, so that the next cache has something to find in its scan.
    ContentCache cache(Options());
    ASSERT_EQ(Fetch(cache, url, 1, 0)->Error(), "");
  }
  ContentCache cache(Options(false));
  const auto request = cache.Request(url, 1, 0);  // made at once, perhaps before the scan ends
  ASSERT_TRUE(WaitDone(*request));
  EXPECT_TRUE(cache.IsReady());
  EXPECT_TRUE(request->FromCache());
  // A request that did not wait for the scan would miss the stored bundle and raise this count to
  // 2.
  EXPECT_EQ(server_.Count("/w.assetbundle"), 1);
}

// One bad download: how the server sends the body, the CRC asked for, and a part of the error
// expected.
struct Fault {
  const char* what;
  LoopbackServer::Mode mode;
  std::vector<std::uint8_t> body;
  std::uint32_t crc;
  const char* error;
};

TEST_F(ContentCacheTest, FaultyDownloadsStoreNothing) {
  // Padded with 200000 bytes of noise, so that a truncated transfer still carries a sizeable body.
  const auto good = MakeBundle(1, "good", 200000);
  const std::uint32_t crc = ContentBundle::Crc32(good);
  // Flipping the low 16 bits of the right CRC guarantees a wrong one. Truncation is tried with and
  // without a CRC, because it must be noticed by length alone when there is no checksum.
  const std::vector<Fault> cases = {
      {"CRC mismatch", LoopbackServer::Mode::Whole, good, crc ^ 0xffff, "CRC mismatch"},
      {"truncated body", LoopbackServer::Mode::Truncated, good, crc, "ended early"},
      {"truncated body, no CRC", LoopbackServer::Mode::Truncated, good, 0, "ended early"},
      {"not a zip", LoopbackServer::Mode::Whole, Bytes("<html>moved</html>"), 0, "the bundle is not a zip file"},
      {"empty body", LoopbackServer::Mode::Whole, {}, 0, "the bundle is empty"},
      {"zip-slip bundle", LoopbackServer::Mode::Whole, Pack({{"main.json", Bytes("{}")}, {"../../evil", Bytes("x")}}),
       0, "'../../evil' leaves the bundle"},
  };
  // One cache serves all cases, so a file left by an earlier case would also fail the folder
  // checks of the later ones.
  ContentCache cache(Options());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Fault& c = cases[i];
    // A path per case, so no case can be answered by what another one requested.
    const std::string path = "/fault-" + std::to_string(i) + ".assetbundle";
    server_.Put(path, c.body, c.mode);
    const std::string url = server_.Url(path);
    const auto request = Fetch(cache, url, 1, c.crc);
    EXPECT_EQ(request->Bundle(), nullptr) << c.what;
    // Only a part of the text is compared; the rest of the message may vary.
    EXPECT_NE(request->Error().find(c.error), std::string::npos) << c.what << ": " << request->Error();
    EXPECT_FALSE(cache.IsCached(url, 1)) << c.what;
    const FolderFiles files = FilesIn(Folder());
    EXPECT_TRUE(files.bundles.empty()) << c.what;
    EXPECT_TRUE(files.temps.empty()) << c.what;
  }
  // Missing on the server, and a scheme the cache does not speak.
  EXPECT_NE(Fetch(cache, server_.Url("/none.assetbundle"), 1, 0)->Error().find("HTTP 404"), std::string::npos);
  // Refused for its scheme, with an error of its own instead of an HTTP status.
  EXPECT_NE(Fetch(cache, "ftp://127.0.0.1/x.assetbundle", 1, 0)->Error().find("unsupported URL"), std::string::npos);
  EXPECT_TRUE(FilesIn(Folder()).bundles.empty());
}

TEST_F(ContentCacheTest, ABodyPastTheBoundIsRefused) {
  server_.Put("/big.assetbundle", MakeBundle(1, "big", 100000));
  ContentCacheOptions options = Options();
  // Half the size of the padding, so the limit is passed in the middle of the body and the partial
  // file has to be removed.
  options.fetch.maxBytes = 50000;
  ContentCache cache(options);
  const auto request = Fetch(cache, server_.Url("/big.assetbundle"), 1, 0);
  EXPECT_EQ(request->Bundle(), nullptr);
  EXPECT_NE(request->Error().find("larger than 50000 bytes"), std::string::npos) << request->Error();
  EXPECT_TRUE(FilesIn(Folder()).temps.empty());
}

// The store does not wait for the disk, so a power cut may leave a stored copy empty or torn.
TEST_F(ContentCacheTest, ADamagedCachedFileIsDownloadedAgain) {
  const auto bytes = MakeBundle(1, "whole");
  // A zip keeps its directory at the end, so the first half alone is recognisably broken even
  // without a CRC.
  const std::string half(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
  std::string zeroed(bytes.begin(), bytes.end());
  // Blanks the bytes from 40 to the middle and keeps the length, so the file size gives no hint of
  // the damage.
  std::fill(zeroed.begin() + 40, zeroed.begin() + static_cast<std::ptrdiff_t>(zeroed.size() / 2), '\0');
  struct Case {
    const char* what;
    std::string stored;
    std::uint32_t crc;
  };
  // Both where requests end when made and where a small cached copy is read within the call
  // (found damaged, it is downloaded on a worker).
  for (const bool synchronous : {true, false}) {
    for (const Case& c : {Case{"scribbled over", "scribbled over", ContentBundle::Crc32(bytes)},
                          Case{"empty", "", ContentBundle::Crc32(bytes)}, Case{"half, no CRC", half, 0},
                          Case{"zeroed", zeroed, ContentBundle::Crc32(bytes)}}) {
      SCOPED_TRACE(std::string(c.what) + (synchronous ? ", synchronous" : ", on workers"));
      // The stored size and the mode make each path unique, so the request counts below start from
      // zero for every case.
      const std::string path = "/d-" + std::to_string(c.stored.size()) + (synchronous ? "s" : "w") + ".assetbundle";
      server_.Put(path, bytes);
      const std::string url = server_.Url(path);
      ContentCache cache(Options(synchronous));
      ASSERT_TRUE(WaitFor([&] { return cache.IsReady(); }));
      ASSERT_EQ(Fetch(cache, url, 1, c.crc)->Error(), "");
      // Overwrites the stored file behind the cache's back; its index still lists the bundle as
      // present.
      std::ofstream(cache.FileFor(url, 1), std::ios::binary | std::ios::trunc) << c.stored;
      // Drops what the first download logged, so the one warning counted below is about the
      // damaged copy.
      logs_->Clear();
      const auto request = Fetch(cache, url, 1, c.crc);
      ASSERT_NE(request->Bundle(), nullptr) << request->Error();
      EXPECT_FALSE(request->FromCache());
      // One download to fill the cache and one to replace the damaged copy.
      EXPECT_EQ(server_.Count(path), 2);
      EXPECT_EQ(logs_->CountLevel(LogLevel::Warning), 1u);
      // The replacement was stored too, so the damage costs a single extra download.
      EXPECT_TRUE(Fetch(cache, url, 1, c.crc)->FromCache());
    }
  }
}

TEST_F(ContentCacheTest, FileUrlsAreCachedToo) {
  const auto bytes = MakeBundle(2, "local");
  std::string error;
  ASSERT_TRUE(bundle_maker::WriteOutput(data_ / "served/local.assetbundle", bytes, error)) << error;
  const std::string url = "file://" + (data_ / "served/local.assetbundle").string();
  ContentCache cache(Options());
  const auto request = Fetch(cache, url, 2, ContentBundle::Crc32(bytes));
  ASSERT_NE(request->Bundle(), nullptr) << request->Error();
  EXPECT_TRUE(cache.IsCached(url, 2));
  // With the source gone, the next request can succeed only from the stored copy.
  std::filesystem::remove(data_ / "served/local.assetbundle");
  EXPECT_TRUE(Fetch(cache, url, 2, ContentBundle::Crc32(bytes))->FromCache());
}

TEST_F(ContentCacheTest, ImagesInADownloadedBundleDecode) {
  // Four bytes per pixel: 3 * 2 * 4 = 24 bytes, all 200.
  const Image image{3, 2, std::vector<std::uint8_t>(3 * 2 * 4, 200)};
  const std::vector<std::uint8_t> png = EncodeImage(image);
  ASSERT_FALSE(png.empty());
  std::string error;
  // An empty descriptor is enough here; the image is found without being listed in it.
  const auto bytes = bundle_maker::PackZip({{"main.json", Bytes("{}")}, {"art/banner.png", png}}, error);
  ASSERT_TRUE(bytes) << error;
  server_.Put("/art.assetbundle", *bytes);
  ContentCache cache(Options());
  const auto request = Fetch(cache, server_.Url("/art.assetbundle"), 1, 0);
  ASSERT_NE(request->Bundle(), nullptr) << request->Error();
  // Asked for by its bare name: neither the folder "art" nor the extension is given.
  const auto decoded = request->Bundle()->LoadImage("banner", error);
  ASSERT_NE(decoded, nullptr) << error;
  EXPECT_EQ(decoded->width, 3);
  EXPECT_EQ(decoded->height, 2);
}

TEST_F(ContentCacheTest, ProgressRisesWhileASlowDownloadRunsAndACancelStoresNothing) {
  // 2 MiB sent slowly, so the transfer is still under way while the checks below run.
  server_.Put("/slow.assetbundle", MakeBundle(1, "slow", 2 << 20), LoopbackServer::Mode::Slow);
  // Needs workers: a synchronous request would return only after the whole body had arrived.
  ContentCache cache(Options(false));
  {
    const auto request = cache.Request(server_.Url("/slow.assetbundle"), 1, 0);
    ASSERT_TRUE(WaitFor([&] { return request->Progress() > 0.0f; }));
    EXPECT_LT(request->Progress(), 1.0f);
    EXPECT_FALSE(request->IsDone());
    // While a request runs, both bundle and error are empty, so neither tells success from failure
    // before IsDone.
    EXPECT_EQ(request->Bundle(), nullptr);
    EXPECT_EQ(request->Error(), "");
    // The body goes to a temp file during the transfer, which is what a cancel has to clean up.
    EXPECT_EQ(FilesIn(Folder()).temps.size(), 1u);
  }  // destroyed mid-transfer: cancelled
  // Checked without waiting: the temp file must already be gone when the request's destructor
  // returns.
  EXPECT_FALSE(cache.IsCached(server_.Url("/slow.assetbundle"), 1));
  const FolderFiles files = FilesIn(Folder());
  EXPECT_TRUE(files.temps.empty());
  EXPECT_TRUE(files.bundles.empty());
}

TEST_F(ContentCacheTest, ADownloadKilledMidTransferLeavesNoBundleAndTheNextStartDownloadsAgain) {
  server_.Put("/killed.assetbundle", MakeBundle(5, "survivor", 2 << 20), LoopbackServer::Mode::Slow);
  const std::string url = server_.Url("/killed.assetbundle");
  std::filesystem::create_directories(data_.Path());
  // The download runs in a child process so that it can be killed without ending the test; the
  // server stays in the parent.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Synchronous, so the child stays inside Request for as long as the body is arriving.
    ContentCache cache(Options());
    cache.Request(url, 5, 0);
    _exit(0);  // not reached before the kill: the body trickles for seconds
  }
  // Killed once part of the body is on disk.
  const bool started = WaitFor([&] {
    const FolderFiles files = FilesIn(Folder());
    std::error_code error;
    return !files.temps.empty() && std::filesystem::file_size(Folder() / files.temps[0], error) > 64000;
  });
  // SIGKILL cannot be caught, so no destructor in the child runs and its temp file stays behind.
  // This comes before the assertions, so a failed one does not leave the child running.
  kill(child, SIGKILL);
  int status = 0;
  // Waits until the child is really gone, so the folder no longer changes when it is inspected.
  waitpid(child, &status, 0);
  ASSERT_TRUE(started);
  // Proves that the child died by the signal and did not reach its own exit.
  ASSERT_TRUE(WIFSIGNALED(status));
  FolderFiles files = FilesIn(Folder());
  EXPECT_TRUE(files.bundles.empty());
  EXPECT_EQ(files.temps.size(), 1u);

  server_.Open();
  ContentCache cache(Options());
  EXPECT_FALSE(cache.IsCached(url, 5));
  // The synchronous cache has scanned by the end of its constructor, and the scan removed the
  // killed transfer's temp file.
  EXPECT_TRUE(FilesIn(Folder()).temps.empty());
  const auto request = Fetch(cache, url, 5, 0);
  ASSERT_NE(request->Bundle(), nullptr) << request->Error();
  EXPECT_FALSE(request->FromCache());
  std::string error;
  EXPECT_EQ(request->Bundle()->LoadText("note", error), "survivor");
  // The killed transfer counts as the first request.
  EXPECT_EQ(server_.Count("/killed.assetbundle"), 2);
  EXPECT_TRUE(cache.IsCached(url, 5));
}

TEST_F(ContentCacheTest, AFolderThatCannotBeMadeCachesNothingButStillDownloads) {
  std::ofstream(data_ / "content-cache") << "a file where the folder belongs";
  server_.Put("/n.assetbundle", MakeBundle(1, "n"));
  ContentCache cache(Options());
  // Ready although the scan failed; otherwise requests would wait for it without end.
  EXPECT_TRUE(cache.IsReady());
  EXPECT_NE(cache.ScanError().find("is not a folder"), std::string::npos) << cache.ScanError();
  const auto request = Fetch(cache, server_.Url("/n.assetbundle"), 1, 0);
  // The bundle is handed over from the download even though there is nowhere to store it.
  ASSERT_NE(request->Bundle(), nullptr) << request->Error();
  EXPECT_FALSE(cache.IsCached(server_.Url("/n.assetbundle"), 1));
  std::string reason;
  // With nothing stored there is nothing to remove, and that counts as success.
  EXPECT_TRUE(cache.Clear(reason)) << reason;
}

}  // namespace
}  // namespace engine
