/*
 * Checks the life of a local notification: scheduled, displayed when due, opened or removed, and
 * kept in a file across runs. LocalNotifications is used through static calls, while the World
 * supplies the clock and the data folder. A restart is played by ending one World and starting
 * another on the same folder with a later clock. The last tests cover files that cannot be read,
 * the largest id and a missing icon.
 */
#include "platform/local_notifications.h"

#include "engine/testing/temp_folder.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using engine::testing::TempFolder;
using engine::testing::World;
using platform::LocalNotification;
using platform::LocalNotifications;
using namespace std::chrono_literals;

// Options for a run on the given folder. Passing the same folder again with a larger sinceStart
// makes the run a later start of the same game.
World::Options At(const TempFolder& folder, std::chrono::seconds sinceStart = 0s) {
  World::Options options;
  options.dataPath = folder.Path();
  options.clockStart += sinceStart;
  return options;
}

// The icon is one that exists, so scheduling logs no complaint about it.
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
  // One second past the first reminder's time and far short of the second's 3600.
  world.AdvanceClock(61s);
  world.Step();
  ASSERT_EQ(LocalNotifications::Displayed().size(), 1u);
  EXPECT_EQ(LocalNotifications::Displayed()[0].text, "soon");
  // A fired notification moves from one list to the other.
  EXPECT_EQ(LocalNotifications::Scheduled().size(), 1u);

  // The file must hold the displayed "soon" along with its data as well as the still scheduled
  // "later".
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
    // The inner scope ends this run before the next World starts on the folder.
    World world(At(folder));
    LocalNotifications::Schedule(Reminder("tomorrow", "d1"), 86400s);
    LocalNotifications::Schedule(Reminder("in two days"), 2 * 86400s);
    firstId = LocalNotifications::Scheduled()[0].id;
  }
  // 90000 s is past the first reminder's 86400 and before the second's 172800, so exactly one is
  // due at the start.
  World world(At(folder, 90000s));
  const auto displayed = LocalNotifications::Displayed();
  ASSERT_EQ(displayed.size(), 1u);
  EXPECT_EQ(displayed[0].id, firstId);
  EXPECT_EQ(displayed[0].data, "d1");
  // Reminder() sets neither sound nor vibrate, so these are defaults that must survive the file.
  EXPECT_FALSE(displayed[0].sound);
  EXPECT_TRUE(displayed[0].vibrate);
  EXPECT_EQ(displayed[0].largeIcon, "app_icon");
  ASSERT_EQ(LocalNotifications::Scheduled().size(), 1u);
  // Ids go on from the earlier run; starting again from the beginning could repeat one still in
  // use.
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
    // Opening takes the notification off the displayed list and keeps it for the next start to
    // collect.
    EXPECT_TRUE(LocalNotifications::Open(LocalNotifications::Displayed()[0].id));
    EXPECT_TRUE(LocalNotifications::Displayed().empty());
    // "b" was due at 20 s. The clock goes on to 75 s below, so it would show had it not been
    // cancelled.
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
  // With no delay it is due at once, and asking for the displayed list fires it without a Step().
  LocalNotifications::Schedule(Reminder("now"), 0s);
  EXPECT_EQ(LocalNotifications::Displayed().size(), 1u);
  LocalNotifications::RemoveAllDisplayed();
  EXPECT_TRUE(LocalNotifications::Displayed().empty());
}

// For each bad file the lists start empty, one message is logged, the content is kept unchanged
// under another name, and saving works again.
TEST(LocalNotificationsTest, AnUnreadableFileIsMovedAsideNotLost) {
  TempFolder folder;
  // The ids beyond an int matter because cutting them to 32 bits would hide the fault: 4294967297
  // would become 1. 2147483647 fits, but the counter after it would not.
  const std::string cases[] = {
      "{ not json", R"({"scheduled": [{"id": "one", "fireTime": 5}]})", R"({"displayed": {"id": 1}})",
      // Numbers beyond what the lists can hold: a time past the clock's range, an id that leaves
      // no id after it, an id or a counter beyond an int.
      R"({"scheduled": [{"id": 1, "fireTime": 9223372036854775807}]})",
      R"({"displayed": [{"id": 1, "fireTime": -9300000000000}]})",
      R"({"scheduled": [{"id": 2147483647, "fireTime": 5}]})", R"({"scheduled": [{"id": 4294967297, "fireTime": 5}]})",
      R"({"opening": {"id": 18446744073709551615, "fireTime": 5}})", R"({"nextId": 2147483648})",
      R"({"nextId": 4294967296})"};
  for (const std::string& bad : cases) {
    std::filesystem::remove_all(folder.Path());
    std::filesystem::create_directories(folder.Path());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // World starts.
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
    // Scheduling must write a new file under the usual name, now that the bad one has moved.
    LocalNotifications::Schedule(Reminder("fresh"), 5s);
    EXPECT_TRUE(std::filesystem::exists(folder / "notifications.json"));
  }
}

// The largest usable id is 2147483646: the counter then stands at 2147483647, the last int, and
// must be accepted when read back.
TEST(LocalNotificationsTest, AFileWhoseLastIdIsTheLargestReadsBackAfterItIsWritten) {
  TempFolder folder;
  // Due at start: the first run fires it and writes the file, with the counter one past the id.
  std::ofstream(folder / "notifications.json") << R"({"scheduled": [{"id": 2147483646, "fireTime": 5}]})";
  // Run 0 reads the file written by hand, run 1 the one that run 0 saved.
  for (int run = 0; run < 2; run++) {
    World world(At(folder));
    ASSERT_EQ(LocalNotifications::Displayed().size(), 1u) << "run " << run;
    EXPECT_EQ(LocalNotifications::Displayed()[0].id, 2147483646) << "run " << run;
    EXPECT_FALSE(world.Logs().CountContaining("is unreadable")) << "run " << run;
  }
}

// The icon is looked up when the notification is scheduled: the message is there before any time
// has passed.
TEST(LocalNotificationsTest, AMissingIconIsReported) {
  World world;
  LocalNotification n = Reminder("x");
  n.largeIcon = "no_such_icon";
  LocalNotifications::Schedule(n, 5s);
  EXPECT_TRUE(
      world.Logged("LocalNotifications: no icon resource \"no_such_icon\"; the notification shows the default icon"));
}

}  // namespace
