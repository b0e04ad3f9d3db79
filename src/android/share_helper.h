#pragma once

#include "android/java_service.h"

#include <string>

namespace Quorvel::Android {

/// Sharing through the activity's share service ("getShareIntent"). Usable from any thread.
class ShareHelper {
 public:
  ShareHelper();

  Result<void> ShareText(const std::string& body, const std::string& subject,
                         const std::string& chooseDialogTitle) const;
  Result<void> ShareImage(const std::string& path, const std::string& chooseDialogTitle) const;
  /// `type` is the MIME type of what is shared.
  Result<void> ShareGeneric(const std::string& type, const std::string& body, const std::string& subject,
                            const std::string& chooseDialogTitle) const;

 private:
  Result<ObjectRef> curActivity;
  Result<ObjectRef> sHandler;
};

}  // namespace Quorvel::Android
