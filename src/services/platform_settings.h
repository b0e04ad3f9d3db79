#pragma once

#include "engine/component.h"
#include "services/platform_info.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

/// Holds one PlatformInfo per platform build, picks the one of the running build and offers it
/// through static lookups. The records it took stay for the rest of the run (one engine's life),
/// even when the component goes with its scene.
class PlatformSettings : public engine::Component {
 public:
  /// Set in the scene before the component is created.
  std::vector<PlatformInfo> platformInfo;
  /// The bundleID of the build that runs.
  std::string currentBundleID;
  /// The settings are for a debug build; a release (non-dev) build then quits at start.
  bool isDebug = false;
  /// Not read by this program.
  std::string lbFacebookLink;

  /// Adds each record under its bundle id; a repeated id is logged and skipped (the first one
  /// wins); then picks the record of currentBundleID (an error when there is none).
  void init();
  /// A debug configuration outside dev mode logs an error and quits the application.
  void checkDebug();

  /// The running build's record, or none.
  static PlatformInfo* GetCurrentPlatformInfo();
  /// The record under `bundleID`, or none.
  static PlatformInfo* GetPlatformInfo(std::string_view bundleID);
  /// The registered component, or none.
  static PlatformSettings* GetInstance();
  /// The current record's product `id`, or none (also without a current record).
  static const InAppPurchaseInfo* GetInAppPurchaseInfo(std::string_view id);
  /// Every record taken in this run, by bundle id.
  static const std::map<std::string, PlatformInfo, std::less<>>& PlatformDatas();

 protected:
  void OnCreate() override;
};
