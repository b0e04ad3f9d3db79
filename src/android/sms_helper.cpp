/*
 * Every overload goes through launch, which sends exactly two strings to the handler obtained at
 * construction.
 */
#include "android/sms_helper.h"

namespace Quorvel::Android {

SMSHelper::SMSHelper() : curActivity(ReadCurrentActivity()), handler(ServiceObject(curActivity, "getSms")) {}

Result<void> SMSHelper::launch(const std::vector<std::string>& param) const {
  // Keeps param[0] and param[1] below within bounds; a single entry yields an error ending "1 were
  // given".
  if (param.size() < 2) {
    return engine::android::Error{"launchSmsActivity not sent: it takes a number and a message, and " +
                                  std::to_string(param.size()) + " were given"};
  }
  return Forward(handler, "launchSmsActivity", {param[0], param[1]});
}

// Empty strings fill the missing places, so launch's size check passes.
Result<void> SMSHelper::LaunchSMSActivity() const { return launch({"", ""}); }

Result<void> SMSHelper::LaunchSMSActivity(const std::string& number) const { return launch({number, ""}); }

Result<void> SMSHelper::LaunchSMSActivity(const std::string& number, const std::string& msg) const {
  return launch({number, msg});
}

}  // namespace Quorvel::Android
