#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "platform/message_receiver.h"

#include <string_view>

/// Receives the AppLovin SDK's event messages and turns each into one of its static events.
/// It must sit on an object named "AppLovinManager", the name the adapter registers with the
/// SDK; that object survives scene loads.
class AppLovinManager : public engine::Component, public platform::MessageReceiver {
 public:
  static inline engine::Event<> onIncentivizedAdLoadSucceeded;
  static inline engine::Event<> onIncentivizedAdLoadFailed;
  static inline engine::Event<> onIncentivizedAdShown;
  static inline engine::Event<> onIncentivizedAdClosed;
  static inline engine::Event<> onIncentivizedAdCompleted;
  static inline engine::Event<> onIncentivizedAdIncompleted;
  static inline engine::Event<> onInterstitialLoadSucceeded;
  static inline engine::Event<> onInterstitialLoadFailed;
  static inline engine::Event<> onInterstitialShown;
  static inline engine::Event<> onInterstitialClosed;
  static inline engine::Event<> onBannerLoadSucceeded;
  static inline engine::Event<> onBannerLoadFailed;
  static inline engine::Event<> onBannerClosed;
  static inline engine::Event<> onBannerShown;

  /// The name of the object the SDK sends its messages to.
  static constexpr const char* kObjectName = "AppLovinManager";

  /// Logs "!!!! " + ev, then raises the event of the first keyword `ev` contains.
  void onAppLovinEventReceived(std::string_view ev);
  /// Takes "onAppLovinEventReceived".
  bool ReceiveMessage(std::string_view method, std::string_view argument) override;

  /// The manager on the object named "AppLovinManager"; one is made when the scenes hold none.
  static AppLovinManager* Ensure();

 protected:
  void OnCreate() override;
};
