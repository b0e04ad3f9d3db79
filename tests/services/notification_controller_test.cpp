/*
 * Runs the notification controller against a simulated clock and the local notification store.
 * Scheduling goes through setNotification and is read back from LocalNotifications, while opening
 * data is observed through log lines. The longest test spans three worlds on one data folder, so
 * pending and opened notifications must survive from one run to the next.
 */
#include "services/notification_controller.h"

#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/testing/temp_folder.h"
#include "engine/testing/world.h"
#include "platform/local_notifications.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace {

using engine::testing::TempFolder;
using engine::testing::World;
using platform::LocalNotifications;
using namespace std::chrono_literals;

NotificationController* Place() {
  return engine::CreateObject("NotificationController")->AddComponent<NotificationController>();
}

// Offsets are added to the default clock start, so worlds given the same folder sit on one
// timeline and a later offset acts as a later launch.
World::Options At(const TempFolder& folder, std::chrono::seconds sinceStart) {
  World::Options options;
  options.dataPath = folder.Path();
  options.clockStart += sinceStart;
  return options;
}

TEST(NotificationControllerTest, DelaysAreAtLeastTheMinimumAndLoggedInMilliseconds) {
  World world;
  NotificationController* nc = Place();
  const struct {
    int second;
    // Seconds in, seconds out: 60 and -5 are both raised to the 900 minimum, 900 sits exactly on
    // it, and 86400 passes unchanged. The log shows milliseconds, so the 60 case reads 900000.
    long long expected;
  } cases[] = {{60, 900}, {86400, 86400}, {900, 900}, {-5, 900}};
  for (const auto& c : cases) {
    world.ClearLogs();
    // Without this the entries of earlier rounds would pile up and the size check below would fail
    // from the second case on.
    LocalNotifications::CancelAllScheduled();
    nc->setNotification(c.second, "", "Come back!", std::nullopt, 0);
    EXPECT_TRUE(world.Logged("NC - Set notification: " + std::to_string(c.expected * 1000))) << c.second;
    const auto scheduled = LocalNotifications::Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].fireTime - engine::Clock::Now(), std::chrono::seconds(c.expected));
  }
  // With the minimum at zero, 30 seconds is kept as given instead of being raised to 900.
  nc->minimumMinutes_local = 0;
  nc->setNotification(30, "t", "d", "data", 77);
  const auto n = LocalNotifications::Scheduled().back();
  EXPECT_EQ(n.fireTime - engine::Clock::Now(), 30s);
  EXPECT_EQ(n.title, "t");
  EXPECT_EQ(n.text, "d");
  EXPECT_EQ(n.data, "data");
  EXPECT_NE(n.id, 77);
  EXPECT_FALSE(n.sound);
  EXPECT_TRUE(n.vibrate);
  EXPECT_EQ(n.largeIcon, "app_icon");
  EXPECT_FALSE(world.Logs().CountContaining("no icon resource"));
  nc->cancelAllNotifications();
  EXPECT_TRUE(LocalNotifications::Scheduled().empty());
}

TEST(NotificationControllerTest, OneControllerOnly) {
  World world;
  NotificationController* first = Place();
  // Held by Ref because the second component destroys itself during creation; the Ref then tests
  // false, where a raw pointer would dangle.
  engine::Ref<NotificationController> second = Place();
  EXPECT_TRUE(world.Logged("More than 1 NotificationController. Destroy."));
  EXPECT_FALSE(second);
  EXPECT_EQ(NotificationController::Instance(), first);
}

TEST(NotificationControllerTest, StartAndResumeLogTheOpeningDataOnceAndClearTheNotificationArea) {
  TempFolder folder;
  {
    World world(At(folder, 0s));
    NotificationController* nc = Place();
    nc->setNotification(86400, "", "Free draw!", "reminder-1", 0);
    // Due at 108000 s, after the second world's 90000 s, so only the 86400 s reminder is displayed
    // there.
    nc->setNotification(108000, "", "Free draw!", std::nullopt, 0);
  }
  // A day and a bit later the player taps the first reminder, which starts the game.
  {
    World world(At(folder, 90000s));
    const auto displayed = LocalNotifications::Displayed();
    ASSERT_EQ(displayed.size(), 1u);
    ASSERT_TRUE(LocalNotifications::Open(displayed[0].id));
  }
  TempFolder unused;
  // Starts 60 s after the tap. The controller finds the opening data on startup, logs it once and
  // empties the display.
  World world(At(folder, 90060s));
  NotificationController* nc = Place();
  EXPECT_EQ(world.LogCount("notification callback: reminder-1"), 1u);
  EXPECT_TRUE(LocalNotifications::Displayed().empty());

  // In the background the second reminder fires and brings the player back.
  world.GetEngine().SetPaused(true);
  // The clock moves from 90060 to 110060 s, past the second reminder's 108000 s.
  world.AdvanceClock(20000s);
  ASSERT_EQ(LocalNotifications::Displayed().size(), 1u);
  ASSERT_TRUE(LocalNotifications::Open(LocalNotifications::Displayed()[0].id));
  world.GetEngine().SetPaused(false);
  EXPECT_EQ(world.LogCount("notification callback: "), 1u);  // its data is none
  EXPECT_EQ(world.LogCount("notification callback: reminder-1"), 1u);

  // A plain resume logs nothing and still leaves no notification displayed.
  nc->setNotification(0, "", "now", "x", 0);
  // The delay of 0 was raised to 900 s, so advancing 1000 s makes it fire while paused. It is not
  // opened, so its data "x" must not be logged on resume.
  world.GetEngine().SetPaused(true);
  world.AdvanceClock(1000s);
  world.GetEngine().SetPaused(false);
  EXPECT_EQ(world.LogCount("notification callback: x"), 0u);
  EXPECT_TRUE(LocalNotifications::Displayed().empty());
  EXPECT_TRUE(LocalNotifications::Scheduled().empty());
}

}  // namespace
