#pragma once

#include "android/java_service.h"

#include <string>

namespace Quorvel::Android {

/// Device facts through the activity's device service ("getDevice"). Usable from any thread.
class DeviceHelper {
 public:
  DeviceHelper();

  Result<std::string> GetDeviceId() const;
  Result<std::string> GetVersionName() const;
  Result<int> GetVersionCode() const;
  Result<bool> HasConnection() const;
  Result<std::string> GetDevicePhoneNumber() const;
  Result<std::string> GetVmHeapStats() const;
  Result<std::string> GetCountryCode() const;

 private:
  Result<ObjectRef> curActivity;
  Result<ObjectRef> handler;
};

}  // namespace Quorvel::Android
