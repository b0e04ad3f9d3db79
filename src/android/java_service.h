#pragma once

#include "engine/android_bridge.h"

#include <string>
#include <string_view>

namespace Quorvel::Android {

using engine::android::Args;
using engine::android::ObjectRef;
using engine::android::Result;

/// Attaches the calling thread, then reads the engine's current activity from the player
/// class's static field "currentActivity".
Result<ObjectRef> ReadCurrentActivity();

/// Calls the activity's `getter` with no arguments for one of its service objects; an activity
/// that could not be had answers its own error.
Result<ObjectRef> ServiceObject(const Result<ObjectRef>& activity, std::string_view getter);

/// Attaches the calling thread, then calls `method` on the service object with `args` in order.
/// A service object that could not be had answers its error, with the method that was not sent.
template <engine::android::CallResult R = void>
Result<R> Forward(const Result<ObjectRef>& service, std::string_view method, const Args& args = {}) {
  engine::android::Bridge::AttachCurrentThread();
  if (!service) return engine::android::Error{std::string(method) + " not sent: " + service.ErrorText()};
  return service.Value().Call<R>(method, args);
}

}  // namespace Quorvel::Android
