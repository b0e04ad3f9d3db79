/*
 * Links the Inneractive plug-in to the listener of the current banner request. start and stop set
 * and clear the static listener and object reference; in between, messages come in through
 * ReceiveMessage and go to whichever listener is stored at that moment.
 */
#include "ads/adapters/inner_manager.h"

#include "platform/sim_inneractive.h"

void InnerManager::start(std::string_view appId, std::string_view spotId, std::shared_ptr<IInnerListener> l) {
  platform::SimInneractive::start(appId, spotId);
  engine::SceneObject* object = engine::CreateObject(platform::SimInneractive::kReceiver);
  object->AddComponent<InnerManager>();
  obj = object;
  listener = std::move(l);
}

void InnerManager::stop() {
  platform::SimInneractive::destroy();
  listener.reset();
  if (engine::SceneObject* object = obj.Get()) engine::Destroy(object);
  obj.Reset();
}

void InnerManager::impression(std::string_view /*message*/) {
  // Held while it runs: the listener may stop the banner and drop the static one.
  if (std::shared_ptr<IInnerListener> current = listener) current->onImpression();
}

void InnerManager::error(std::string_view /*message*/) {
  // The local copy keeps the listener alive even if its onError leads to stop, which resets the
  // static pointer.
  if (std::shared_ptr<IInnerListener> current = listener) current->onError();
}

bool InnerManager::ReceiveMessage(std::string_view method, std::string_view argument) {
  if (method == "impression") {
    impression(argument);
    return true;
  }
  if (method == "error") {
    error(argument);
    return true;
  }
  return false;
}
