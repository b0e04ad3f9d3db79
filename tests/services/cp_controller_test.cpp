// Cross promotion: image keys, fetching through a loopback server with the store as cache,
// answers that are not images, the tracking link, the HD choice and the installed-app queries.

#include "services/cp_controller.h"

#include "android/package_manager_helper.h"
#include "engine/android_bridge.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/image_decoder.h"
#include "engine/net/web_request.h"
#include "engine/scene_object.h"
#include "engine/testing/world.h"
#include "foundation/xml_serializer.h"
#include "platform/save_store.h"
#include "platform/sim_activity.h"
#include "services/cp_data.h"
#include "services/platform_info.h"
#include "services/platform_settings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <httplib.h>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using engine::testing::World;
using Quorvel::CrossPromotion::CPBadgeType;
using Quorvel::CrossPromotion::CPController;
using Quorvel::CrossPromotion::CPUnitData;

// An empty component whose one use is to give the fixture something to start the fetch routine on.
struct Holder : engine::Component {};

// Places the settings the controller works from. The platform type decides which of a unit's
// bundle IDs is used, and this app's own ID ends up as the "fa" parameter of the tracking link.
// The fields are filled before the scope closes, and currentBundleID has to match the single entry
// in platformInfo.
void PlaceSettings(PlatformType type) {
  engine::BuildScope build;
  auto* settings = engine::CreateObject("PlatformSettings")->AddComponent<PlatformSettings>();
  PlatformInfo info;
  info.bundleID = "com.quorvel.slugger";
  info.platformType = type;
  settings->platformInfo = {info};
  settings->currentBundleID = info.bundleID;
}

std::vector<std::uint8_t> TestPng() {
  engine::Image image;
  image.width = 4;
  image.height = 2;
  // Eight pixels for 4 by 2, four bytes each. The blue value reaches at most 7 * 30 = 210, so the
  // cast to a byte loses nothing.
  for (int i = 0; i < 8; ++i) image.rgba.insert(image.rgba.end(), {200, 40, static_cast<std::uint8_t>(i * 30), 255});
  return engine::EncodeImage(image);
}

// A loopback server: "/page/..." answers an HTML page (status 200), "/missing..." 404, anything
// else a PNG; every request is counted.
class PromoServer {
 public:
  PromoServer() : png_(TestPng()) {
    // The handler runs on the server's threads while the test reads the counter, hence the atomic;
    // the PNG bytes are not changed once built.
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
      ++requests_;
      if (request.path.rfind("/page/", 0) == 0) {
        response.set_content("<html><body>We moved!</body></html>", "text/html");
      } else if (request.path.rfind("/missing", 0) == 0) {
        response.status = 404;
      } else {
        response.set_content(std::string(png_.begin(), png_.end()), "image/png");
      }
    });
    // Binding happens here, before the thread starts, so port_ is final by the time the
    // constructor returns and Url() can be used at once.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The order matters: stop() makes the listening call return, and a join without it would wait
  // forever. The join must come before thread_ is destroyed, because destroying a joinable
  // std::thread ends the program.
  ~PromoServer() {
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int Requests() const { return requests_.load(); }

 private:
  httplib::Server server_;
  std::vector<std::uint8_t> png_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<int> requests_{0};
};

// What one OnImageFetched call delivered. A null image is recorded as 0 by 0, so a size of 4 by 2
// proves that a decoded picture arrived.
struct Fetched {
  std::string imagePath;
  int width = 0;
  int height = 0;
  bool hd = false;
};

// Shared setup for the fetching tests: a World, Google Play settings, a routine holder and a
// listener that records fetched images. Synchronous requests and the package helper's instance
// outlive a single test, so the destructor resets both.
struct CrossPromotion : ::testing::Test {
  explicit CrossPromotion(World::Options options = {}) : world(options) {
    engine::WebRequest::SetSynchronous(true);
    Quorvel::Android::PackageManagerHelper::ReleaseInstance();
    platform::SimActivity::Get();
    PlaceSettings(PlatformType::GooglePlay);
    {
      engine::BuildScope build;
      holder = engine::CreateObject("holder")->AddComponent<Holder>();
    }
    // The callback captures this fixture and writes to fetched, so the destructor has to remove it
    // by its token before the members go away.
    token = CPController::OnImageFetched.Add(
        [this](const CPUnitData& unit, const std::shared_ptr<const engine::Image>& image, bool hd) {
          fetched.push_back({unit.imagePath, image ? image->width : 0, image ? image->height : 0, hd});
        });
    world.Step();
  }
  ~CrossPromotion() override {
    CPController::OnImageFetched.Remove(token);
    Quorvel::Android::PackageManagerHelper::ReleaseInstance();
    engine::WebRequest::SetSynchronous(false);
  }

  // Runs one fetch to its end: the request is synchronous, so three steps are enough for the
  // routine to finish, and callers can check fetched and the log straight afterwards.
  void Fetch(const CPUnitData& unit, bool hd = false) {
    holder->StartRoutine(CPController::GetInstance()->fetchImage(unit, hd));
    world.Step(3);
  }
  std::size_t Warnings(const std::string& prefix) const {
    std::size_t n = 0;
    for (const auto& line : world.Logs().Entries()) {
      // A search from the right limited to position 0 matches just lines that begin with the
      // prefix.
      if (line.level == engine::LogLevel::Warning && line.text.rfind(prefix, 0) == 0) ++n;
    }
    return n;
  }

  // Declared first so that it is built before the other members and destroyed after them.
  World world;
  Holder* holder = nullptr;
  std::uint64_t token = 0;
  std::vector<Fetched> fetched;
};

// A unit with different IDs for the two stores, so a test can tell which one was picked. The link,
// badge and store address are left for the tests to set.
CPUnitData Unit(std::string image, std::string imageHd = "") {
  CPUnitData unit;
  unit.bundleID_GP = "com.quorvel.dunkstar";
  unit.bundleID_iOS = "id1500000001";
  unit.imagePath = std::move(image);
  unit.imagePath_HD = std::move(imageHd);
  return unit;
}

TEST(CrossPromotionKeys, TheKeyIsThePrefixAndTheUrlWithoutColons) {
  const struct {
    std::string url;
    std::string key;
  } cases[] = {
      {"https://cdn.quorvel.com/cp/dunkstar.png", "cpUnit_https//cdn.quorvel.com/cp/dunkstar.png"},
      {"http://127.0.0.1:8080/a:b.png", "cpUnit_http//127.0.0.18080/ab.png"},
      {"file:///opt/x.png", "cpUnit_file///opt/x.png"},
      {"../x", "cpUnit_../x"},
      {"/etc/passwd", "cpUnit_/etc/passwd"},
      {"", "cpUnit_"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CPController::GetInstance()->getCPUnitSaveFullPath(Unit(c.url), false), c.key) << c.url;
    // The "std" in the standard slot must not show up in the key, which proves that the HD flag
    // picks the other address.
    EXPECT_EQ(CPController::GetInstance()->getCPUnitSaveFullPath(Unit("std", c.url), true), c.key) << c.url;
  }
}

TEST_F(CrossPromotion, TheSecondFetchComesFromTheStoreWithoutARequest) {
  PromoServer server;
  const CPUnitData unit = Unit(server.Url("/img/dunkstar.png"), server.Url("/img/dunkstar_hd.png"));
  Fetch(unit);
  ASSERT_EQ(fetched.size(), 1u);
  EXPECT_EQ(server.Requests(), 1);
  EXPECT_EQ(fetched[0].width, 4);
  EXPECT_EQ(fetched[0].height, 2);
  EXPECT_FALSE(fetched[0].hd);
  EXPECT_TRUE(XMLSerializer::Exists(CPController::GetInstance()->getCPUnitSaveFullPath(unit, false)));

  Fetch(unit);
  ASSERT_EQ(fetched.size(), 2u);
  EXPECT_EQ(server.Requests(), 1) << "the cached image needs no request";
  EXPECT_EQ(fetched[1].width, 4);
  // The load is logged under the key, so the address appears without its colon.
  EXPECT_TRUE(world.Logs().CountContaining("XS - Load: cpUnit_http//127.0.0.1") > 0);

  // The HD image has its own key: fetched once, then cached too.
  Fetch(unit, true);
  Fetch(unit, true);
  ASSERT_EQ(fetched.size(), 4u);
  EXPECT_TRUE(fetched[3].hd);
  // Four fetches in all, but one request for each of the two addresses.
  EXPECT_EQ(server.Requests(), 2);
}

TEST_F(CrossPromotion, AFailedOrNonImageAnswerWarnsOnceRaisesNothingAndCachesNothing) {
  PromoServer server;
  const struct {
    std::string path;
    const char* what;
  } cases[] = {{"/missing.png", "HTTP 404"}, {"/page/moved.png", "did not answer an image"}};
  // The moved page comes with status 200, so the status alone cannot reject it; the content has to
  // be checked as an image.
  for (const auto& c : cases) {
    world.ClearLogs();
    const CPUnitData unit = Unit(server.Url(c.path));
    const int before = server.Requests();
    Fetch(unit);
    EXPECT_TRUE(fetched.empty()) << c.path;
    EXPECT_EQ(Warnings("! Cannot fetch image: "), 1u) << c.path;
    EXPECT_TRUE(world.Logs().CountContaining(c.what) > 0) << c.path;
    EXPECT_FALSE(XMLSerializer::Exists(CPController::GetInstance()->getCPUnitSaveFullPath(unit, false))) << c.path;
    // The next fetch tries the network again.
    Fetch(unit);
    // Two fetches, two requests: a failure leaves nothing in the store that could stop the next
    // attempt.
    EXPECT_EQ(server.Requests(), before + 2) << c.path;
    EXPECT_TRUE(fetched.empty()) << c.path;
  }
}

// The data folder sits alone in a folder of its own, so anything written beside it shows.
std::filesystem::path FreshOuterFolder() {
  static int made = 0;
  // The process ID separates test processes running at the same time, and the counter separates
  // calls within one. The folder is emptied first in case an earlier run with the same ID left it
  // behind.
  const std::filesystem::path outer = std::filesystem::path(::testing::TempDir()) /
                                      ("slugger-cp-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
  std::filesystem::remove_all(outer);
  std::filesystem::create_directories(outer / "data");
  return outer;
}

// The same fixture on a data folder of its own. The base needs its options before outer exists, so
// the default constructor makes the folder and hands it to a second constructor, which passes it
// both to the base and to the member.
struct CrossPromotionFiles : CrossPromotion {
  static World::Options DevFiles(const std::filesystem::path& outer) {
    World::Options options;
    options.devMode = true;  // entries as files: the place to look for a path escaping the store
    options.dataPath = outer / "data";
    return options;
  }
  CrossPromotionFiles() : CrossPromotionFiles(FreshOuterFolder()) {}
  explicit CrossPromotionFiles(const std::filesystem::path& folder) : CrossPromotion(DevFiles(folder)), outer(folder) {}
  ~CrossPromotionFiles() override {
    std::error_code ec;
    // The error_code form reports a failed removal instead of throwing out of a destructor.
    std::filesystem::remove_all(outer, ec);
  }
  std::filesystem::path outer;
};

// Collects folders as well as files, at any depth, so a stray directory shows up too.
std::set<std::filesystem::path> FilesUnder(const std::filesystem::path& folder) {
  std::set<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) files.insert(entry.path());
  return files;
}

TEST_F(CrossPromotionFiles, KeysFromHostileUrlsStayEntryNamesInsideTheStore) {
  PromoServer server;
  const std::vector<std::string> urls = {
      server.Url("/img/../../../x"),
      server.Url("/img//etc/passwd"),
      // The fragment stays in the key but is not sent.
      server.Url("/img/long.png#" + std::string(10000, 'a')),
  };
  for (const std::string& url : urls) Fetch(Unit(url));
  // The image is delivered even when the store refuses its key, so caching is no condition for
  // showing it.
  ASSERT_EQ(fetched.size(), 3u) << "every image was shown";

  // Nothing was written beside the data folder, and inside it only under the store's folder.
  std::set<std::filesystem::path> beside;
  for (const auto& e : std::filesystem::directory_iterator(outer)) beside.insert(e.path());
  // The outer folder was created with "data" as its single entry, so anything else here was
  // written outside the data folder.
  EXPECT_EQ(beside, std::set<std::filesystem::path>{outer / "data"});
  EXPECT_FALSE(std::filesystem::exists("/etc/passwd.tmp"));
  for (const auto& file : FilesUnder(world.DataPath())) {
    const std::string relative = std::filesystem::relative(file, world.DataPath()).string();
    EXPECT_EQ(relative.find(".."), std::string::npos) << relative;
  }
  // The two short keys are cached; the 10,000-character one is refused by the store with an error.
  EXPECT_TRUE(XMLSerializer::Exists(CPController::GetInstance()->getCPUnitSaveFullPath(Unit(urls[0]), false)));
  EXPECT_TRUE(XMLSerializer::Exists(CPController::GetInstance()->getCPUnitSaveFullPath(Unit(urls[1]), false)));
  EXPECT_TRUE(world.Logs().CountContaining("the name is longer than 4096 bytes") > 0);
  const int before = server.Requests();
  for (const std::string& url : urls) Fetch(Unit(url));
  EXPECT_EQ(fetched.size(), 6u);
  // The second round shows three images again, which makes six, but two come from the store.
  EXPECT_EQ(server.Requests(), before + 1) << "only the uncachable one goes to the network again";
}

TEST_F(CrossPromotion, TheDynamicLinkCarriesItsParametersInOrder) {
  CPUnitData unit = Unit("i");
  unit.storeURL = "https://play.google.com/store/apps/details?id=com.quorvel.dunkstar";
  unit.dynamicLink = "https://quorvel.page.link/dunk";
  unit.badgeType = CPBadgeType::Hot;
  const std::optional<std::string> link =
      CPController::GetInstance()->getDynamicLink(unit, "moreGames", "title", false);
  ASSERT_TRUE(link.has_value());
  // The inner link's own parameters are percent-encoded, "%3D" for "=" and "%26" for "&", so that
  // they stay part of "link" and are not read as parameters of the outer address. Plain "&"
  // appears just before "apn" and "ibi", which both carry the bundle ID for the current platform,
  // here the Google Play one.
  EXPECT_EQ(*link,
            "https://quorvel.page.link/dunk?link=https://play.google.com/store/apps/details?id=com.quorvel.dunkstar"
            "?cpc%3DmoreGames%26cps%3Dtitle%26cpb%3DHot%26fa%3Dcom.quorvel.slugger%26i%3DFalse"
            "&apn=com.quorvel.dunkstar&ibi=com.quorvel.dunkstar");
  EXPECT_TRUE(world.Logged(*link));

  unit.dynamicLink.clear();
  // Without a dynamic link there is no result at all, not an empty string.
  EXPECT_FALSE(CPController::GetInstance()->getDynamicLink(unit, "moreGames", "title", true).has_value());
  EXPECT_TRUE(world.Logged("null dLink"));
}

TEST(CrossPromotionPlatforms, TheBundleIdFollowsThePlatformAndIsEmptyInTheLinkElsewhere) {
  const struct {
    PlatformType type;
    std::optional<std::string> id;
  } cases[] = {
      {PlatformType::GooglePlay, "com.quorvel.dunkstar"},
      {PlatformType::IPhone, "id1500000001"},
      {PlatformType::IPad, "id1500000001"},
      {PlatformType::IUniversal, "id1500000001"},
      {PlatformType::AmazonKindle, std::nullopt},
      {PlatformType::Universal, std::nullopt},
  };
  for (const auto& c : cases) {
    // The platform comes from the placed settings, so each row needs its own World and a step
    // before the unit is asked for its ID.
    World world;
    PlaceSettings(c.type);
    world.Step();
    CPUnitData unit = Unit("i");
    unit.dynamicLink = "https://l";
    EXPECT_EQ(unit.getBundleID(), c.id) << static_cast<int>(c.type);
    const std::string link = CPController::GetInstance()->getDynamicLink(unit, "c", "s", true).value_or("");
    // With no ID the parameters stay in place with empty values, so on Kindle the link ends in
    // "&apn=&ibi=". The True comes from the last argument of getDynamicLink.
    const std::string tail = "%26i%3DTrue&apn=" + c.id.value_or("") + "&ibi=" + c.id.value_or("");
    EXPECT_TRUE(link.ends_with(tail)) << link;
  }
}

TEST(CrossPromotionScreens, HdImagesOnScreensWiderThan768InPortraitOrTallerInLandscape) {
  // The shorter side decides, and 768 itself is not enough: 768 x 1024 stays standard while 769 x
  // 1024 is HD. In landscape the height counts, so 1280 x 720 stays standard although it is wider
  // than 768.
  const struct {
    int width;
    int height;
    bool hd;
  } cases[] = {{720, 1280, false}, {1080, 1920, true}, {768, 1024, false}, {769, 1024, true},
               {1280, 720, false}, {1920, 1080, true}, {1024, 768, false}};
  for (const auto& c : cases) {
    World::Options options;
    options.screenWidth = c.width;
    options.screenHeight = c.height;
    World world(options);
    EXPECT_EQ(CPController::shouldUseHDSize(), c.hd) << c.width << " x " << c.height;
  }
}

TEST_F(CrossPromotion, InstalledAppsAreAskedOfThePackageManagerAndStarted) {
  CPController& cp = *CPController::GetInstance();
  EXPECT_TRUE(cp.isAppInstalled("dunkstar://", "com.quorvel.dunkstar"));
  EXPECT_FALSE(cp.isAppInstalled("", "com.quorvel.unknown"));
  EXPECT_TRUE(cp.openInstalledApp("dunkstar://", "com.quorvel.dunkstar"));
  world.Step();
  // Exactly one launch is recorded, so the two isAppInstalled queries started nothing.
  EXPECT_EQ(platform::SimActivity::Get().Launches(), std::vector<std::string>{"com.quorvel.dunkstar"});
}

TEST_F(CrossPromotionFiles, NoAppCountsAsInstalledInDevMode) {
  // The same package counts as installed in the test above, so the difference comes from the
  // World's options.
  EXPECT_FALSE(CPController::GetInstance()->isAppInstalled("", "com.quorvel.dunkstar"));
}

TEST(CrossPromotionEvent, CallbacksAddedAndRemovedFromManyThreadsAllLand) {
  Quorvel::CrossPromotion::AtomicEvent<int> event;
  std::atomic<int> calls{0};
  std::vector<std::thread> threads;
  // Eight threads each keep 200 callbacks and remove 200 others, so 8 * 200 = 1600 must remain; a
  // lost addition or removal changes the count.
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        const auto kept = event.Add([&calls](int) { ++calls; });
        // A removed callback would add a million, so one that is still called cannot be mistaken
        // for a missing or doubled kept callback.
        const auto gone = event.Add([&calls](int) { calls += 1000000; });
        event.Remove(gone);
        (void)kept;
      }
    });
  }
  // All threads must have finished before the event is counted and raised.
  for (auto& t : threads) t.join();
  EXPECT_EQ(event.Count(), 1600u);
  event.Raise(1);
  EXPECT_EQ(calls.load(), 1600);
}

TEST(CrossPromotionData, UnitsReadFromJsonWithEnumsByNameOrNumberAndBadKeysNamed) {
  std::string error;
  const auto units = Quorvel::CrossPromotion::ReadCPUnits(
      R"([{"bundleID_GP": "a", "badgeType": "Hot", "cpType": 4, "isFeatured": true}, {}])", error);
  ASSERT_TRUE(units.has_value()) << error;
  ASSERT_EQ(units->size(), 2u);
  EXPECT_EQ((*units)[0].badgeType, CPBadgeType::Hot);
  EXPECT_EQ((*units)[0].cpType, Quorvel::CrossPromotion::CPType::Bubble);
  EXPECT_TRUE((*units)[0].isFeatured);
  const CPUnitData copy((*units)[0]);
  EXPECT_EQ(copy, (*units)[0]);
  // Unlike the application configuration, one bad field rejects the whole array: in the fourth row
  // unit 0 is fine, yet no units come back. Positions in the messages count from 0.
  const struct {
    const char* json;
    const char* error;
  } bad[] = {{"{", "not JSON"},
             {"{}", "not a JSON array"},
             {"[1]", "unit 0 is not an object"},
             {R"([{}, {"badgeType": "Cold"}])", "unit 1 has a bad \"badgeType\""},
             {R"([{"storeURL": 3}])", "unit 0 has a bad \"storeURL\""}};
  for (const auto& b : bad) {
    // The string is reused, so it is cleared to keep the previous row's message from satisfying
    // the search below.
    error.clear();
    EXPECT_FALSE(Quorvel::CrossPromotion::ReadCPUnits(b.json, error).has_value()) << b.json;
    EXPECT_NE(error.find(b.error), std::string::npos) << error;
  }
}

}  // namespace
