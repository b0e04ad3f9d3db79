/*
 * Wraps the device's local notifications in one component that survives scene loads. At creation
 * and on each return from pause it logs the notification that opened the application, if there is
 * one, and then clears those on display. Scheduling and cancelling keep no state here and go
 * straight to the platform service.
 */
#include "services/notification_controller.h"

#include "engine/log.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "platform/local_notifications.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace {

engine::Ref<NotificationController>& Registered() {
  static engine::Ref<NotificationController> registered;
  return registered;
}

}  // namespace

NotificationController* NotificationController::Instance() { return Registered().Get(); }

void NotificationController::OnCreate() {
  if (Registered()) {
    engine::Log::Info("More than 1 NotificationController. Destroy.");
    // The component is destroyed with its object, hence the immediate return; the first
    // registration stays as it was.
    engine::DestroyNow(&Object());
    return;
  }
  Registered() = this;
  handleCallback();
  clearDeliveredNotifications();
  engine::KeepAcrossScenes(&Object());
}

void NotificationController::OnApplicationPause(bool paused) {
  // The engine reports both directions of a pause through this call; only the resume has work to
  // do.
  if (paused) return;
  handleCallback();
  clearDeliveredNotifications();
}

void NotificationController::setNotification(int second, const std::string& title, const std::string& desc,
                                             const std::optional<std::string>& _data, int /*_id*/) {
  // With the minimum at 15 minutes, a request for 60 seconds becomes 900 and the log shows 900000
  // milliseconds. The 64-bit type keeps both multiplications from overflowing an int.
  const std::int64_t delay = std::max<std::int64_t>(second, std::int64_t{minimumMinutes_local} * 60);
  engine::Log::Info("NC - Set notification: " + std::to_string(delay * 1000));
  platform::LocalNotification notification;
  // The id comes from the platform service, so a caller cannot use its own `_id` to refer to this
  // notification later.
  notification.id = platform::LocalNotifications::NewId();
  notification.title = title;
  notification.text = desc;
  notification.sound = false;
  notification.vibrate = true;
  notification.largeIcon = "app_icon";
  notification.data = _data;
  platform::LocalNotifications::Schedule(std::move(notification), std::chrono::seconds(delay));
}

void NotificationController::cancelAllNotifications() { platform::LocalNotifications::CancelAllScheduled(); }

void NotificationController::clearDeliveredNotifications() { platform::LocalNotifications::RemoveAllDisplayed(); }

void NotificationController::handleCallback() {
  std::optional<platform::LocalNotification> opening = platform::LocalNotifications::TakeOpeningNotification();
  if (!opening) return;
  engine::Log::Info("notification callback: " + opening->data.value_or(""));
}
