/*
 * Searches a platform record's product list in order, treating an absent list like an empty one.
 */
#include "services/platform_info.h"

const InAppPurchaseInfo* PlatformInfo::getInAppPurchaseInfo(std::string_view productIdentifier) const {
  if (!inAppPurchaseInfo) return nullptr;
  for (const InAppPurchaseInfo& info : *inAppPurchaseInfo) {
    // Points into the list that clones share, so adding or removing products through any of them
    // can invalidate it.
    if (info.productIdentifier == productIdentifier) return &info;
  }
  return nullptr;
}

std::vector<std::string> PlatformInfo::getProductIdentifiers() const {
  std::vector<std::string> ids;
  if (!inAppPurchaseInfo) return ids;
  ids.reserve(inAppPurchaseInfo->size());
  for (const InAppPurchaseInfo& info : *inAppPurchaseInfo) ids.push_back(info.productIdentifier);
  return ids;
}
