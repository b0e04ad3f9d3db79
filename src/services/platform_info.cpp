#include "services/platform_info.h"

const char* PlatformTypeName(PlatformType type) {
  switch (type) {
    case PlatformType::IPhone:
      return "IPhone";
    case PlatformType::IPad:
      return "IPad";
    case PlatformType::IUniversal:
      return "IUniversal";
    case PlatformType::GooglePlay:
      return "GooglePlay";
    case PlatformType::AmazonKindle:
      return "AmazonKindle";
    case PlatformType::Universal:
      return "Universal";
  }
  return "?";
}

const InAppPurchaseInfo* PlatformInfo::getInAppPurchaseInfo(std::string_view productIdentifier) const {
  if (!inAppPurchaseInfo) return nullptr;
  for (const InAppPurchaseInfo& info : *inAppPurchaseInfo) {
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
