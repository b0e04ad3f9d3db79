#pragma once

#include <string>
#include <string_view>

namespace Quorvel::Utils {

/// A stable device id and the network id derived from it, each computed once per run.
class SystemHelper {
 public:
  /// "anr_" + the engine's per-install id without "-", lower case; "Default" (error logged) when
  /// the engine cannot report one.
  static std::string deviceUniqueID();
  /// Replaces the device id for the rest of the run and stores it under "DEVICE_ID_PREF" in Prefs
  /// (the next run computes its id afresh and does not read that key).
  static void SetNewDeviceId(std::string_view deviceId);
  /// The network id: deviceUniqueID() until ChangeNetworkIdForTesting replaces it.
  static std::string deviceNetworkUniqueID();
  /// Replaces the network id for the rest of the run.
  static void ChangeNetworkIdForTesting(std::string_view testDeviceId);
  /// Computes the device id as deviceUniqueID describes, without caching.
  static std::string computeDeviceUniqueID();
};

}  // namespace Quorvel::Utils
