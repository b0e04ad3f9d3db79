#pragma once

#include "android/java_service.h"

#include <string>

namespace Quorvel::Android {

/// Contact look-ups through the activity's contacts service ("getContacts"). What the service
/// answers is not read. Usable from any thread.
class ContactsHelper {
 public:
  ContactsHelper();

  Result<void> GetContactDetailsFromPhone(const std::string& phoneNumber) const;
  Result<void> GetContactDetailsFromEmail(const std::string& emailAddress) const;

 private:
  Result<ObjectRef> curActivity;
  Result<ObjectRef> cHandler;
};

}  // namespace Quorvel::Android
