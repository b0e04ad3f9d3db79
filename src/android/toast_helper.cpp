/*
 * Both methods send their message through one handler obtained at construction, and differ only in
 * the method name.
 */
#include "android/toast_helper.h"

namespace Quorvel::Android {

// tHandler is built from curActivity, so their declaration order matters.
ToastHelper::ToastHelper() : curActivity(ReadCurrentActivity()), tHandler(ServiceObject(curActivity, "getToast")) {}

Result<void> ToastHelper::showToastShort(const std::string& message) const {
  return Forward(tHandler, "showToastShort", {message});
}

Result<void> ToastHelper::showToastLong(const std::string& message) const {
  return Forward(tHandler, "showToastLong", {message});
}

}  // namespace Quorvel::Android
