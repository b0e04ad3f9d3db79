#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// The store platforms a build can be made for.
enum class PlatformType { IPhone = 0, IPad = 1, IUniversal = 2, GooglePlay = 3, AmazonKindle = 4, Universal = 5 };
enum class AppType { Free = 0, Paid = 1 };
enum class IAPItemType { Consumable = 0, NonConsumable = 1 };

/// The names the configuration's readers accept.
constexpr std::array<std::pair<PlatformType, std::string_view>, 6> EnumNames(PlatformType) {
  return {{
      {PlatformType::IPhone, "IPhone"},
      {PlatformType::IPad, "IPad"},
      {PlatformType::IUniversal, "IUniversal"},
      {PlatformType::GooglePlay, "GooglePlay"},
      {PlatformType::AmazonKindle, "AmazonKindle"},
      {PlatformType::Universal, "Universal"},
  }};
}

/// One in-app product of a platform build. Only looked up; no purchase flow uses it.
struct InAppPurchaseInfo {
  std::string productIdentifier;
  IAPItemType iapItemType = IAPItemType::Consumable;
  /// The CurrencyType value of the currency the product grants.
  int purchasedPointType = 0;
  std::string itemType;
  int itemRequirement = 0;
  int amount = 0;
};

/// One platform build of the game: its bundle id (the record's key), store data, ad-network
/// ids and products. All values are scene data.
struct PlatformInfo {
  std::string bundleID;
  std::string appPublicKey;
  std::string version;
  AppType appType = AppType::Free;
  PlatformType platformType = PlatformType::Universal;
  std::string platformID;
  std::string marketURL;
  std::string urlScheme;
  /// Shared between a record and its clones; none counts as no products.
  std::shared_ptr<std::vector<InAppPurchaseInfo>> inAppPurchaseInfo;
  std::string ironsourceID;
  std::string vungleID;
  std::string mobfoxBannerID;
  std::string inneractiveID;
  std::string inneractiveSpotID;
  std::string facebookAppID;
  std::string fbURLSchemeSuffix;
  std::string moreGameURL;
  std::string oneSignalAppID;

  /// The first product whose identifier equals `productIdentifier` exactly, or none.
  const InAppPurchaseInfo* getInAppPurchaseInfo(std::string_view productIdentifier) const;
  /// Every product's identifier, in order; empty without products.
  std::vector<std::string> getProductIdentifiers() const;
  /// A shallow copy: the product list is shared.
  PlatformInfo Clone() const { return *this; }
};
