#include "foundation/system_helper.h"

#include "engine/device.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>

namespace Quorvel::Utils {
namespace {

// The ids are cached for the run; a new engine run starts without them.
struct Ids {
  std::optional<std::string> _deviceUniqueID;
  std::optional<std::string> _networkUniqueID;
};

Ids& Current() {
  static engine::PerRun<Ids> ids;
  return ids.Get();
}

}  // namespace

std::string SystemHelper::computeDeviceUniqueID() {
  std::string error;
  std::optional<std::string> id = engine::Device::UniqueIdentifier(&error);
  if (!id) {
    engine::Log::Error("SG Can't not get DeviceID " + error);
    return "Default";
  }
  std::string result = "ANR_" + *id;
  result.erase(std::remove(result.begin(), result.end(), '-'), result.end());
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return result;
}

std::string SystemHelper::deviceUniqueID() {
  Ids& ids = Current();
  if (!ids._deviceUniqueID) ids._deviceUniqueID = computeDeviceUniqueID();
  return *ids._deviceUniqueID;
}

void SystemHelper::SetNewDeviceId(std::string_view deviceId) {
  Current()._deviceUniqueID = std::string(deviceId);
  engine::Prefs::SetString("DEVICE_ID_PREF", deviceId);
}

std::string SystemHelper::deviceNetworkUniqueID() {
  Ids& ids = Current();
  if (!ids._networkUniqueID) ids._networkUniqueID = deviceUniqueID();
  return *ids._networkUniqueID;
}

void SystemHelper::ChangeNetworkIdForTesting(std::string_view testDeviceId) {
  Current()._networkUniqueID = std::string(testDeviceId);
}

}  // namespace Quorvel::Utils
