#pragma once

#include "engine/android_bridge.h"
#include "engine/component.h"
#include "engine/event.h"
#include "platform/activity_overlay.h"
#include "platform/device_profile.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// The app's own facts that the activity reports about itself.
struct AppFacts {
  std::string packageName = "com.quorvel.slugger";
  std::string versionName;
  int versionCode = 0;
};

/// The game's Android activity on the desktop, one per engine run, on a hidden object kept
/// across scenes. It registers itself on the engine's bridge as the current activity and hands
/// out the service objects the device helpers ask for ("getToast", "getDialog",
/// "getProgressDialog", "getShareIntent", "getSms", "getContacts", "getDevice", "getPManager",
/// and "getResources" with its display metrics), each with a real behaviour: toasts and dialogs
/// drawn over everything (ads too), window or not; shares on the clipboard; shares, SMS and
/// contact look-ups appended to <data dir>/shares.jsonl; device facts and installed packages
/// from the device profile. Service methods may be called from any thread.
class SimActivity : public engine::Component {
 public:
  static constexpr const char* kActivityClass = "com.quorvel.slugger.SluggerActivity";
  static constexpr const char* kSharesFileName = "shares.jsonl";

  SimActivity();

  /// The run's instance, created (and registered on the bridge) on first use. Its profile and
  /// facts may be set at once, even while a scene is being built.
  static SimActivity& Get();

  /// Replaces the device profile.
  void SetProfile(const DeviceProfile& profile);
  /// Replaces the profile by the one in `file` (--device-profile). False, with an error naming
  /// the file and the key, when it is unreadable or invalid; the profile stays as it was.
  bool LoadProfileFile(const std::filesystem::path& file);
  DeviceProfile Profile() const;
  /// The package name and version the device service reports for this app.
  void SetAppFacts(const AppFacts& facts);
  AppFacts Facts() const;

  /// A dialog button other than "dismiss" was pressed, or a spinner or bar was cancelled: the
  /// array the game gave for it. Raised on the main thread; also logged.
  using Report = ActivityOverlay::Report;
  engine::Event<const Report&>& OnReport() { return reports_; }

  /// What is on screen.
  std::optional<std::string> Toast() const;
  std::optional<ActivityOverlay::DialogView> Dialog() const;
  std::optional<ActivityOverlay::ProgressView> Progress() const;
  /// A dialog, spinner or bar is up and takes every tap.
  bool Modal() const;
  /// The packages started (startApplication), oldest first.
  std::vector<std::string> Launches() const;
  /// removeAppIcon was called.
  bool AppIconRemoved() const;
  /// Where shares, SMS and contact look-ups are recorded, one JSON object a line.
  std::filesystem::path SharesFile() const;

  /// The activity object registered on the bridge.
  const engine::android::JavaObjectPtr& JavaActivity() const { return activity_; }

  struct Core;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void TakeInput();
  // While a dialog is up, Escape is its Back key: the window must not quit on it.
  void ClaimBack(bool modal);
  void Publish(const std::vector<Report>& reports);

  std::shared_ptr<Core> core_;
  engine::android::JavaObjectPtr activity_;
  engine::EventToken inputToken_;
  engine::EventToken drawToken_;
  engine::Event<const Report&> reports_;
  // A press taken by a dialog takes its release too, even when the dialog closed on the press.
  bool holdingPointer_ = false;
  std::optional<bool> escapeBefore_;
};

}  // namespace platform
