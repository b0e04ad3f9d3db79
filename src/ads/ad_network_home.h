#pragma once

#include "ads/ad_network_controller.h"
#include "engine/component.h"

#include <vector>

/// Where the adapters' single instances live: a hidden object kept across scenes, one per engine
/// run, so an adapter lives for the whole run and is released (removeListeners first) when its
/// engine goes.
class AdNetworkHome : public engine::Component {
 public:
  /// The adapter of `type` made in this run, or none.
  static AdNetworkController* Find(AdNetworkType type);
  /// Keeps `adapter` for the rest of the run and answers it.
  static AdNetworkController* Keep(AdNetworkController::Owned adapter);
  /// Makes the simulated SDKs hand their worker-thread completions to the main-thread
  /// dispatcher (which it makes sure exists). Main thread; cheap to repeat.
  static void ConnectSdks();

  /// The run's adapter T of `type`; the first call of a run runs `classStart` (the class's own
  /// start, such as starting its SDK) and then makes and keeps the adapter.
  template <typename T>
  static T* Single(AdNetworkType type, void (*classStart)()) {
    if (AdNetworkController* found = Find(type)) return static_cast<T*>(found);
    ConnectSdks();
    classStart();
    return static_cast<T*>(Keep(AdNetworkController::Create<T>()));
  }

 protected:
  void OnDestroy() override;

 private:
  std::vector<AdNetworkController::Owned> adapters_;
};
