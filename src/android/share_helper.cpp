/*
 * Looks up the share service once, at construction, and turns each method into a named call on
 * that stored result, handing the call's outcome back to the caller.
 */
#include "android/share_helper.h"

namespace Quorvel::Android {

// curActivity must stay declared before sHandler: members initialise in declaration order, and the
// second reads the first.
ShareHelper::ShareHelper()
    : curActivity(ReadCurrentActivity()), sHandler(ServiceObject(curActivity, "getShareIntent")) {}

Result<void> ShareHelper::ShareText(const std::string& body, const std::string& subject,
                                    const std::string& chooseDialogTitle) const {
  return Forward(sHandler, "shareText", {body, subject, chooseDialogTitle});
}

Result<void> ShareHelper::ShareImage(const std::string& path, const std::string& chooseDialogTitle) const {
  return Forward(sHandler, "shareImage", {path, chooseDialogTitle});
}

Result<void> ShareHelper::ShareGeneric(const std::string& type, const std::string& body, const std::string& subject,
                                       const std::string& chooseDialogTitle) const {
  return Forward(sHandler, "shareGeneric", {type, body, subject, chooseDialogTitle});
}

}  // namespace Quorvel::Android
