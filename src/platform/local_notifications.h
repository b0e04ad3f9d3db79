#pragma once

#include "engine/clock.h"
#include "engine/component.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// One local notification, as the device keeps it.
struct LocalNotification {
  int id = 0;
  std::string title;
  std::string text;
  bool sound = false;
  bool vibrate = true;
  /// The image resource shown large beside the text.
  std::string largeIcon;
  /// Handed back to the application when the player opens it; may be none.
  std::optional<std::string> data;
  /// When it fires (the device clock).
  engine::Clock::TimePoint fireTime;
};

/// The simulated local-notification service of the device. Notifications wait as scheduled
/// until their time on the device clock, then show as displayed until removed or opened; both
/// lists survive restarts in <data dir>/notifications.json. A notification whose time passes
/// while the game runs fires then (the check runs every frame and before every question); one
/// whose time passed while the game was closed fires when the service is first used in the next
/// run. A file that cannot be read is moved aside as notifications.json.corrupt-<UTC time> and
/// the service starts empty (and saves nothing when even the move fails). Large icons are PNG
/// resources under icons/. One per engine run, on a hidden object kept across scenes; main
/// thread only.
class LocalNotifications : public engine::Component {
 public:
  /// A fresh id, never handed out before for this data folder.
  static int NewId();
  /// Schedules `notification` (its fireTime is set to now + `delay`; its id kept, or a fresh one
  /// for 0).
  static void Schedule(LocalNotification notification, std::chrono::seconds delay);
  /// Drops every notification that has not fired yet.
  static void CancelAllScheduled();
  /// Removes every displayed notification from the notification area.
  static void RemoveAllDisplayed();
  /// The notification the application was opened or resumed from, handed out once; none when it
  /// was started or resumed otherwise.
  static std::optional<LocalNotification> TakeOpeningNotification();
  /// The player taps a displayed notification: it leaves the notification area and becomes the
  /// opening notification. False when no displayed notification has that id.
  static bool Open(int id);

  static std::vector<LocalNotification> Scheduled();
  static std::vector<LocalNotification> Displayed();
  /// Where the lists are kept.
  static std::filesystem::path File();

 protected:
  void Update() override;

 private:
  static LocalNotifications& Service();
  void Load();
  void Save() const;
  /// Moves the notifications whose time has come to the displayed list and saves; false (nothing
  /// saved) when none was due.
  bool FireDue();

  int nextId_ = 1;
  std::vector<LocalNotification> scheduled_;
  std::vector<LocalNotification> displayed_;
  std::optional<LocalNotification> opening_;
  bool saveBlocked_ = false;
};

}  // namespace platform
