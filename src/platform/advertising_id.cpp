/*
 * Answers requests for the advertising id from a scene component that the first request creates
 * and that is kept across scenes. Request queues a callback with the current frame number, and
 * Update answers it in a later frame, with an empty id when the device profile limits tracking.
 */
#include "platform/advertising_id.h"

#include "engine/device.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "platform/sim_activity.h"

#include <utility>

namespace platform {
namespace {

engine::Ref<AdvertisingId>& Current() {
  static engine::Ref<AdvertisingId> current;
  return current;
}

}  // namespace

void AdvertisingId::Request(Callback callback) {
  AdvertisingId* service = Current().Get();
  if (service == nullptr) {
    engine::SceneObject* object = engine::CreateObject("[AdvertisingId]");
    engine::KeepAcrossScenes(object);
    service = object->AddComponent<AdvertisingId>();
    Current() = service;
  }
  service->pending_.push_back({engine::Time::FrameCount(), std::move(callback)});
}

void AdvertisingId::Update() {
  const std::int64_t frame = engine::Time::FrameCount();
  // Due requests leave pending_ before any callback runs: a callback may call Request, which
  // appends to pending_ and would upset a loop over it.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->frame < frame) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (Pending& request : due) {
    if (!request.callback) continue;
    if (SimActivity::Get().Profile().limitAdTracking) {
      request.callback("", false, "");
      continue;
    }
    std::string why;
    const std::optional<std::string> id = engine::Device::UniqueIdentifier(&why);
    request.callback(id.value_or(""), true, id ? "" : why);
  }
}

}  // namespace platform
