#pragma once

// A headless world with this game's platform record, the simulated networks on a prompt profile
// and a started mediation, for the ads tests.

#include "../platform/prompt_ad_profile.h"
#include "ads/ad_mediation_controller.h"
#include "engine/engine.h"
#include "engine/event.h"
#include "engine/scene_object.h"
#include "engine/testing/world.h"
#include "platform/ad_profile.h"
#include "platform/sim_ad_networks.h"
#include "services/app_config.h"
#include "services/platform_settings.h"
#include "services/slugger_platform.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace ads_testing {

inline platform::AdProfile Prompt() { return platform::testing::PromptAdProfile(); }

inline AdNetworkProfile Entry(AdNetworkType network, int weight = 1, PlatformType platform = PlatformType::GooglePlay) {
  return AdNetworkProfile{platform, network, weight};
}

inline AppConfig Config(std::vector<AdNetworkProfile> networks) {
  AppConfig config;
  config.adMediationProfile.adNetworkProfiles = std::move(networks);
  return config;
}

struct RigOptions {
  engine::testing::World::Options world;
  /// None: the shipped "appConfig/defaultConfig".
  std::optional<AppConfig> config = Config({Entry(AdNetworkType::AppLovin)});
  AdnetworkSwitchType switchType = AdnetworkSwitchType::WeightedRandom;
  platform::AdProfile profile = Prompt();
};

struct Rig {
  engine::testing::World world;
  platform::SimAdNetworks& sim;
  AdMediationController* amc = nullptr;

  explicit Rig(RigOptions options = {}) : world(options.world), sim(platform::SimAdNetworks::Get()) {
    sim.SetProfile(options.profile);
    {
      engine::BuildScope build;
      auto* settings = engine::CreateObject("PlatformSettings")->AddComponent<PlatformSettings>();
      ConfigureSluggerPlatformSettings(*settings);
    }
    {
      engine::BuildScope build;
      amc = engine::CreateObject("AdMediationController")->AddComponent<AdMediationController>();
      amc->appConfig = options.config;
      amc->adNetworkSwitchType = options.switchType;
    }
    world.Step(1);
  }

  AdNetworkController& Adapter() { return *amc->CurrentAdNetworkController(); }
  const AdMediationController::KindState& State(ADType kind) const { return amc->State(kind); }
};

// Puts `kind` on screen as far as the mediation knows, on the AppLovin adapter: a show that the
// SDK accepts and never answers, then the adapter's showed report (the mediation ignores a
// showed report for a kind that is not trying to show).
inline void PutOnScreen(Rig& rig, ADType kind) {
  using platform::SimAdKind;
  AdNetworkController& adapter = rig.Adapter();
  switch (kind) {
    case ADType::Interstitial:
      rig.sim.ScriptShow(platform::SimNetwork::AppLovin, SimAdKind::Interstitial, platform::SimShowOutcome::Hang);
      rig.amc->loadInterstitial(0, true);
      ASSERT_TRUE(rig.world.RunUntil([&] { return !rig.State(kind).isBeingLoaded; }, 5.0));
      rig.amc->showInterstitial("");
      adapter.onInterstitialShowed.Raise("");
      break;
    case ADType::Video:
      // No adapter serves videos: the show stays unanswered by itself.
      rig.amc->showVideo("");
      adapter.onVideoShowed.Raise("");
      break;
    default:
      rig.sim.ScriptShow(platform::SimNetwork::AppLovin, SimAdKind::Rewarded, platform::SimShowOutcome::Hang);
      rig.amc->loadIncentivizedAd(0, true);
      ASSERT_TRUE(rig.world.RunUntil([&] { return !rig.State(kind).isBeingLoaded; }, 5.0));
      rig.amc->showIncentivizedAd("");
      adapter.onIncentivizedAdShowed.Raise("");
      break;
  }
  ASSERT_TRUE(rig.State(kind).isShowed);
}

// Adds to a static event for the scope of a test.
class Listen {
 public:
  Listen(engine::Event<>& event, std::function<void()> callback)
      : event_(event), token_(event.Add(std::move(callback))) {}
  ~Listen() { event_.Remove(token_); }
  Listen(const Listen&) = delete;
  Listen& operator=(const Listen&) = delete;

 private:
  engine::Event<>& event_;
  engine::EventToken token_;
};

// Counts the raises of a static event for the scope of a test.
class Count {
 public:
  explicit Count(engine::Event<>& event) : listen_(event, [this] { n++; }) {}
  int n = 0;

 private:
  Listen listen_;
};

// Whether `lines` were logged in this order (other lines may come between).
inline ::testing::AssertionResult LoggedInOrder(const engine::testing::World& world,
                                                std::initializer_list<std::string> lines) {
  const auto entries = world.Logs().Entries();
  std::size_t at = 0;
  for (const std::string& line : lines) {
    while (at < entries.size() && entries[at].text != line) at++;
    if (at == entries.size()) return ::testing::AssertionFailure() << "not logged in order: \"" << line << "\"";
    at++;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace ads_testing
