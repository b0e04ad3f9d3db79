#include "platform/local_notifications.h"

#include "engine/testing/file_modes.h"
#include "engine/testing/temp_folder.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using engine::testing::TempFolder;
using engine::testing::World;
using platform::LocalNotification;
using platform::LocalNotifications;
using namespace std::chrono_literals;

World::Options At(const TempFolder& folder, std::chrono::seconds sinceStart = 0s) {
  World::Options options;
  options.dataPath = folder.Path();
  options.clockStart += sinceStart;
  return options;
}

LocalNotification Reminder(std::string text, std::optional<std::string> data = std::nullopt) {
  LocalNotification n;
  n.text = std::move(text);
  n.largeIcon = "app_icon";
  n.data = std::move(data);
  return n;
}

TEST(LocalNotificationsTest, FiresWhenItsTimePassesWhileRunningAndKeepsBothListsInTheFile) {
  World world;
  LocalNotifications::Schedule(Reminder("soon", "coins"), 60s);
  LocalNotifications::Schedule(Reminder("later"), 3600s);
  ASSERT_EQ(LocalNotifications::Scheduled().size(), 2u);
  EXPECT_NE(LocalNotifications::Scheduled()[0].id, LocalNotifications::Scheduled()[1].id);
  EXPECT_FALSE(world.Logs().CountContaining("no icon resource"));
  world.Step();
  EXPECT_TRUE(LocalNotifications::Displayed().empty());
  world.AdvanceClock(61s);
  world.Step();
  ASSERT_EQ(LocalNotifications::Displayed().size(), 1u);
  EXPECT_EQ(LocalNotifications::Displayed()[0].text, "soon");
  EXPECT_EQ(LocalNotifications::Scheduled().size(), 1u);

  std::ifstream in(LocalNotifications::File());
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\"soon\""), std::string::npos);
  EXPECT_NE(text.str().find("\"later\""), std::string::npos);
  EXPECT_NE(text.str().find("\"coins\""), std::string::npos);
}

TEST(LocalNotificationsTest, SurvivesARestartAndFiresAtTheNextStartWhenItsTimePassedMeanwhile) {
  TempFolder folder;
  int firstId = 0;
  {
    World world(At(folder));
    LocalNotifications::Schedule(Reminder("tomorrow", "d1"), 86400s);
    LocalNotifications::Schedule(Reminder("in two days"), 2 * 86400s);
    firstId = LocalNotifications::Scheduled()[0].id;
  }
  World world(At(folder, 90000s));
  const auto displayed = LocalNotifications::Displayed();
  ASSERT_EQ(displayed.size(), 1u);
  EXPECT_EQ(displayed[0].id, firstId);
  EXPECT_EQ(displayed[0].data, "d1");
  EXPECT_FALSE(displayed[0].sound);
  EXPECT_TRUE(displayed[0].vibrate);
  EXPECT_EQ(displayed[0].largeIcon, "app_icon");
  ASSERT_EQ(LocalNotifications::Scheduled().size(), 1u);
  EXPECT_GT(LocalNotifications::NewId(), LocalNotifications::Scheduled()[0].id);
}

TEST(LocalNotificationsTest, CancelRemoveAndOpenFromANotification) {
  TempFolder folder;
  {
    World world(At(folder));
    LocalNotifications::Schedule(Reminder("a", "from-a"), 10s);
    LocalNotifications::Schedule(Reminder("b"), 20s);
    world.AdvanceClock(15s);
    ASSERT_EQ(LocalNotifications::Displayed().size(), 1u);  // questions fire what is due first
    EXPECT_FALSE(LocalNotifications::Open(12345));
    EXPECT_TRUE(LocalNotifications::Open(LocalNotifications::Displayed()[0].id));
    EXPECT_TRUE(LocalNotifications::Displayed().empty());
    LocalNotifications::CancelAllScheduled();
    world.AdvanceClock(60s);
    EXPECT_TRUE(LocalNotifications::Displayed().empty());
  }
  // The player's tap opened the game: the next start gets it, once.
  World world(At(folder, 100s));
  const auto opening = LocalNotifications::TakeOpeningNotification();
  ASSERT_TRUE(opening.has_value());
  EXPECT_EQ(opening->data, "from-a");
  EXPECT_FALSE(LocalNotifications::TakeOpeningNotification().has_value());
  LocalNotifications::Schedule(Reminder("now"), 0s);
  EXPECT_EQ(LocalNotifications::Displayed().size(), 1u);
  LocalNotifications::RemoveAllDisplayed();
  EXPECT_TRUE(LocalNotifications::Displayed().empty());
}

TEST(LocalNotificationsTest, AnUnreadableFileIsMovedAsideNotLost) {
  TempFolder folder;
  const std::string cases[] = {"{ not json", R"({"scheduled": [{"id": "one", "fireTime": 5}]})",
                               R"({"displayed": {"id": 1}})"};
  for (const std::string& bad : cases) {
    std::filesystem::remove_all(folder.Path());
    std::filesystem::create_directories(folder.Path());
    std::ofstream(folder / "notifications.json") << bad;
    World world(At(folder));
    EXPECT_TRUE(LocalNotifications::Scheduled().empty()) << bad;
    EXPECT_EQ(world.Logs().CountContaining("is unreadable; moved to"), 1u) << bad;
    int asideCount = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      if (entry.path().filename().string().starts_with("notifications.json.corrupt-")) {
        asideCount++;
        std::ifstream in(entry.path());
        std::stringstream kept;
        kept << in.rdbuf();
        EXPECT_EQ(kept.str(), bad);
      }
    }
    EXPECT_EQ(asideCount, 1) << bad;
    LocalNotifications::Schedule(Reminder("fresh"), 5s);
    EXPECT_TRUE(std::filesystem::exists(folder / "notifications.json"));
  }
}

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The stamp a file kept aside gets `ahead` seconds from now (engine::UtcStamp's form).
std::string StampIn(std::chrono::seconds ahead) {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() + ahead);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char buffer[32];
  return std::string(buffer, std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc));
}

TEST(LocalNotificationsTest, BadFilesSetAsideInTheSameSecondAreAllKept) {
  TempFolder folder;
  const std::filesystem::path file = folder / "notifications.json";
  // Copies kept earlier under this second's names and the next ones': none may be replaced.
  std::vector<std::filesystem::path> earlier;
  for (int s = 0; s < 3; ++s) {
    earlier.push_back(file.string() + ".corrupt-" + StampIn(std::chrono::seconds(s)));
    std::ofstream(earlier.back()) << "kept earlier";
  }
  for (const char* bad : {"{ first bad", "{ second bad"}) {
    std::ofstream(file) << bad;
    World world(At(folder));
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
    EXPECT_EQ(world.Logs().CountContaining("is unreadable; moved to"), 1u);
  }
  for (const auto& kept : earlier) EXPECT_EQ(Contents(kept), "kept earlier") << kept;
  std::multiset<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    if (entry.path().filename().string().starts_with("notifications.json.corrupt-"))
      found.insert(Contents(entry.path()));
  }
  EXPECT_EQ(found, (std::multiset<std::string>{"kept earlier", "kept earlier", "kept earlier", "{ first bad",
                                               "{ second bad"}));
}

TEST(LocalNotificationsTest, TheFileAndTheFoldersMadeForItArePrivateWhateverTheUmask) {
  using engine::testing::ModeOf;
  for (const mode_t mask : {mode_t{0}, mode_t{022}}) {
    SCOPED_TRACE("umask " + std::to_string(mask));
    TempFolder folder;
    engine::testing::UmaskOverride umask(mask);
    World::Options options = At(folder);
    options.dataPath = folder / "made" / "data";
    {
      World world(options);
      LocalNotifications::Schedule(Reminder("soon"), 60s);
      EXPECT_EQ(ModeOf(options.dataPath / "notifications.json"), 0600);
      EXPECT_EQ(ModeOf(options.dataPath), 0700);
      EXPECT_EQ(ModeOf(folder / "made"), 0700);
    }
    // As an older game left it: narrowed when it is read, and it stays readable.
    std::filesystem::permissions(options.dataPath / "notifications.json", std::filesystem::perms(0644));
    World world(options);
    EXPECT_EQ(LocalNotifications::Scheduled().size(), 1u);
    EXPECT_EQ(ModeOf(options.dataPath / "notifications.json"), 0600);
  }
}

TEST(LocalNotificationsTest, NumbersOutOfRangeAreBroughtToTheirBoundsAndTheRestIsKept) {
  const struct {
    std::string file;
    std::string warning;
  } cases[] = {
      // Past what the clock holds: it used to wrap into the past and fire at once.
      {R"({"scheduled": [{"id": 3, "fireTime": 9300000000, "text": "far"}], "nextId": 4})",
       "LocalNotifications: fireTime must be a whole number from 0 to 7258118400, not 9300000000; using 7258118400"},
      // The next id would have overflowed.
      {R"({"scheduled": [{"id": 2147483647, "fireTime": 7258118400, "text": "far"}], "nextId": 4})",
       "LocalNotifications: id must be a whole number from 1 to 1000000000, not 2147483647; using 1000000000"},
      {R"({"scheduled": [{"id": 3, "fireTime": 7258118400, "text": "far"}], "nextId": 2147483647})",
       "LocalNotifications: nextId must be a whole number from 1 to 1000000000, not 2147483647; using 1000000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TempFolder folder;
    std::ofstream(folder / "notifications.json") << c.file;
    World world(At(folder));
    const auto scheduled = LocalNotifications::Scheduled();
    ASSERT_EQ(scheduled.size(), 1u) << "kept, and not fired";
    EXPECT_EQ(scheduled[0].text, "far");
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(scheduled[0].fireTime.time_since_epoch()).count(),
              7258118400);
    EXPECT_TRUE(LocalNotifications::Displayed().empty());
    EXPECT_EQ(world.Logs().CountContaining(c.warning), 1u);
    const int id = LocalNotifications::NewId();
    EXPECT_GT(id, scheduled[0].id - 1);
    EXPECT_GT(LocalNotifications::NewId(), id);
  }
}

TEST(LocalNotificationsTest, AFileThatIsAFifoIsMovedAsideWithoutWaiting) {
  TempFolder folder;
  ASSERT_EQ(mkfifo((folder / "notifications.json").c_str(), 0600), 0);
  const auto start = std::chrono::steady_clock::now();
  World world(At(folder));
  EXPECT_TRUE(LocalNotifications::Scheduled().empty());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(world.Logs().CountContaining("is unreadable; moved to"), 1u);
  LocalNotifications::Schedule(Reminder("fresh"), 5s);
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "notifications.json"));
}

TEST(LocalNotificationsTest, AMissingIconIsReported) {
  World world;
  LocalNotification n = Reminder("x");
  n.largeIcon = "no_such_icon";
  LocalNotifications::Schedule(n, 5s);
  EXPECT_TRUE(
      world.Logged("LocalNotifications: no icon resource \"no_such_icon\"; the notification shows the default icon"));
}

}  // namespace
