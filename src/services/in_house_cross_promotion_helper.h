#pragma once

#include "engine/event.h"
#include "foundation/singleton_mono.h"
#include "platform/message_receiver.h"
#include "services/in_house_cross_promotion_provider.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvel::CrossPromotion {

/// The game's side of the maker's own ad network: activates the in-house ads plug-in with the
/// advertising id and a description of the app and device, asks it for ads, and turns its event
/// texts (which arrive at LogEvent, by message to this object's name) into completion callbacks.
class InHouseCrossPromotionHelper : public Quorvel::Utils::SingletonMono<InHouseCrossPromotionHelper>,
                                    public platform::MessageReceiver {
 public:
  /// The object the plug-in sends its reports to.
  static constexpr const char* kObjectName = "InHouseCrossPromotionHelper";
  static constexpr const char* kProviderName = "Crosspromotion";
  /// The settings holding the app's keys with the in-house ad service.
  static constexpr const char* kAndroidKeySetting = "INHOUSE_ANDROID_SECRET_KEY";
  static constexpr const char* kIosKeySetting = "INHOUSE_IOS_SECRET_KEY";

  using Completion = std::function<void(bool)>;

  /// Passed to the plug-in as its log switch.
  bool isShowLog = true;
  /// The app's keys, set in the scene (from the settings). Never logged.
  std::string iosSecretKey;
  std::string androidSecretKey;
  bool initialized = false;
  std::string advertisingId;
  std::vector<std::string> adsProviders{kProviderName};
  std::map<std::string, std::unique_ptr<InHouseCrossPromotionProvider>> adsProvidersMap;
  std::vector<InHouseCrossPromotionProvider*> interstitialProviders;

  /// The plug-in has an ad of that kind ready.
  static inline engine::Event<> OnIntertitialInitEvent;
  static inline engine::Event<> OnRewardVideoInitEvent;
  /// The completion of the latest show of each kind, called once.
  Completion OnIntertitialClosedEvent;
  Completion OnRewardVideoClosedEvent;
  Completion OnBannerClosedEvent;
  /// Not called by this game.
  Completion OnIntertitialEndEvent;
  Completion OnRewardVideoEndedEvent;
  Completion OnBannerEndedEvent;

  /// Sets up the providers once, then asks for the advertising id; with one, activates the
  /// plug-in, attaches the handlers and starts the providers. A second call asks and activates
  /// again, and attaches the handlers a second time.
  void Initialize();
  void ActiveCPro();
  void ActiveEventAction();

  /// Store `onComplete` (replacing the one stored) and ask the first provider for the ad. Only
  /// after Initialize(); before, the request is refused with an error.
  void ShowIntertitialAds(Completion onComplete);
  void ShowRewardVideoAds(Completion onComplete);
  void ShowRewardBannerAds(Completion onComplete);

  /// One report of the plug-in.
  void LogEvent(const std::string& eventData);

  std::string GetAdsId() const { return advertisingId; }
  /// The key for the platform the game runs as.
  std::string GetSecretKey() const;
  InHouseCrossPromotionProvider* GetAdsProvider(const std::string& name) const;
  bool IsAdsProviderInitialized(const std::string& name) const;

  /// The activation text: twelve values each followed by ";", then ";;". None, with the error
  /// logged, when the device has no IPv4 address.
  std::optional<std::string> ActivationText() const;
  /// `text` with every occurrence of a secret key replaced by "***", for the log.
  std::string Masked(std::string_view text) const;

  // The providers' event handlers.
  void OnInitIntertitialAds();
  void OnInterstitialRequest() {}
  void OnInterstitialRequestFailed() {}
  void OnInterstitialRequestSuccess() {}
  void OnInterstitialShowSuccess() {}
  void OnInterstitialClosed();
  void OnInterstitialEnd();
  void OnInterstitialClicked() {}
  void OnInitRewardAds();
  void OnRewardVideoRequest() {}
  void OnRewardVideoShowSuccess() {}
  void OnRewardVideoClosed();
  void OnRewardedVideoAdsRequestSuccess() {}
  void OnRewardedVideoAdEnded();
  void OnRewardedVideoAdRequestFailed() {}
  void OnRewardedVideoAdClicked() {}
  void OnInitFail() {}
  void OnInterstitialError(const std::string& msg);
  void OnRewardVideoError(const std::string& msg);

  bool ReceiveMessage(std::string_view method, std::string_view argument) override;

 protected:
  void OnStart() override;
  void OnApplicationPause(bool paused) override;

 private:
  void OnAdvertisingId(const std::string& id);
  InHouseCrossPromotionProvider* FirstProvider(const char* request);
  static void Complete(Completion& stored);
  static void Fail(Completion& stored, const std::string& message);
};

}  // namespace Quorvel::CrossPromotion
