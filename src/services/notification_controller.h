#pragma once

#include "engine/component.h"

#include <optional>
#include <string>

/// Schedules the game's local notifications (the reminders to come back) and clears them, over
/// the device's local-notification service. The first one created registers itself and lives
/// across scene loads; a later one destroys its object at once.
class NotificationController : public engine::Component {
 public:
  /// The shortest delay a notification may have, in minutes.
  int minimumMinutes_local = 15;

  /// The registered controller, or none.
  static NotificationController* Instance();

  /// Schedules a notification `second` seconds ahead (at least minimumMinutes_local minutes),
  /// with `title`, `desc` as its text and `_data` handed back when the player opens it; no sound,
  /// vibration on, the large icon "app_icon". `_id` is not used. Nothing is checked.
  void setNotification(int second, const std::string& title, const std::string& desc,
                       const std::optional<std::string>& _data, int _id);
  /// Cancels every notification scheduled that has not fired yet.
  void cancelAllNotifications();
  /// Removes this application's notifications from the notification area.
  void clearDeliveredNotifications();
  /// Logs the data of the notification that opened or resumed the application, if any.
  void handleCallback();
  /// Does nothing.
  void registerNotification() {}

 protected:
  void OnCreate() override;
  void OnApplicationPause(bool paused) override;
};
