#pragma once

#include "foundation/singleton_mono.h"

#include <map>
#include <string>

namespace Quorvel::Utils {

/// The game's side of the attribution SDK: starts it with the developer key and this build's
/// bundle id, asks for the install's conversion data and reports the launch and events with
/// text values. Main thread only. Attribution stays on for the run: the service outlives the
/// scene that started it.
class AppsFlyerService : public SingletonMono<AppsFlyerService> {
 public:
  /// The scene object that receives the SDK's own answers, and the one given the conversion data.
  static constexpr const char* kCallbackObject = "AppsFlyerTrackerCallbacks";
  static constexpr const char* kConversionDataObject = "StartUp";

  /// Set once Init has run.
  bool IsInitAppFlyerSuccess = false;

  /// Starts attribution and reports "af_open_session". `devKey` is a secret and never logged;
  /// `ituneId` is for iOS builds only.
  void Init(const std::string& devKey, const std::string& ituneId);
  /// Sends `eventName` with "af_count" = "1".
  void TrackEvent(const std::string& eventName);
  void TrackEvent(const std::string& eventName, const std::map<std::string, std::string>& param);
  /// Sends "af_android_conversion"; a scene may bind it, nothing here calls it.
  void AppsFlyerTrackerCallbacks();

  /// The app id the SDK is given: the running build's bundle id from the platform settings, or
  /// this game's own before any are read.
  static std::string BundleIdentifier();

 protected:
  void OnCreate() override;
};

}  // namespace Quorvel::Utils
