/*
 * Turns the AppLovin SDK's text messages into typed static events. A message arrives at
 * ReceiveMessage, which hands the one method it knows to onAppLovinEventReceived; that looks for
 * keywords in the text and raises at most one event. The events are static, so subscribers need no
 * pointer to the manager, but a correctly named object must exist to hear the SDK, which Ensure
 * sees to.
 */
#include "ads/adapters/app_lovin_manager.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_object.h"

#include <string>

namespace {

// Case-sensitive, and a match anywhere counts, so a message may carry other text around its
// keyword.
bool Has(std::string_view text, std::string_view keyword) { return text.find(keyword) != std::string_view::npos; }

}  // namespace

void AppLovinManager::OnCreate() { engine::KeepAcrossScenes(&Object()); }

// False means the method is not handled here. True is returned even when the text holds no known
// keyword and nothing is raised.
bool AppLovinManager::ReceiveMessage(std::string_view method, std::string_view argument) {
  if (method != "onAppLovinEventReceived") return false;
  onAppLovinEventReceived(argument);
  return true;
}

AppLovinManager* AppLovinManager::Ensure() {
  for (AppLovinManager* manager : engine::Engine::Get().FindAll<AppLovinManager>(true)) {
    // A manager on an object of another name does not count, and a correctly named one is then
    // still made.
    if (manager->Name() == kObjectName) return manager;
  }
  // The SDK answers only to this name; without such an object every event would be lost.
  return engine::CreateObject(kObjectName)->AddComponent<AppLovinManager>();
}

void AppLovinManager::onAppLovinEventReceived(std::string_view ev) {
  engine::Log::Info("!!!! " + std::string(ev));
  // The order matters: the first keyword found wins ("REWARDAPPROVEDINFO" holds "REWARDAPPROVED").
  if (Has(ev, "LOADEDREWARDED")) {
    engine::Log::Info("LOADEDREWARDED");
    onIncentivizedAdLoadSucceeded.Raise();
  } else if (Has(ev, "LOADREWARDEDFAILED")) {
    engine::Log::Info("LOADREWARDEDFAILED");
    onIncentivizedAdLoadFailed.Raise();
  } else if (Has(ev, "HIDDENREWARDED")) {
    engine::Log::Info("HIDDENREWARDED");
    onIncentivizedAdClosed.Raise();
  } else if (Has(ev, "REWARDAPPROVED")) {
    // The longer keyword lands in this branch too, since it contains the shorter one. This test
    // keeps it from raising the completed event.
    if (!Has(ev, "REWARDAPPROVEDINFO")) {
      engine::Log::Info("REWARDAPPROVED");
      onIncentivizedAdCompleted.Raise();
    }
  } else if (Has(ev, "REWARDREJECTED")) {
    engine::Log::Error("Applovin - REWARDREJECTED");
  } else if (Has(ev, "USERCLOSEDEARLY")) {
    onIncentivizedAdIncompleted.Raise();
  } else if (Has(ev, "DISPLAYEDREWARDED")) {
    engine::Log::Info("DISPLAYEDREWARDED");
    onIncentivizedAdShown.Raise();
  } else if (Has(ev, "REWARDTIMEOUT")) {
    engine::Log::Error("Applovin - REWARDTIMEOUT");
  } else if (Has(ev, "LOADEDINTER")) {
    engine::Log::Error("Applovin - LOADEDINTER");
    onInterstitialLoadSucceeded.Raise();
  } else if (Has(ev, "LOADINTERFAILED")) {
    engine::Log::Error("Applovin - LOADINTERFAILED");
    onInterstitialLoadFailed.Raise();
  } else if (Has(ev, "DISPLAYEDINTER")) {
    onInterstitialShown.Raise();
  } else if (Has(ev, "HIDDENINTER")) {
    onInterstitialClosed.Raise();
  } else if (Has(ev, "LOADEDBANNER")) {
    onBannerLoadSucceeded.Raise();
  } else if (Has(ev, "LOADBANNERFAILED")) {
    onBannerLoadFailed.Raise();
  } else if (Has(ev, "DISPLAYEDBANNER")) {
    onBannerShown.Raise();
  } else if (Has(ev, "HIDDENBANNER")) {
    onBannerClosed.Raise();
  }
}
