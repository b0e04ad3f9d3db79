/*
 * Releases an adapter in two steps, unhooking its listeners and then freeing it, and keeps a
 * throwing unhook from skipping the second.
 */
#include "ads/ad_network_controller.h"

#include "engine/log.h"
#include "engine/ref.h"

#include <exception>
#include <string>

void AdNetworkController::Release::operator()(AdNetworkController* adapter) const {
  if (adapter == nullptr) return;
  // The memory goes whatever removeListeners does; its failure is reported, not swallowed.
  try {
    // Has to precede the delete: the call is virtual and works on the derived adapter's members.
    adapter->removeListeners();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("AdNetworkController: removeListeners of ") +
                       AdNetworkTypeName(adapter->getAdNetworkType()) + " failed: " + e.what());
  } catch (...) {
    engine::Log::Error(std::string("AdNetworkController: removeListeners of ") +
                       AdNetworkTypeName(adapter->getAdNetworkType()) + " failed");
  }
  delete adapter;
}
