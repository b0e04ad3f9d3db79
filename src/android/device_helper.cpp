#include "android/device_helper.h"

namespace Quorvel::Android {

DeviceHelper::DeviceHelper() : curActivity(ReadCurrentActivity()), handler(ServiceObject(curActivity, "getDevice")) {}

Result<std::string> DeviceHelper::GetDeviceId() const { return Forward<std::string>(handler, "getDeviceId"); }
Result<std::string> DeviceHelper::GetVersionName() const { return Forward<std::string>(handler, "getVersionName"); }
Result<int> DeviceHelper::GetVersionCode() const { return Forward<int>(handler, "getVersionCode"); }
Result<bool> DeviceHelper::HasConnection() const { return Forward<bool>(handler, "hasConnection"); }
Result<std::string> DeviceHelper::GetDevicePhoneNumber() const {
  return Forward<std::string>(handler, "getDevicePhoneNumber");
}
Result<std::string> DeviceHelper::GetVmHeapStats() const { return Forward<std::string>(handler, "getVmHeapStats"); }
Result<std::string> DeviceHelper::GetCountryCode() const { return Forward<std::string>(handler, "getCountryCode"); }

}  // namespace Quorvel::Android
