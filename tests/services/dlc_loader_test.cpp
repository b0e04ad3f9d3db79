// The DLC loader against a loopback server that counts requests: an empty table, downloads with
// their remaining counts and progress, a failure in the middle, the cache on a second start,
// lookups by name, one table request per version in a run, and the tables and files it refuses.

#include "services/dlc_loader.h"

#include "engine/content_bundle.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/testing/temp_folder.h"
#include "engine/testing/world.h"
#include "make_bundle/bundle_maker.h"
#include "support/loopback_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::testing::World;

// The length comes from the view, so a NUL inside the text would not cut the bytes short.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// A bundle whose descriptor lists `listed` and which holds `files` (name -> text) as well.
std::vector<std::uint8_t> MakeBundle(const std::vector<std::string>& listed,
                                     const std::map<std::string, std::string>& files) {
  // The descriptor's list and the packed files are independent of each other, so a test can pack a
  // file the descriptor does not mention. The descriptor travels as main.json, the first file of
  // the zip.
  bundle_maker::Descriptor descriptor;
  descriptor.version = 1;
  descriptor.assets = listed;
  std::vector<bundle_maker::PackedFile> packed = {{"main.json", Bytes(bundle_maker::DescriptorJson(descriptor))}};
  for (const auto& [name, text] : files) packed.push_back({name, Bytes(text)});
  std::string error;
  auto bytes = bundle_maker::PackZip(packed, error);
  // A failed pack is recorded as a test failure but does not stop the function, which still has to
  // return something: the empty vector on the next line.
  EXPECT_TRUE(bytes) << error;
  return bytes.value_or(std::vector<std::uint8_t>{});
}

// The path "notes/note.txt" gives the asset name "note", which is the name the fixture's Note()
// asks for. Changing one means changing the other.
std::vector<std::uint8_t> NoteBundle(const std::string& note) {
  return MakeBundle({"notes/note.txt"}, {{"notes/note.txt", note}});
}

// The text is packed as main.json without a check, so a test can serve tables that are malformed,
// or use the same helper for a broken bundle descriptor.
std::vector<std::uint8_t> TableBundle(const std::string& json) {
  std::string error;
  auto bytes = bundle_maker::PackZip({{"main.json", Bytes(json)}}, error);
  EXPECT_TRUE(bytes) << error;
  return bytes.value_or(std::vector<std::uint8_t>{});
}

// Every entry gets version 1, which is why the tests ask the cache for bundles with version 1. A
// CRC of 0 is passed where the contents should not matter: such entries load whatever note their
// bundle holds.
std::vector<std::uint8_t> TableOf(const std::vector<std::pair<std::string, std::uint32_t>>& entries) {
  bundle_maker::Table table;
  table.version = 1;
  for (const auto& [path, crc] : entries) table.entries.push_back({1, path, crc});
  return TableBundle(bundle_maker::TableJson(table));
}

// The loopback server, with the loader's base URL at "/dlc".
class ContentServer : public testsupport::LoopbackServer {
 public:
  std::string Base(const std::string& folder = "/dlc") const { return Url(folder); }
};

// What the callbacks reported, in order.
struct Reports {
  std::vector<std::string> events;
  std::vector<float> progress;
  std::vector<std::string> errors;
  int fails = 0;
  // Tells a failed server request, which comes with a request object, from a local file that could
  // not be loaded, which comes without one.
  bool failWithRequest = false;

  // The callbacks made here hold a bare pointer to this object, so it must stay alive and in place
  // until the loader has made its last call. The tests keep it on the stack and step until the
  // operation has ended.
  DLCLoader::Callback Success(const std::string& name = "success") {
    return [this, name] { events.push_back(name); };
  }
  DLCLoader::FailCallback Fail() {
    return [this](const DLCFailedRequest& failed) {
      ++fails;
      // Only whether there was a request is kept, not the pointer, so nothing here depends on how
      // long the request lives after the callback.
      failWithRequest = failed.request != nullptr;
      errors.push_back(failed.error);
      events.push_back("fail");
    };
  }
  DLCLoader::RemainingCallback Remaining() {
    // The counts go into the same list as the endings, so a single comparison such as "3", "2",
    // "fail" checks both the values and their order.
    return [this](int left) { events.push_back(std::to_string(left)); };
  }
  DLCLoader::ProgressCallback Progress() {
    // Progress is kept apart from the events because the number of calls depends on how many
    // frames a download takes, which would make an exact list of events impossible.
    return [this](float value) { progress.push_back(value); };
  }
  bool Ended() const {
    // Looks at the last event only. A success callback given a name other than "success" or
    // "finish" would not be seen as an ending, and the wait would run into its time cap.
    return !events.empty() && (events.back() == "success" || events.back() == "fail" || events.back() == "finish");
  }
};

struct DLCLoaderTest : ::testing::Test {
  DLCLoaderTest() { Start(); }
  // The cache is installed through a static call and would otherwise stay in place after the test.
  // This body runs before the members are destroyed, so the loader class lets go of the cache
  // while its folder still exists.
  ~DLCLoaderTest() override { DLCLoader::UseContentCache(nullptr); }

  // A start of the game: a fresh cache over the same folder (scanned anew) and a new loader.
  void Start() {
    // The old loader goes before the cache is replaced. Pointers to it that a test took earlier
    // are invalid from here on.
    if (loader != nullptr) engine::DestroyNow(&loader->Object());
    engine::ContentCacheOptions options;
    // The path is the same at each start within a test, so the new cache finds what the previous
    // one stored there. That is what makes a second call act as a second start of the game.
    options.folder = cacheFolder.Path() / "content-cache";
    DLCLoader::UseContentCache(std::make_shared<engine::ContentCache>(options));
    engine::BuildScope build;
    loader = engine::CreateObject("DLCLoader")->AddComponent<DLCLoader>();
  }

  // Steps frames until `done`, capped generously so a broken loader fails rather than hangs.
  bool StepUntil(const std::function<bool()>& done) {
    // The steady clock does not jump when the system time is changed, so the cap of 30 seconds
    // holds either way.
    const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The condition is tested before the first frame, so an operation that ends inside its own
    // call costs no frame. The test that counts frames relies on this.
    while (!done()) {
      if (std::chrono::steady_clock::now() > cap) return false;
      world.Step();
      std::this_thread::yield();
    }
    return true;
  }

  // True means that an ending arrived, be it success or failure, so callers still check the
  // events. The reports must be new for each call: with one that has already ended, the wait would
  // return at once.
  bool LoadTable(Reports& reports, const std::string& base, int version = 1, bool local = false) {
    loader->SetBaseURLAndLoadTable(base, version, reports.Success(), reports.Fail(), 0, local);
    return StepUntil([&reports] { return reports.Ended(); });
  }
  bool Download(Reports& reports) {
    loader->DownloadUncachedBundles(reports.Success(), reports.Fail(), reports.Remaining(), reports.Progress());
    return StepUntil([&reports] { return reports.Ended(); });
  }
  bool LoadCached(Reports& reports) {
    // Success is recorded as "finish" here, so an event list shows that it came from loading the
    // cache and not from a download.
    loader->LoadCachedBundles(reports.Success("finish"), reports.Fail());
    return StepUntil([&reports] { return reports.Ended(); });
  }

  // Three bundles a, b, c with their notes, and the table listing them.
  void PutThree() {
    server.Put("/dlc/table.assetbundle", TableOf({{"a.assetbundle", 0}, {"b.assetbundle", 0}, {"c.assetbundle", 0}}));
    // The list holds plain C strings. Naming the loop type std::string converts each one, so that
    // + joins texts in the next line.
    for (const std::string name : {"a", "b", "c"})
      server.Put("/dlc/" + name + ".assetbundle", NoteBundle("note " + name));
  }

  // Each step that can fail has its own text in brackets, so a failed comparison shows whether the
  // bundle, the asset or its text was absent.
  std::string Note(const std::string& bundle) const {
    const DLCLoadedBundle* loaded = loader->GetBundle(bundle);
    if (loaded == nullptr) return "(no bundle)";
    const std::shared_ptr<const DLCAsset> asset = loaded->Load("note");
    if (!asset) return "(no asset)";
    return asset->Text().value_or("(not text)");
  }

  // Members are built in this order and destroyed in reverse: the world exists before the
  // constructor body calls Start, and the server is gone before the cache folder and the world.
  World world;
  engine::testing::TempFolder cacheFolder{"slugger-dlc"};
  ContentServer server;
  DLCLoader* loader = nullptr;
};

TEST_F(DLCLoaderTest, AnEmptyTableSucceedsAndLeavesNothingToDo) {
  // The table calls itself version 4 while the test loads it as version 1. The load succeeds, so
  // the two numbers need not agree.
  server.Put("/dlc/table.assetbundle", TableBundle(R"({"i_version": 4, "l_entries": []})"));
  Reports table;
  ASSERT_TRUE(LoadTable(table, server.Base()));
  EXPECT_EQ(table.events, (std::vector<std::string>{"success"}));
  EXPECT_EQ(loader->GetCurrentUncachedBundlesCount(), 0);
  EXPECT_FALSE(loader->m_b_loadingTable);

  Reports download;
  ASSERT_TRUE(Download(download));
  // The remaining count is reported once even when there is nothing to fetch, so a listener gets a
  // 0 before the success.
  EXPECT_EQ(download.events, (std::vector<std::string>{"0", "success"}));
  Reports cached;
  ASSERT_TRUE(LoadCached(cached));
  EXPECT_EQ(cached.events, (std::vector<std::string>{"finish"}));
  EXPECT_TRUE(loader->d_bundles().empty());
}

TEST_F(DLCLoaderTest, ThreeUncachedBundlesCountDownThenSucceed) {
  PutThree();
  Reports table;
  ASSERT_TRUE(LoadTable(table, server.Base()));
  ASSERT_EQ(table.events, (std::vector<std::string>{"success"}));
  EXPECT_EQ(loader->GetCurrentUncachedBundlesCount(), 3);

  Reports download;
  ASSERT_TRUE(Download(download));
  // The count is reported before the first bundle and again after each one, which makes four
  // numbers for three bundles.
  EXPECT_EQ(download.events, (std::vector<std::string>{"3", "2", "1", "0", "success"}));
  EXPECT_EQ(download.fails, 0);
  EXPECT_EQ(loader->GetCurrentUncachedBundlesCount(), 0);
  // The keys keep the full relative path with its ending, in the order of the table.
  EXPECT_EQ(loader->l_bundleKeys, (std::vector<std::string>{"a.assetbundle", "b.assetbundle", "c.assetbundle"}));
  EXPECT_EQ(Note("a"), "note a");
  EXPECT_EQ(Note("c"), "note c");
  for (const std::string name : {"a", "b", "c"}) EXPECT_EQ(server.Count("/dlc/" + name + ".assetbundle"), 1) << name;
}

TEST_F(DLCLoaderTest, ProgressIsReportedEveryFrameWhileADownloadRuns) {
  server.Put("/dlc/table.assetbundle", TableOf({{"big.assetbundle", 0}}));
  std::map<std::string, std::string> files;
  files["notes/note.txt"] = "big";
  // The filler is packed but not listed in the descriptor, so it adds 256 KiB of content without
  // adding an asset.
  files["filler.png"] = std::string(256 * 1024, 'x');
  server.Put("/dlc/big.assetbundle", MakeBundle({"notes/note.txt"}, files), ContentServer::Mode::Gated);
  Reports table;
  ASSERT_TRUE(LoadTable(table, server.Base()));

  Reports download;
  // Started directly and not through Download(), which would wait for an ending that cannot come
  // before the server is opened.
  loader->DownloadUncachedBundles(download.Success(), download.Fail(), download.Remaining(), download.Progress());
  // Half the body is held back, so the request cannot be done: each frame reports progress.
  ASSERT_TRUE(StepUntil([&download] { return download.progress.size() >= 3; }));
  // Progress alone does not move the remaining count: it stays at 1 until the bundle is done.
  EXPECT_EQ(download.events, (std::vector<std::string>{"1"}));
  server.Open();
  ASSERT_TRUE(StepUntil([&download] { return download.Ended(); }));
  EXPECT_EQ(download.events, (std::vector<std::string>{"1", "0", "success"}));
  for (float value : download.progress) {
    EXPECT_GE(value, 0.0f);
    EXPECT_LE(value, 1.0f);
  }
  // With a single bundle the values may repeat from frame to frame but must not fall.
  EXPECT_TRUE(std::is_sorted(download.progress.begin(), download.progress.end()));
  EXPECT_EQ(Note("big"), "big");
}

TEST_F(DLCLoaderTest, TheSecondOfThreeFailingEndsTheDownloadWithOneFailure) {
  PutThree();
  Reports table;
  ASSERT_TRUE(LoadTable(table, server.Base()));
  // Removed only after the table has loaded, so the loader still expects b and finds out at its
  // request.
  server.Remove("/dlc/b.assetbundle");

  Reports download;
  ASSERT_TRUE(Download(download));
  // The failure comes after a has been counted, leaving no 1 or 0 and no success. One failing
  // bundle ends the whole run.
  EXPECT_EQ(download.events, (std::vector<std::string>{"3", "2", "fail"}));
  EXPECT_EQ(download.fails, 1);
  EXPECT_TRUE(download.failWithRequest);
  EXPECT_EQ(Note("a"), "note a");
  EXPECT_EQ(loader->GetBundle("b"), nullptr);
  // Bundle a stays loaded and is no longer counted, which leaves b, which failed, and c, which was
  // not reached.
  EXPECT_EQ(loader->GetCurrentUncachedBundlesCount(), 2);
  // Bundles are fetched one after another in table order, so a failure at b means that c is not
  // requested.
  EXPECT_EQ(server.Count("/dlc/c.assetbundle"), 0);

  // Tried again once the server has it: only the two left are fetched.
  server.Put("/dlc/b.assetbundle", NoteBundle("note b"));
  Reports again;
  ASSERT_TRUE(Download(again));
  EXPECT_EQ(again.events, (std::vector<std::string>{"2", "1", "0", "success"}));
  EXPECT_EQ(server.Count("/dlc/a.assetbundle"), 1);
  EXPECT_EQ(Note("b"), "note b");
}

TEST_F(DLCLoaderTest, AFaultyBundleFailsItsDownloadAndIsNeverCached) {
  struct Case {
    std::string what;
    std::string error;
  };
  for (const Case& c : {Case{"CRC mismatch", "CRC mismatch"}, Case{"zip-slip", "leaves the bundle"},
                        Case{"truncated body", "ended early"}}) {
    // Adds the case's name to failures reported inside the loop, which would otherwise look alike
    // for all three cases.
    SCOPED_TRACE(c.what);
    // Each case has its own server, so its URLs are new to the cache.
    Start();
    ContentServer faulty;
    const std::vector<std::uint8_t> b = NoteBundle("note b");
    // The CRC covers the bytes of the whole packed bundle, not the files within it. The mismatch
    // case flips its lowest bit, so the listed value is sure to differ from the real one.
    const std::uint32_t crc = engine::ContentBundle::Crc32(b);
    faulty.Put("/dlc/table.assetbundle",
               TableOf({{"a.assetbundle", 0}, {"b.assetbundle", c.what == "CRC mismatch" ? crc ^ 1u : crc}}));
    faulty.Put("/dlc/a.assetbundle", NoteBundle("note a"));
    if (c.what == "zip-slip") {
      std::string error;
      // The bundle's second entry has a name that climbs out of the folder. The dereference relies
      // on the packer accepting such names as they are.
      faulty.Put("/dlc/b.assetbundle",
                 *bundle_maker::PackZip({{"main.json", Bytes("{}")}, {"../../evil", Bytes("x")}}, error));
      // Replaces the table put above, whose CRC belongs to the ordinary b. With that CRC left in
      // place, a mismatch could be reported instead of the bad name this case is about.
      faulty.Put("/dlc/table.assetbundle", TableOf({{"a.assetbundle", 0}, {"b.assetbundle", 0}}));
    } else {
      faulty.Put("/dlc/b.assetbundle", b);
    }
    if (c.what == "truncated body") faulty.SetMode("/dlc/b.assetbundle", ContentServer::Mode::Truncated);

    Reports table, download;
    ASSERT_TRUE(LoadTable(table, faulty.Base()));
    ASSERT_TRUE(Download(download));
    // The good bundle comes first, so its success takes the count from 2 to 1 before b fails.
    EXPECT_EQ(download.events, (std::vector<std::string>{"2", "1", "fail"}));
    ASSERT_EQ(download.errors.size(), 1u);
    EXPECT_NE(download.errors[0].find(c.error), std::string::npos) << download.errors[0];
    EXPECT_EQ(Note("a"), "note a");
    EXPECT_EQ(loader->GetCurrentUncachedBundlesCount(), 1);
    // Bundles are cached by full URL and version. The 1 is the entry version written by TableOf,
    // not the version the table was loaded with.
    EXPECT_FALSE(loader->GetContentCache()->IsCached(faulty.Base() + "/b.assetbundle", 1));

    // The next start has a cached and asks for b again.
    Start();
    Reports table2, download2;
    ASSERT_TRUE(LoadTable(table2, faulty.Base()));
    EXPECT_EQ(loader->m_cachedBundles.size(), 1u);
    EXPECT_EQ(loader->GetCurrentUncachedBundlesCount(), 1);
    ASSERT_TRUE(Download(download2));
    // One request for b in each of the two starts, while a was asked for once and then came from
    // the cache.
    EXPECT_EQ(faulty.Count("/dlc/b.assetbundle"), 2);
    EXPECT_EQ(faulty.Count("/dlc/a.assetbundle"), 1);
  }
}

TEST_F(DLCLoaderTest, ASecondStartTakesEverythingFromTheCacheWithoutARequest) {
  PutThree();
  Reports table, download;
  ASSERT_TRUE(LoadTable(table, server.Base()));
  ASSERT_TRUE(Download(download));
  const int requests = server.Total();
  // One request for the table and one for each of the three bundles. The total is compared again
  // at the end of the test.
  EXPECT_EQ(requests, 4);

  Start();
  Reports table2;
  ASSERT_TRUE(LoadTable(table2, server.Base()));
  EXPECT_TRUE(loader->IsTableCached(server.Base(), 1));
  // The version is part of the table's cache key, so having version 1 says nothing about version
  // 2.
  EXPECT_FALSE(loader->IsTableCached(server.Base(), 2));
  EXPECT_EQ(loader->GetCurrentUncachedBundlesCount(), 0);
  EXPECT_EQ(loader->m_cachedBundles.size(), 3u);
  // Small cached bundles are taken within their requests: the load takes all three in one go
  // rather than a frame for each.
  Reports cached;
  loader->LoadCachedBundles(cached.Success("finish"), cached.Fail());
  int frames = 0;
  // The comma expression adds one to the frame count and yields false, so each check that finds
  // the load unfinished is counted. A load that ends inside its call leaves 0, and one that ends
  // during the first frame leaves 1.
  ASSERT_TRUE(StepUntil([&] { return cached.Ended() || (++frames, false); }));
  EXPECT_LE(frames, 1);
  EXPECT_EQ(loader->l_bundleKeys, (std::vector<std::string>{"a.assetbundle", "b.assetbundle", "c.assetbundle"}));
  EXPECT_EQ(cached.events, (std::vector<std::string>{"finish"}));
  // Bundles leave this list as they are loaded, so an empty list means that none is left to take
  // from the cache.
  EXPECT_TRUE(loader->m_cachedBundles.empty());
  EXPECT_EQ(Note("b"), "note b");
  // The same total as before the restart: neither the table nor a bundle was requested again.
  EXPECT_EQ(server.Total(), requests);
}

TEST_F(DLCLoaderTest, GetBundleFindsANameWithOrWithoutItsEnding) {
  PutThree();
  Reports table, download;
  ASSERT_TRUE(LoadTable(table, server.Base()));
  ASSERT_TRUE(Download(download));
  const DLCLoadedBundle* bare = loader->GetBundle("b");
  ASSERT_NE(bare, nullptr);
  // Both spellings lead to the same object, not to two copies.
  EXPECT_EQ(loader->GetBundle("b.assetbundle"), bare);
  EXPECT_EQ(loader->GetBundle("d"), nullptr);
  // The ending may be given once or left out. It is not stripped repeatedly, so a doubled ending
  // finds nothing.
  EXPECT_EQ(loader->GetBundle("b.assetbundle.assetbundle"), nullptr);
  // The loaded bundle lists asset names and not the descriptor's paths: "notes/note.txt" has
  // become "note".
  EXPECT_EQ(bare->l_assets, (std::vector<std::string>{"note"}));
}

TEST_F(DLCLoaderTest, TheSameTableVersionIsRequestedOnceInARunWhateverTheBase) {
  PutThree();
  Reports first, second, third;
  ASSERT_TRUE(LoadTable(first, server.Base()));
  // Nothing is served under "/elsewhere", so a request there would fail. The success shows that
  // the table of the first load was used again, because its version is the same.
  ASSERT_TRUE(LoadTable(second, server.Base("/elsewhere")));
  EXPECT_EQ(second.events, (std::vector<std::string>{"success"}));
  EXPECT_EQ(server.Count("/dlc/table.assetbundle"), 1);
  EXPECT_EQ(server.Count("/elsewhere/table.assetbundle"), 0);
  // The base URL still changes although the table was not fetched again, so bundle URLs built from
  // it follow the new base.
  EXPECT_EQ(loader->s_baseURL, server.Base("/elsewhere"));
  // Another version is another key.
  server.Put("/dlc/table.assetbundle", TableOf({{"a.assetbundle", 0}}));
  // Version 2 has not been asked for in this run, so the server is contacted and the new table
  // replaces the old one: one bundle to fetch where there were three.
  ASSERT_TRUE(LoadTable(third, server.Base(), 2));
  EXPECT_EQ(server.Count("/dlc/table.assetbundle"), 2);
  EXPECT_EQ(loader->GetCurrentUncachedBundlesCount(), 1);
}

TEST_F(DLCLoaderTest, LoadGivesOnlyTheAssetsTheDescriptorLists) {
  server.Put("/dlc/table.assetbundle", TableOf({{"pack.assetbundle", 0}}));
  server.Put("/dlc/pack.assetbundle",
             MakeBundle({"texts/shown.txt"}, {{"texts/shown.txt", "shown"}, {"texts/secret.txt", "secret"}}));
  Reports table, download;
  ASSERT_TRUE(LoadTable(table, server.Base()));
  ASSERT_TRUE(Download(download));
  const DLCLoadedBundle* pack = loader->GetBundle("pack");
  ASSERT_NE(pack, nullptr);
  struct Case {
    std::string name;
    bool found;
  };
  // Only the bare name with its exact case finds the asset. The packed path, the name with its
  // extension and a different capital each give null, and so does "secret", which is packed but
  // not listed.
  for (const Case& c : {Case{"shown", true}, Case{"secret", false}, Case{"texts/shown.txt", false},
                        Case{"shown.txt", false}, Case{"Shown", false}, Case{"", false}}) {
    const std::shared_ptr<const DLCAsset> asset = pack->Load(c.name);
    EXPECT_EQ(asset != nullptr, c.found) << c.name;
    // The text is read only when an asset was found, since the other rows give a null pointer.
    if (asset) {
      EXPECT_EQ(asset->Text(), "shown");
    }
  }
}

TEST_F(DLCLoaderTest, ATableThatLeavesItsBaseOrDoublesAPathIsRefusedAndTheLastOneKept) {
  PutThree();
  Reports good;
  ASSERT_TRUE(LoadTable(good, server.Base()));
  ASSERT_EQ(loader->GetCurrentUncachedBundlesCount(), 3);
  struct Case {
    std::string json;
    std::string why;
  };
  // The path is pasted into the JSON as it is, so it must already be escaped. The backslash case
  // passes two backslashes, which JSON reads as one, and that single one is what the message is
  // checked for.
  auto entry = [](const std::string& path) {
    return R"({"l_entries": [{"i_version": 1, "s_relativePath": ")" + path + R"(", "u_crc": 0}]})";
  };
  const std::vector<Case> cases = {
      {entry("/etc/passwd.assetbundle"), "/etc/passwd.assetbundle"},
      {entry("../up.assetbundle"), "../up.assetbundle"},
      {entry("deep/../../up.assetbundle"), "deep/../../up.assetbundle"},
      {entry("http://elsewhere.example/x.assetbundle"), "http://elsewhere.example/x.assetbundle"},
      {entry("file:///etc/passwd"), "file:///etc/passwd"},
      {entry("%2e%2e/up.assetbundle"), "%2e%2e/up.assetbundle"},
      {entry("x.assetbundle?y=1"), "x.assetbundle?y=1"},
      {entry(R"(a\\b.assetbundle)"), "a\\b.assetbundle"},
      {entry(""), "is empty"},
      {R"({"l_entries": [{"s_relativePath": "a.assetbundle", "i_version": 1},
                         {"s_relativePath": "a.assetbundle", "i_version": 2}]})",
       "listed twice"},
      {R"({"l_entries": [{"s_relativePath": 7}]})", "must be a text"},
      {"not json", "not valid JSON"},
  };
  // Each case loads under a version of its own, from 11 upward. A version that was already loaded
  // in this run would be answered without a request, and the bad table would not be seen.
  int version = 10;
  for (const Case& c : cases) {
    server.Put("/dlc/table.assetbundle", TableBundle(c.json));
    Reports bad;
    ASSERT_TRUE(LoadTable(bad, server.Base(), ++version)) << c.json;
    EXPECT_EQ(bad.events, (std::vector<std::string>{"fail"})) << c.json;
    ASSERT_EQ(bad.errors.size(), 1u);
    EXPECT_NE(bad.errors[0].find(c.why), std::string::npos) << bad.errors[0];
    // The three bundles of the good table are still the ones waiting, so a refused table replaces
    // nothing.
    EXPECT_EQ(loader->GetCurrentUncachedBundlesCount(), 3) << c.json;
    EXPECT_FALSE(loader->m_b_loadingTable);
  }
  // Nothing but the tables was asked of the server.
  EXPECT_EQ(server.Total(), server.Count("/dlc/table.assetbundle"));
}

TEST_F(DLCLoaderTest, AFailedTableRequestLeavesTheLastTable) {
  PutThree();
  Reports good, download;
  ASSERT_TRUE(LoadTable(good, server.Base()));
  ASSERT_TRUE(Download(download));
  server.Remove("/dlc/table.assetbundle");
  Reports bad;
  // A new version is needed to cause a request at all, since version 1 is remembered from the
  // first load.
  ASSERT_TRUE(LoadTable(bad, server.Base(), 5));
  EXPECT_EQ(bad.events, (std::vector<std::string>{"fail"}));
  EXPECT_TRUE(bad.failWithRequest);
  // Bundles that were loaded before stay usable after a failed table load.
  EXPECT_EQ(Note("a"), "note a");
  EXPECT_EQ(loader->d_bundles().size(), 3u);
}

TEST_F(DLCLoaderTest, ABundleWhoseDescriptorCannotBeReadFails) {
  server.Put("/dlc/table.assetbundle", TableOf({{"a.assetbundle", 0}, {"odd.assetbundle", 0}}));
  server.Put("/dlc/a.assetbundle", NoteBundle("note a"));
  // This is a valid zip with a main.json, so it gets past the download and the unpacking. It fails
  // only when its asset list turns out to be a text instead of an array.
  server.Put("/dlc/odd.assetbundle", TableBundle(R"({"l_assets": "not a list"})"));
  Reports table, download;
  ASSERT_TRUE(LoadTable(table, server.Base()));
  ASSERT_TRUE(Download(download));
  EXPECT_EQ(download.events, (std::vector<std::string>{"2", "1", "fail"}));
  ASSERT_EQ(download.errors.size(), 1u);
  EXPECT_NE(download.errors[0].find("descriptor"), std::string::npos) << download.errors[0];
  // The faulty bundle still counts as waiting, although its bytes arrived in full.
  EXPECT_EQ(loader->GetCurrentUncachedBundlesCount(), 1);
}

// A folder on the device, read directly.
struct LocalDLCTest : DLCLoaderTest {
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    // Opening for output empties an existing file, so writing a name again replaces it. Binary
    // mode keeps line-ending bytes unchanged, and the stream closes on return, so the loader sees
    // a complete file.
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  engine::testing::TempFolder folder{"slugger-dlc-local"};
};

TEST_F(LocalDLCTest, BundlesInAFolderLoadWithoutTheCache) {
  Write("table.assetbundle", TableOf({{"a.assetbundle", 0}, {"b.assetbundle", 0}}));
  Write("a.assetbundle", NoteBundle("local a"));
  Write("b.assetbundle", NoteBundle("local b"));
  // The same folder is given once as a plain path and once as a file URL, and both must work. Each
  // round has a new loader, so the second does not reuse the first one's table.
  for (const std::string& base : {folder.Path().string(), "file://" + folder.Path().string()}) {
    Start();
    Reports table, download;
    ASSERT_TRUE(LoadTable(table, base, 1, true));
    ASSERT_EQ(table.events, (std::vector<std::string>{"success"})) << base;
    ASSERT_TRUE(Download(download));
    EXPECT_EQ(download.events, (std::vector<std::string>{"2", "1", "0", "success"}));
    EXPECT_EQ(Note("b"), "local b");
    // A table read from a folder is not put into the cache.
    EXPECT_FALSE(loader->IsTableCached(base, 1));
  }
}

TEST_F(LocalDLCTest, AFileThatCannotBeLoadedFailsLikeAFailedDownload) {
  Reports missing;
  // The folder is still empty here, so the table itself is what cannot be found.
  ASSERT_TRUE(LoadTable(missing, folder.Path().string(), 1, true));
  EXPECT_EQ(missing.events, (std::vector<std::string>{"fail"}));
  // A local load has no request to hand over, so code handling the failure has to accept a null
  // request and go by the error text.
  EXPECT_FALSE(missing.failWithRequest);
  ASSERT_EQ(missing.errors.size(), 1u);
  EXPECT_FALSE(missing.errors[0].empty());

  // The number 1234 is a CRC that does not fit the bundle written below, and being other than 0 it
  // is checked.
  Write("table.assetbundle", TableOf({{"a.assetbundle", 0}, {"bad.assetbundle", 0}, {"crc.assetbundle", 1234}}));
  Write("a.assetbundle", NoteBundle("local a"));
  Write("bad.assetbundle", Bytes("this is not a zip"));
  Write("crc.assetbundle", NoteBundle("wrong crc"));
  Reports table, download;
  ASSERT_TRUE(LoadTable(table, folder.Path().string(), 2, true));
  ASSERT_EQ(table.events, (std::vector<std::string>{"success"}));
  ASSERT_TRUE(Download(download));
  // The bundle that is not a zip stops the run at the second entry, so the wrong CRC behind it has
  // not come up yet.
  EXPECT_EQ(download.events, (std::vector<std::string>{"3", "2", "fail"}));
  EXPECT_EQ(Note("a"), "local a");
  EXPECT_EQ(loader->GetCurrentUncachedBundlesCount(), 2);

  // Mended, the bad one loads and the next one's CRC is checked.
  Write("bad.assetbundle", NoteBundle("mended"));
  Reports again;
  ASSERT_TRUE(Download(again));
  // The run resumes with the two bundles left, without loading the table again. The mended one
  // takes the count from 2 to 1, and the next fails on its CRC.
  EXPECT_EQ(again.events, (std::vector<std::string>{"2", "1", "fail"}));
  ASSERT_EQ(again.errors.size(), 1u);
  EXPECT_NE(again.errors[0].find("CRC"), std::string::npos) << again.errors[0];
  EXPECT_EQ(Note("bad"), "mended");
}

TEST_F(DLCLoaderTest, TheInstanceIsTheLoaderCreatedLastUntilItIsDestroyed) {
  EXPECT_EQ(DLCLoader::Instance(), loader);
  EXPECT_NE(loader->s_localPathForDLC.find("/Resources/DLC"), std::string::npos);
  engine::DestroyNow(&loader->Object());
  // The fixture's pointer would dangle after the object is destroyed, and a later Start would try
  // to destroy it a second time.
  loader = nullptr;
  EXPECT_EQ(DLCLoader::Instance(), nullptr);
}

TEST_F(DLCLoaderTest, TheDebuggingAidsLogWhatHappens) {
  // The table lists b, but the server is not given it, so the download has to fail at its second
  // bundle.
  server.Put("/dlc/table.assetbundle", TableOf({{"a.assetbundle", 0}, {"b.assetbundle", 0}}));
  std::map<std::string, std::string> files;
  files["notes/note.txt"] = "a";
  files["filler.png"] = std::string(256 * 1024, 'x');
  // With half of the body held back, a stays in progress over several frames, which gives the
  // progress lines time to appear in the log.
  server.Put("/dlc/a.assetbundle", MakeBundle({"notes/note.txt"}, files), ContentServer::Mode::Gated);
  Reports table;
  ASSERT_TRUE(LoadTable(table, server.Base()));

  // b is missing: the download counts down to it and fails there.
  loader->d_debug_uncached();
  ASSERT_TRUE(StepUntil([this] { return world.Logs().CountContaining("PROGRESS: ") >= 2; }));
  server.Open();
  ASSERT_TRUE(StepUntil([this] { return world.Logged("FAIL"); }));
  EXPECT_TRUE(world.Logged("UPDATE: 2"));
  EXPECT_TRUE(world.Logged("UPDATE: 1"));
  // The counts logged are 2 at the start and 1 after a. The failure of b ends the run before a 0.
  EXPECT_FALSE(world.Logged("UPDATE: 0"));
  for (const auto& entry : world.Logs().Entries()) {
    if (entry.text.starts_with("PROGRESS: ")) {
      // The number must be logged without padding zeros: 0.5 written as "0.500000" would contain
      // "000" and fail here.
      EXPECT_EQ(entry.text.find("000"), std::string::npos) << entry.text;
    }
  }

  // Copies the loader's state into four lists of text, so the lists show the moment of the call
  // and not later changes.
  loader->d_watch();
  EXPECT_EQ(loader->d_watchUncached, (std::vector<std::string>{"b.assetbundle v1"}));
  EXPECT_EQ(loader->d_watchBundles, (std::vector<std::string>{"a.assetbundle"}));
  // Each label is a name followed directly by its version, so "a.assetbundle1" is a.assetbundle at
  // version 1. The table is listed next to the bundles.
  EXPECT_EQ(loader->d_watchLoaded, (std::vector<std::string>{"a.assetbundle1", "table1"}));
  EXPECT_TRUE(loader->d_watchCached.empty());

  // The next start finds a cached: its load logs nothing when it works, "FAIL" when it does not.
  Start();
  Reports again;
  ASSERT_TRUE(LoadTable(again, server.Base()));
  ASSERT_EQ(loader->m_cachedBundles.size(), 1u);
  // The earlier download logged "FAIL" for b. Without clearing, the check for that text below
  // would find the old line.
  world.ClearLogs();
  loader->d_debug_cached();
  // Success logs nothing, so there is no line to wait for. The list of cached bundles running
  // empty is the sign that the load is over.
  ASSERT_TRUE(StepUntil([this] { return loader->m_cachedBundles.empty(); }));
  EXPECT_FALSE(world.Logged("FAIL"));

  loader->d_cache();
  // Emptying the cache removes the table as well as the bundle checked on the next line.
  EXPECT_FALSE(loader->IsTableCached(server.Base(), 1));
  EXPECT_EQ(loader->GetContentCache()->IsCached(server.Base() + "/a.assetbundle", 1), false);

  // No table was ever built into this run's streaming folder: the request's error is logged.
  world.ClearLogs();
  loader->d_debug();
  ASSERT_TRUE(StepUntil([this] { return !world.Logs().Entries().empty(); }));
  const std::string error = world.Logs().Entries().front().text;
  // The log holds the error's own text, unlike the aids above, which log only the word "FAIL".
  EXPECT_NE(error, "FAIL");
  EXPECT_FALSE(error.empty());
  // The call also points the loader at another base URL, so a load after it no longer uses the
  // test server.
  EXPECT_NE(loader->s_baseURL.find("/Resources/DLC_output/osx"), std::string::npos);
}

TEST(DLCUrls, TableAndBundleUrlsHangBelowTheBase) {
  // The slash between base and file is added here, so the base is given without one at its end.
  EXPECT_EQ(DLCLoader::GetTableURL("http://h/dlc"), "http://h/dlc/table.assetbundle");
  EXPECT_EQ(DLCLoader::GetBundleURL("http://h/dlc", "a/b.assetbundle"), "http://h/dlc/a/b.assetbundle");
}

TEST(DLCLoadedBundleLocal, TheLocalPathDropsTheResourcesRoot) {
  DLCLoadedBundle bundle;
  // The slash after the root goes too, which leaves "DLC/season" as a relative path. The call also
  // marks the bundle as local.
  bundle.InitFromLocalPath("/s/Resources", "/s/Resources/DLC/season");
  EXPECT_EQ(bundle.s_localPath, "DLC/season");
  EXPECT_TRUE(bundle.m_b_isLocal);
}

}  // namespace
