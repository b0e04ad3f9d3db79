#pragma once

#include "android/java_service.h"

#include <string>
#include <vector>

namespace Quorvel::Android {

/// Native dialogs through the activity's dialog service ("getDialog"). A button is an array
/// whose first entry is its label; {label, "dismiss"} only closes the dialog. An empty array
/// is no button. Usable from any thread.
class DialogHelper {
 public:
  using Button = std::vector<std::string>;

  DialogHelper();

  /// Sends the dialog. Only button1 is checked: two entries whose second is not "dismiss" log
  /// a warning, and the dialog is sent all the same.
  Result<void> ShowNativeDialog(const std::string& message, const Button& button1, const Button& button2,
                                const Button& button3) const;
  Result<void> ShowNativeDialog(const std::string& message) const;
  Result<void> ShowNativeDialog(const std::string& message, const Button& button1) const;
  Result<void> ShowNativeDialog(const std::string& message, const Button& button1, const Button& button2) const;
  /// One button, {"OK", "dismiss"}.
  Result<void> ShowNativeDialogOK(const std::string& message) const;

 private:
  Result<ObjectRef> curActivity;
  Result<ObjectRef> dHandler;
  const Button emptyString;
};

}  // namespace Quorvel::Android
