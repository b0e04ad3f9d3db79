/*
 * Keeps the adapters in one component on an object that outlives scenes. Keep creates that home on
 * first use, Find searches it, and destroying it releases the adapters it owns.
 */
#include "ads/ad_network_home.h"

#include "engine/ref.h"
#include "engine/scene_object.h"
#include "foundation/do_on_main_thread.h"
#include "platform/sim_ad_networks.h"

namespace {

// The handle goes empty with its component, so the next Keep builds a new home.
engine::Ref<AdNetworkHome>& Current() {
  static engine::Ref<AdNetworkHome> current;
  return current;
}

}  // namespace

AdNetworkController* AdNetworkHome::Find(AdNetworkType type) {
  AdNetworkHome* home = Current().Get();
  if (home == nullptr) return nullptr;
  for (const AdNetworkController::Owned& adapter : home->adapters_) {
    if (adapter->getAdNetworkType() == type) return adapter.get();
  }
  return nullptr;
}

AdNetworkController* AdNetworkHome::Keep(AdNetworkController::Owned adapter) {
  AdNetworkHome* home = Current().Get();
  if (home == nullptr) {
    engine::SceneObject* object = engine::CreateObject("[AdNetworks]");
    engine::KeepAcrossScenes(object);
    home = object->AddComponent<AdNetworkHome>();
    Current() = home;
  }
  // Growing the vector moves the owning pointers, not the adapters, so pointers handed out earlier
  // stay valid.
  home->adapters_.push_back(std::move(adapter));
  return home->adapters_.back().get();
}

void AdNetworkHome::OnDestroy() {
  // Latest first, the reverse of their making.
  while (!adapters_.empty()) adapters_.pop_back();
}

void AdNetworkHome::ConnectSdks() {
  Quorvel::Utils::DoOnMainThread::Instance()->Initial();
  platform::SimAdNetworks& sdks = platform::SimAdNetworks::Get();
  // A hand-over already set is left in place.
  if (sdks.HasMainThreadHandOver()) return;
  sdks.SetMainThreadHandOver(
      [](std::function<void()> task) { Quorvel::Utils::DoOnMainThread::QueueOnMainThread(std::move(task)); });
}
