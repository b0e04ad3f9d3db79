#include "services/device_platform.h"

#include "engine/log.h"
#include "engine/settings.h"

#include <string>

namespace {

std::optional<engine::PlatformKind>& Override() {
  static std::optional<engine::PlatformKind> kind;
  return kind;
}

}  // namespace

engine::PlatformKind DevicePlatform::Current() {
  const engine::PlatformKind kind = engine::Application::Platform();
  return kind == engine::PlatformKind::Desktop ? DesktopReportsAs() : kind;
}

engine::PlatformKind DevicePlatform::DesktopReportsAs() {
  if (Override()) return *Override();
  const std::optional<std::string> setting = engine::Settings::Get("DESKTOP_REPORTS_AS");
  if (!setting || *setting == "Android") return engine::PlatformKind::Android;
  if (*setting == "IPhone") return engine::PlatformKind::IPhone;
  if (*setting == "Desktop") return engine::PlatformKind::Desktop;
  engine::Log::Error("DevicePlatform: DESKTOP_REPORTS_AS must be Android, IPhone or Desktop; Android is used");
  return engine::PlatformKind::Android;
}

void DevicePlatform::SetDesktopReportsAs(std::optional<engine::PlatformKind> kind) { Override() = kind; }
