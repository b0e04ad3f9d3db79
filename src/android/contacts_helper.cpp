#include "android/contacts_helper.h"

namespace Quorvel::Android {

ContactsHelper::ContactsHelper()
    : curActivity(ReadCurrentActivity()), cHandler(ServiceObject(curActivity, "getContacts")) {}

Result<void> ContactsHelper::GetContactDetailsFromPhone(const std::string& phoneNumber) const {
  return Forward(cHandler, "getIdFromPhoneNumber", {phoneNumber});
}

Result<void> ContactsHelper::GetContactDetailsFromEmail(const std::string& emailAddress) const {
  return Forward(cHandler, "getIdFromEmail", {emailAddress});
}

}  // namespace Quorvel::Android
