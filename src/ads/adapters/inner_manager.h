#pragma once

#include "ads/adapters/inner_listener.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "platform/message_receiver.h"

#include <memory>
#include <string_view>

/// Receives the Inneractive banner plug-in's messages "impression" and "error" on an object
/// named "inner_plugin", and hands them to the current request's listener.
class InnerManager : public engine::Component, public platform::MessageReceiver {
 public:
  /// The current request's listener, or none.
  static inline std::shared_ptr<IInnerListener> listener;
  /// The latest "inner_plugin" object, or none.
  static inline engine::Ref<engine::SceneObject> obj;

  /// Asks the plug-in for a banner, then makes a new "inner_plugin" object to hear it (an
  /// earlier one stays) and remembers it and `l`.
  static void start(std::string_view appId, std::string_view spotId, std::shared_ptr<IInnerListener> l);
  /// Removes the plug-in's banner, forgets the listener and destroys the remembered object.
  static void stop();

  /// The plug-in showed a banner: the listener's onImpression, when there is one.
  void impression(std::string_view message);
  /// The plug-in could not get a banner: the listener's onError, when there is one.
  void error(std::string_view message);
  /// Takes "impression" and "error".
  bool ReceiveMessage(std::string_view method, std::string_view argument) override;
};
