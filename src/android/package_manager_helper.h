#pragma once

#include "android/java_service.h"

#include <memory>
#include <string>
#include <vector>

namespace Quorvel::Android {

/// Package-manager queries through the activity's package-manager service ("getPManager").
/// One instance, made on first use. Usable from any thread.
class PackageManagerHelper {
 public:
  /// The instance, made (with its Java references) on the first call.
  static std::shared_ptr<PackageManagerHelper> GetInstance();
  /// Drops the instance, releasing its Java references when no caller holds it any more; the
  /// next GetInstance makes a new one.
  static void ReleaseInstance();

  Result<bool> IsSafeMode() const;
  Result<bool> HasPermission(const std::string& permissionName, const std::string& packageName) const;
  Result<std::string> GetInstalledApplications(bool getSysPackages) const;
  Result<void> RemoveAppIcon() const;
  /// Opens the installed app of that package name.
  Result<void> StartApplication(const std::string& application) const;
  /// JSON text of a key-value table; it has the key "error" when the package is not installed
  /// or cannot be read.
  Result<std::string> GetPackageInfo(const std::string& packageName) const;
  Result<bool> addPermission(const std::vector<int>& permissions, bool async) const;
  Result<void> RemovePermission(const std::string& permission) const;

 private:
  PackageManagerHelper();

  Result<ObjectRef> curActivity;
  Result<ObjectRef> pHandler;
};

}  // namespace Quorvel::Android
