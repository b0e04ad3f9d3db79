#pragma once

#include "android/java_service.h"

#include <string>
#include <vector>

namespace Quorvel::Android {

/// Spinner and progress dialogs through the activity's progress-dialog service
/// ("getProgressDialog"). Usable from any thread.
class ProgressDialogHelper {
 public:
  ProgressDialogHelper();

  Result<void> ShowSpinnerDialog(const std::string& title, const std::string& message) const;
  Result<void> ShowSpinnerDialog(const std::string& title, const std::string& message, bool cancelable) const;
  Result<void> ShowSpinnerDialog(const std::string& title, const std::string& message, bool cancelable,
                                 const std::vector<std::string>& cancelCallback) const;
  Result<void> ShowProgressDialog(const std::string& title, const std::string& message, bool cancelable,
                                  const std::vector<std::string>& cancelCallback, int maxBarValue,
                                  bool autoClose) const;
  Result<void> UpdateProgressDialog(int progress) const;
  Result<void> DismissProgressDialog() const;

 private:
  Result<ObjectRef> curActivity;
  Result<ObjectRef> dpHandler;
};

}  // namespace Quorvel::Android
