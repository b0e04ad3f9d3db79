#include "android/progress_dialog_helper.h"

namespace Quorvel::Android {

ProgressDialogHelper::ProgressDialogHelper()
    : curActivity(ReadCurrentActivity()), dpHandler(ServiceObject(curActivity, "getProgressDialog")) {}

Result<void> ProgressDialogHelper::ShowSpinnerDialog(const std::string& title, const std::string& message) const {
  return Forward(dpHandler, "ShowSpinnerDialog", {title, message});
}

Result<void> ProgressDialogHelper::ShowSpinnerDialog(const std::string& title, const std::string& message,
                                                     bool cancelable) const {
  return Forward(dpHandler, "ShowSpinnerDialog", {title, message, cancelable});
}

Result<void> ProgressDialogHelper::ShowSpinnerDialog(const std::string& title, const std::string& message,
                                                     bool cancelable,
                                                     const std::vector<std::string>& cancelCallback) const {
  return Forward(dpHandler, "ShowSpinnerDialog", {title, message, cancelable, cancelCallback});
}

Result<void> ProgressDialogHelper::ShowProgressDialog(const std::string& title, const std::string& message,
                                                      bool cancelable, const std::vector<std::string>& cancelCallback,
                                                      int maxBarValue, bool autoClose) const {
  return Forward(dpHandler, "ShowProgressDialog", {title, message, cancelable, cancelCallback, maxBarValue, autoClose});
}

Result<void> ProgressDialogHelper::UpdateProgressDialog(int progress) const {
  return Forward(dpHandler, "UpdateProgressDialog", {progress});
}

Result<void> ProgressDialogHelper::DismissProgressDialog() const { return Forward(dpHandler, "DismissProgressDialog"); }

}  // namespace Quorvel::Android
