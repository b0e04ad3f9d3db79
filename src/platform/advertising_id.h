#pragma once

#include "engine/component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

/// The device's advertising id, as the phone's ad services give it: the per-install id, or none
/// when the player limits ad tracking (the device profile's limitAdTracking).
class AdvertisingId : public engine::Component {
 public:
  /// The id (empty when none), whether tracking is allowed, and why there is no id ("" when
  /// tracking is limited, which is no error).
  using Callback = std::function<void(const std::string& id, bool trackingEnabled, const std::string& error)>;

  /// Asks for the id; the answer comes on the main thread in a later frame. Main thread only.
  static void Request(Callback callback);

 protected:
  void Update() override;

 private:
  struct Pending {
    std::int64_t frame;
    Callback callback;
  };
  std::vector<Pending> pending_;
};

}  // namespace platform
