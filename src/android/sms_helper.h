#pragma once

#include "android/java_service.h"

#include <string>
#include <vector>

namespace Quorvel::Android {

/// The SMS screen through the activity's SMS service ("getSms"). Usable from any thread.
class SMSHelper {
 public:
  SMSHelper();

  /// Opens the SMS screen with `param`'s first two entries: the number and the message. Fewer
  /// than two entries is an error, and nothing is sent; entries after the second are not sent.
  Result<void> launch(const std::vector<std::string>& param) const;
  Result<void> LaunchSMSActivity() const;
  Result<void> LaunchSMSActivity(const std::string& number) const;
  Result<void> LaunchSMSActivity(const std::string& number, const std::string& msg) const;

 private:
  Result<ObjectRef> curActivity;
  Result<ObjectRef> handler;
};

}  // namespace Quorvel::Android
