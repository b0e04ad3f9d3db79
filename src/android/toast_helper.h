#pragma once

#include "android/java_service.h"

#include <string>

namespace Quorvel::Android {

/// Toasts through the activity's toast service ("getToast"). Usable from any thread.
class ToastHelper {
 public:
  ToastHelper();

  Result<void> showToastShort(const std::string& message) const;
  Result<void> showToastLong(const std::string& message) const;

 private:
  Result<ObjectRef> curActivity;
  Result<ObjectRef> tHandler;
};

}  // namespace Quorvel::Android
