#include "android/dialog_helper.h"

#include "engine/log.h"

namespace Quorvel::Android {

DialogHelper::DialogHelper() : curActivity(ReadCurrentActivity()), dHandler(ServiceObject(curActivity, "getDialog")) {}

Result<void> DialogHelper::ShowNativeDialog(const std::string& message, const Button& button1, const Button& button2,
                                            const Button& button3) const {
  if (button1.size() == 2 && button1[1] != "dismiss") {
    engine::Log::Warning("ShowNativeDialog: Incorrect paramater size of: " + std::to_string(button1.size()));
  }
  return Forward(dHandler, "showDialog", {message, button1, button2, button3});
}

Result<void> DialogHelper::ShowNativeDialog(const std::string& message) const {
  return ShowNativeDialog(message, emptyString, emptyString, emptyString);
}

Result<void> DialogHelper::ShowNativeDialog(const std::string& message, const Button& button1) const {
  return ShowNativeDialog(message, button1, emptyString, emptyString);
}

Result<void> DialogHelper::ShowNativeDialog(const std::string& message, const Button& button1,
                                            const Button& button2) const {
  return ShowNativeDialog(message, button1, button2, emptyString);
}

Result<void> DialogHelper::ShowNativeDialogOK(const std::string& message) const {
  return ShowNativeDialog(message, {"OK", "dismiss"}, emptyString, emptyString);
}

}  // namespace Quorvel::Android
