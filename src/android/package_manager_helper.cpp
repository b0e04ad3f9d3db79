#include "android/package_manager_helper.h"

#include <mutex>

namespace Quorvel::Android {

namespace {

// The package-info flags: the package's activities, as the service reads them.
constexpr int kGetActivities = 1;

std::mutex& InstanceMutex() {
  static std::mutex mutex;
  return mutex;
}

std::shared_ptr<PackageManagerHelper>& Instance() {
  static std::shared_ptr<PackageManagerHelper> instance;
  return instance;
}

}  // namespace

PackageManagerHelper::PackageManagerHelper()
    : curActivity(ReadCurrentActivity()), pHandler(ServiceObject(curActivity, "getPManager")) {}

std::shared_ptr<PackageManagerHelper> PackageManagerHelper::GetInstance() {
  std::lock_guard lock(InstanceMutex());
  std::shared_ptr<PackageManagerHelper>& instance = Instance();
  if (!instance) instance.reset(new PackageManagerHelper());
  return instance;
}

void PackageManagerHelper::ReleaseInstance() {
  std::shared_ptr<PackageManagerHelper> dropped;  // released outside the lock
  std::lock_guard lock(InstanceMutex());
  dropped.swap(Instance());
}

Result<bool> PackageManagerHelper::IsSafeMode() const { return Forward<bool>(pHandler, "isSafeMode"); }

Result<bool> PackageManagerHelper::HasPermission(const std::string& permissionName,
                                                 const std::string& packageName) const {
  return Forward<bool>(pHandler, "hasPermission", {permissionName, packageName});
}

Result<std::string> PackageManagerHelper::GetInstalledApplications(bool getSysPackages) const {
  return Forward<std::string>(pHandler, "getInstalledApplications", {getSysPackages});
}

Result<void> PackageManagerHelper::RemoveAppIcon() const { return Forward(pHandler, "removeAppIcon"); }

Result<void> PackageManagerHelper::StartApplication(const std::string& application) const {
  return Forward(pHandler, "startApplication", {application});
}

Result<std::string> PackageManagerHelper::GetPackageInfo(const std::string& packageName) const {
  return Forward<std::string>(pHandler, "getPackageInfo", {packageName, kGetActivities});
}

Result<bool> PackageManagerHelper::addPermission(const std::vector<int>& permissions, bool async) const {
  return Forward<bool>(pHandler, "addPermission", {permissions, async});
}

Result<void> PackageManagerHelper::RemovePermission(const std::string& permission) const {
  return Forward(pHandler, "removePermission", {permission});
}

}  // namespace Quorvel::Android
