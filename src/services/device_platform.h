#pragma once

#include "engine/application.h"

#include <optional>

/// The device as the ad mediation's platform filter sees it. A phone build is what it is; a
/// desktop build stands in for a phone: Android unless told otherwise, by SetDesktopReportsAs
/// or by the setting "DESKTOP_REPORTS_AS" ("Android", "IPhone" or "Desktop").
class DevicePlatform {
 public:
  /// The engine's platform, with a desktop replaced by DesktopReportsAs().
  static engine::PlatformKind Current();
  /// What a desktop build reports.
  static engine::PlatformKind DesktopReportsAs();
  /// Overrides the setting for the rest of the process; none goes back to the setting.
  static void SetDesktopReportsAs(std::optional<engine::PlatformKind> kind);
};
