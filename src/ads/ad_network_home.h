#pragma once

#include <vector>

#include "ads/ad_network_controller.h"
#include "engine/component.h"

/// Where the adapters' single instances live: a hidden object kept across scenes, one per engine
/// run, so an adapter lives for the whole run and is released (removeListeners first) when its
/// engine goes.
class AdNetworkHome : public engine::Component {
 public:
  /// The adapter of `type` made in this run, or none.
  static AdNetworkController* Find(AdNetworkType type);
  /// Keeps `adapter` for the rest of the run and answers it.
  static AdNetworkController* Keep(AdNetworkController::Owned adapter);

 protected:
  void OnDestroy() override;

 private:
  std::vector<AdNetworkController::Owned> adapters_;
};
