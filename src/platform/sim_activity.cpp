#include "platform/sim_activity.h"

#include "engine/application.h"
#include "engine/clipboard.h"
#include "engine/clock.h"
#include "engine/device.h"
#include "engine/draw_list.h"
#include "engine/engine.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "platform/sim_ad_networks.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <malloc.h>
#include <mutex>
#include <set>
#include <unistd.h>
#include <utility>

namespace platform {

using engine::android::JavaException;
using engine::android::JavaObject;
using engine::android::JavaObjectPtr;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr const char* kLog = "Activity - ";

// The permissions addPermission takes by number.
constexpr std::array<const char*, 6> kPermissionCodes = {
    "android.permission.READ_CONTACTS",          "android.permission.SEND_SMS",
    "android.permission.READ_PHONE_STATE",       "android.permission.CAMERA",
    "android.permission.WRITE_EXTERNAL_STORAGE", "android.permission.ACCESS_FINE_LOCATION",
};

engine::Ref<SimActivity>& Current() {
  static engine::Ref<SimActivity> current;
  return current;
}

// Texts come from the game and may hold bytes that are not UTF-8: they are written replaced,
// never thrown over.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string Quoted(const std::vector<std::string>& array) { return Dump(Json(array)); }

std::string Iso8601(engine::Clock::TimePoint at) {
  const std::time_t seconds =
      std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::system_clock::duration>(at));
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string Digits(std::string_view phone) {
  std::string out;
  for (const char c : phone) {
    if (std::isdigit(static_cast<unsigned char>(c))) out += c;
  }
  return out;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string HeapStats() {
  // Pages of this process, as the kernel counts them: total, resident.
  long pages = 0;
  long resident = 0;
  {
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
  }
  const long pageKiB = sysconf(_SC_PAGESIZE) / 1024;
  const struct mallinfo2 heap = mallinfo2();
  return "heap used " + std::to_string(heap.uordblks / 1024) + " KiB, heap free " +
         std::to_string(heap.fordblks / 1024) + " KiB, resident " + std::to_string(resident * pageKiB) +
         " KiB, virtual " + std::to_string(pages * pageKiB) + " KiB";
}

}  // namespace

// What the service objects share with the component: they may outlive it on the bridge, and
// may be called from any thread, so everything here is behind its mutex.
struct SimActivity::Core {
  mutable std::mutex mutex;
  ActivityOverlay overlay;
  DeviceProfile profile;
  AppFacts facts;
  std::set<std::string> permissions{"android.permission.INTERNET", "android.permission.ACCESS_NETWORK_STATE"};
  std::vector<std::string> launches;
  bool iconRemoved = false;
  std::vector<std::string> pendingClipboard;
  // Set on the main thread once a frame: what the ad simulator says of the connection.
  std::atomic<bool> connected{true};

  // Set once at creation.
  fs::path dataDir;

  // Made on first ask, so that a run that never asks leaves no id file behind.
  std::mutex idMutex;
  std::optional<std::string> deviceId;

  std::string DeviceId() {
    std::lock_guard lock(idMutex);
    if (deviceId) return *deviceId;
    std::string why;
    deviceId = engine::Device::UniqueIdentifier(&why);
    if (!deviceId) throw JavaException("getDeviceId: no device id: " + why);
    return *deviceId;
  }

  std::mutex fileMutex;

  // One line appended to the shares file, whole, or an exception saying why not.
  void Record(const std::string& method, Json record) {
    record["time"] = Iso8601(engine::Clock::Now());
    const std::string line = Dump(record) + "\n";
    const fs::path file = dataDir / kSharesFileName;
    std::lock_guard lock(fileMutex);
    // A missing data folder is made private, as the stores make it; if that fails, the open says so.
    if (std::string why; !engine::CreatePrivateFolders(dataDir, why)) engine::Log::Warning("SimActivity: " + why);
    // Never through a link: the file is the player's, inside their data folder.
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      throw JavaException(method + ": cannot record it in " + file.string() + ": " + std::strerror(errno));
    }
    std::size_t written = 0;
    while (written < line.size()) {
      const ssize_t n = ::write(fd, line.data() + written, line.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        const std::string why = std::strerror(errno);
        ::close(fd);
        throw JavaException(method + ": cannot record it in " + file.string() + ": " + why);
      }
      written += static_cast<std::size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
  }

  void ToClipboard(const std::string& text) {
    if (engine::Engine::IsMainThread()) {
      engine::Clipboard::SetText(text);
      return;
    }
    std::lock_guard lock(mutex);
    pendingClipboard.push_back(text);
  }

  void ShowToast(const std::string& message, double seconds) {
    engine::Log::Info(std::string(kLog) + "toast: " + message);
    std::lock_guard lock(mutex);
    overlay.ShowToast(message, seconds);
  }

  // The image file named by `given`, inside the data folder, or an exception saying why not.
  fs::path ImageInside(const std::string& given) const {
    const std::string what = "shareImage: \"" + given + "\"";
    if (given.empty()) throw JavaException("shareImage: no image path given");
    fs::path path(given);
    if (path.is_relative()) path = dataDir / path;
    std::error_code ec;
    const fs::path root = fs::canonical(dataDir, ec);
    if (ec) throw JavaException("shareImage: the data folder " + dataDir.string() + " cannot be read");
    // Links resolved, so neither ".." nor a link can lead out unseen.
    fs::path real = fs::canonical(path, ec);
    if (ec) throw JavaException(what + " does not exist");
    const auto [r, f] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    if (r != root.end()) throw JavaException(what + " is outside the data folder " + root.string());
    if (!fs::is_regular_file(real, ec)) throw JavaException(what + " is not a regular file");
    return real;
  }
};

namespace {

using Core = SimActivity::Core;
using CorePtr = std::shared_ptr<Core>;

JavaObjectPtr ToastService(const CorePtr& core) {
  auto service = std::make_shared<JavaObject>("com.quorvel.slugger.ToastService");
  service->Method("showToastShort",
                  [core](const std::string& m) { core->ShowToast(m, ActivityOverlay::kShortToastSeconds); });
  service->Method("showToastLong",
                  [core](const std::string& m) { core->ShowToast(m, ActivityOverlay::kLongToastSeconds); });
  return service;
}

JavaObjectPtr DialogService(const CorePtr& core) {
  auto service = std::make_shared<JavaObject>("com.quorvel.slugger.DialogService");
  service->Method("showDialog", [core](const std::string& message, const std::vector<std::string>& b1,
                                       const std::vector<std::string>& b2, const std::vector<std::string>& b3) {
    std::vector<ActivityOverlay::Button> buttons;
    int number = 0;
    for (const auto* button : {&b1, &b2, &b3}) {
      number++;
      if (button->empty()) continue;
      if ((*button)[0].empty()) {
        throw JavaException("showDialog: button " + std::to_string(number) + " has no label");
      }
      buttons.push_back(*button);
    }
    engine::Log::Info(std::string(kLog) + "dialog: " + message);
    std::lock_guard lock(core->mutex);
    core->overlay.ShowDialog(message, std::move(buttons));
  });
  return service;
}

JavaObjectPtr ProgressService(const CorePtr& core) {
  auto service = std::make_shared<JavaObject>("com.quorvel.slugger.ProgressDialogService");
  auto show = [core](ActivityOverlay::ProgressView view) {
    engine::Log::Info(std::string(kLog) + (view.bar ? "progress dialog: " : "spinner dialog: ") + view.title);
    std::lock_guard lock(core->mutex);
    core->overlay.ShowProgress(std::move(view));
  };
  service->Method("ShowSpinnerDialog", [show](const std::string& title, const std::string& message) {
    show({title, message, false, false, {}, 0, 0, false});
  });
  service->Method("ShowSpinnerDialog", [show](const std::string& title, const std::string& message, bool cancelable) {
    show({title, message, false, cancelable, {}, 0, 0, false});
  });
  service->Method("ShowSpinnerDialog", [show](const std::string& title, const std::string& message, bool cancelable,
                                              const std::vector<std::string>& cancelCallback) {
    show({title, message, false, cancelable, cancelCallback, 0, 0, false});
  });
  service->Method(
      "ShowProgressDialog", [show](const std::string& title, const std::string& message, bool cancelable,
                                   const std::vector<std::string>& cancelCallback, int maxBarValue, bool autoClose) {
        if (maxBarValue <= 0) {
          throw JavaException("ShowProgressDialog: the maximum must be above 0, not " + std::to_string(maxBarValue));
        }
        show({title, message, true, cancelable, cancelCallback, 0, maxBarValue, autoClose});
      });
  service->Method("UpdateProgressDialog", [core](int progress) {
    std::lock_guard lock(core->mutex);
    if (!core->overlay.UpdateProgress(progress)) throw JavaException("UpdateProgressDialog: no progress dialog is up");
  });
  service->Method("DismissProgressDialog", [core] {
    std::lock_guard lock(core->mutex);
    core->overlay.DismissProgress();
  });
  return service;
}

JavaObjectPtr ShareService(const CorePtr& core) {
  auto service = std::make_shared<JavaObject>("com.quorvel.slugger.ShareService");
  service->Method("shareText", [core](const std::string& body, const std::string& subject, const std::string& title) {
    core->Record("shareText", {{"kind", "text"}, {"body", body}, {"subject", subject}, {"chooserTitle", title}});
    core->ToClipboard(body);
    engine::Log::Info(std::string(kLog) + "shared a text (on the clipboard)");
  });
  service->Method("shareImage", [core](const std::string& path, const std::string& title) {
    const fs::path image = core->ImageInside(path);
    core->Record("shareImage", {{"kind", "image"}, {"path", image.string()}, {"chooserTitle", title}});
    engine::Log::Info(std::string(kLog) + "shared the image " + image.string());
  });
  service->Method("shareGeneric", [core](const std::string& type, const std::string& body, const std::string& subject,
                                         const std::string& title) {
    const std::size_t slash = type.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == type.size()) {
      throw JavaException("shareGeneric: \"" + type + "\" is not a MIME type such as \"text/plain\"");
    }
    core->Record("shareGeneric",
                 {{"kind", "generic"}, {"type", type}, {"body", body}, {"subject", subject}, {"chooserTitle", title}});
    core->ToClipboard(body);
    engine::Log::Info(std::string(kLog) + "shared " + type + " (on the clipboard)");
  });
  return service;
}

JavaObjectPtr SmsService(const CorePtr& core) {
  auto service = std::make_shared<JavaObject>("com.quorvel.slugger.SmsService");
  service->Method("launchSmsActivity", [core](const std::string& number, const std::string& message) {
    core->Record("launchSmsActivity", {{"kind", "sms"}, {"number", number}, {"message", message}});
    engine::Log::Info(std::string(kLog) + "SMS screen for " + (number.empty() ? "no number" : number));
  });
  return service;
}

JavaObjectPtr ContactsService(const CorePtr& core) {
  auto service = std::make_shared<JavaObject>("com.quorvel.slugger.ContactsService");
  // The contact's id, or empty when nobody in the book matches.
  auto lookUp = [core](const std::string& method, const std::string& by, const std::string& query) {
    std::string id;
    {
      std::lock_guard lock(core->mutex);
      for (const Contact& c : core->profile.contacts) {
        const bool match = by == "phone" ? !Digits(query).empty() && Digits(c.phone) == Digits(query)
                                         : !query.empty() && Lower(c.email) == Lower(query);
        if (match) {
          id = c.id;
          break;
        }
      }
    }
    core->Record(method, {{"kind", "contactLookup"}, {"by", by}, {"query", query}, {"found", id}});
    return id;
  };
  service->Method("getIdFromPhoneNumber",
                  [lookUp](const std::string& phone) { return lookUp("getIdFromPhoneNumber", "phone", phone); });
  service->Method("getIdFromEmail",
                  [lookUp](const std::string& email) { return lookUp("getIdFromEmail", "email", email); });
  return service;
}

JavaObjectPtr DeviceService(const CorePtr& core) {
  auto service = std::make_shared<JavaObject>("com.quorvel.slugger.DeviceService");
  service->Method("getDeviceId", [core] { return core->DeviceId(); });
  service->Method("getVersionName", [core] {
    std::lock_guard lock(core->mutex);
    return core->facts.versionName;
  });
  service->Method("getVersionCode", [core] {
    std::lock_guard lock(core->mutex);
    return core->facts.versionCode;
  });
  service->Method("hasConnection", [core] {
    if (engine::Engine::IsMainThread() && engine::Engine::Exists()) return !SimAdNetworks::Get().Offline();
    return core->connected.load();
  });
  service->Method("getDevicePhoneNumber", [core] {
    std::lock_guard lock(core->mutex);
    return core->profile.phoneNumber;
  });
  service->Method("getVmHeapStats", [] { return HeapStats(); });
  service->Method("getCountryCode", [core] {
    {
      std::lock_guard lock(core->mutex);
      if (!core->profile.country.empty()) return core->profile.country;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(name);
      if (value != nullptr && *value != '\0') return CountryOfLocale(value);
    }
    return std::string();
  });
  return service;
}

Json PackageJson(const InstalledPackage& p) {
  return {{"packageName", p.name},
          {"versionName", p.versionName},
          {"versionCode", p.versionCode},
          {"firstInstallTime", p.installTime},
          {"system", p.system}};
}

JavaObjectPtr PackageService(const CorePtr& core) {
  auto service = std::make_shared<JavaObject>("com.quorvel.slugger.PackageManagerService");
  service->Method("isSafeMode", [] { return false; });
  service->Method("hasPermission", [core](const std::string& permission, const std::string& package) {
    std::lock_guard lock(core->mutex);
    // Other apps' grants are theirs; only our own are kept here.
    return package == core->facts.packageName && core->permissions.count(permission) > 0;
  });
  service->Method("getInstalledApplications", [core](bool getSysPackages) {
    Json list = Json::array();
    std::lock_guard lock(core->mutex);
    for (const InstalledPackage& p : core->profile.packages) {
      if (getSysPackages || !p.system) list.push_back(PackageJson(p));
    }
    return Dump(list);
  });
  service->Method("removeAppIcon", [core] {
    engine::Log::Info(std::string(kLog) + "the app icon is removed from the launcher");
    std::lock_guard lock(core->mutex);
    core->iconRemoved = true;
  });
  service->Method("startApplication", [core](const std::string& package) {
    {
      std::lock_guard lock(core->mutex);
      if (core->profile.FindPackage(package) == nullptr) {
        throw JavaException("startApplication: " + package + " is not installed");
      }
      core->launches.push_back(package);
    }
    engine::Log::Info(std::string(kLog) + "opening " + package);
    core->ShowToast("Opening " + package, ActivityOverlay::kShortToastSeconds);
  });
  service->Method("getPackageInfo", [core](const std::string& package, int /*flags*/) {
    std::lock_guard lock(core->mutex);
    const InstalledPackage* p = core->profile.FindPackage(package);
    if (p == nullptr) return Dump(Json{{"error", "package " + package + " is not installed"}});
    Json info = PackageJson(*p);
    info.erase("system");
    return Dump(info);
  });
  service->Method("addPermission", [core](const std::vector<int>& codes, bool /*async*/) {
    std::vector<std::string> names;
    for (const int code : codes) {
      if (code < 0 || code >= static_cast<int>(kPermissionCodes.size())) {
        throw JavaException("addPermission: unknown permission code " + std::to_string(code) + " (0 to " +
                            std::to_string(kPermissionCodes.size() - 1) + ")");
      }
      names.emplace_back(kPermissionCodes[static_cast<std::size_t>(code)]);
    }
    std::lock_guard lock(core->mutex);
    core->permissions.insert(names.begin(), names.end());
    return true;
  });
  service->Method("removePermission", [core](const std::string& permission) {
    std::lock_guard lock(core->mutex);
    core->permissions.erase(permission);
  });
  return service;
}

JavaObjectPtr ResourcesObject(const CorePtr& core) {
  auto resources = std::make_shared<JavaObject>("android.content.res.Resources");
  resources->Method("getDisplayMetrics", [core] {
    auto metrics = std::make_shared<JavaObject>("android.util.DisplayMetrics");
    std::lock_guard lock(core->mutex);
    metrics->SetField("densityDpi", core->profile.densityDpi);
    return metrics;
  });
  return resources;
}

}  // namespace

SimActivity& SimActivity::Get() {
  if (SimActivity* found = Current().Get()) return *found;
  engine::SceneObject* object = engine::CreateObject("[SimActivity]");
  engine::KeepAcrossScenes(object);
  SimActivity* created = object->AddComponent<SimActivity>();
  Current() = created;
  return *created;
}

SimActivity::SimActivity() : core_(std::make_shared<Core>()) {
  core_->profile = DeviceProfile::LoadDefault();
  core_->dataDir = engine::Application::DataPath();
}

void SimActivity::OnCreate() {
  core_->connected = !SimAdNetworks::Get().Offline();

  activity_ = std::make_shared<JavaObject>(kActivityClass);
  const std::pair<const char*, JavaObjectPtr> services[] = {
      {"getToast", ToastService(core_)},
      {"getDialog", DialogService(core_)},
      {"getProgressDialog", ProgressService(core_)},
      {"getShareIntent", ShareService(core_)},
      {"getSms", SmsService(core_)},
      {"getContacts", ContactsService(core_)},
      {"getDevice", DeviceService(core_)},
      {"getPManager", PackageService(core_)},
      {"getResources", ResourcesObject(core_)},
  };
  for (const auto& entry : services) {
    JavaObjectPtr service = entry.second;
    activity_->Method(entry.first, [service] { return service; });
  }
  engine::android::Bridge::SetCurrentActivity(activity_);
  SimAdNetworks::Get().Overlay().SetDisplayDensity(Profile().densityDpi);
}

void SimActivity::OnEnable() {
  // The ads' overlay draws first, so a toast or dialog shows over an ad.
  SimAdNetworks::Get();
  engine::Engine& engine = engine::Engine::Get();
  inputToken_ = engine.OnInputSampled().Add([this] { TakeInput(); });
  drawToken_ = engine.OnBeforeRender().Add([this] {
    if (!engine::Engine::Get().Drawing()) return;
    std::lock_guard lock(core_->mutex);
    // Headless too, so a screenshot shows what a player would see.
    core_->overlay.Draw(engine::DrawList::Frame(), engine::Time::RealtimeSinceStartup());
  });
}

void SimActivity::OnDisable() {
  engine::Engine& engine = engine::Engine::Get();
  engine.OnInputSampled().Remove(inputToken_);
  engine.OnBeforeRender().Remove(drawToken_);
  inputToken_ = {};
  drawToken_ = {};
  holdingPointer_ = false;
  ClaimBack(false);
}

void SimActivity::ClaimBack(bool modal) {
  if (modal && !escapeBefore_) {
    escapeBefore_ = engine::Application::EscapeHandledByGame();
    engine::Application::SetEscapeHandledByGame(true);
  } else if (!modal && escapeBefore_) {
    engine::Application::SetEscapeHandledByGame(*escapeBefore_);
    escapeBefore_.reset();
  }
}

void SimActivity::OnDestroy() {
  // Only our own registration is undone; a test may have put up another activity since.
  const JavaObjectPtr player = engine::android::Bridge::DefineClass(engine::android::kPlayerClass);
  const std::optional<engine::android::JavaValue> field = player->Field(engine::android::kCurrentActivityField);
  const auto* current = field ? std::get_if<JavaObjectPtr>(&*field) : nullptr;
  if (current != nullptr && *current == activity_) engine::android::Bridge::SetCurrentActivity(nullptr);
}

void SimActivity::TakeInput() {
  engine::InputState& input = engine::Engine::Get().InputEvents();
  std::vector<Report> reports;
  bool modal = false;
  {
    std::lock_guard lock(core_->mutex);
    modal = core_->overlay.Modal();
    if (modal && input.primaryPressed) reports = core_->overlay.Tap(engine::Gui::ScreenToCanvas(input.primaryPosition));
    if (modal && input.keyPressed[static_cast<int>(engine::Key::Escape)]) {
      std::vector<Report> back = core_->overlay.Back();
      reports.insert(reports.end(), back.begin(), back.end());
    }
  }
  if (modal || holdingPointer_) {
    if (input.primaryPressed) holdingPointer_ = true;
    if (input.primaryReleased) holdingPointer_ = false;
    input.primaryPressed = false;
    input.primaryReleased = false;
  }
  // Keys too: the space bar swings, Escape asks to quit, and the game is under a dialog.
  if (modal) std::fill(std::begin(input.keyPressed), std::end(input.keyPressed), false);
  Publish(reports);
  ClaimBack(Modal());
}

void SimActivity::Publish(const std::vector<Report>& reports) {
  for (const Report& report : reports) {
    engine::Log::Info(std::string(kLog) +
                      (report.kind == Report::Kind::DialogButton ? "dialog button " : "progress dialog cancelled ") +
                      Quoted(report.array));
    reports_.Raise(report);
  }
}

void SimActivity::Update() {
  std::vector<std::string> clipboard;
  bool modal = false;
  {
    std::lock_guard lock(core_->mutex);
    core_->overlay.Update(engine::Time::RealtimeSinceStartup());
    clipboard.swap(core_->pendingClipboard);
    modal = core_->overlay.Modal();
  }
  ClaimBack(modal);
  core_->connected = !SimAdNetworks::Get().Offline();
  for (const std::string& text : clipboard) engine::Clipboard::SetText(text);
}

void SimActivity::SetProfile(const DeviceProfile& profile) {
  {
    std::lock_guard lock(core_->mutex);
    core_->profile = profile;
  }
  // The ad SDKs size their banners by the display's density, as they read it on a phone.
  SimAdNetworks::Get().Overlay().SetDisplayDensity(profile.densityDpi);
}

bool SimActivity::LoadProfileFile(const std::filesystem::path& file) {
  std::optional<DeviceProfile> profile = DeviceProfile::LoadFile(file);
  if (!profile) return false;
  SetProfile(*profile);
  return true;
}

DeviceProfile SimActivity::Profile() const {
  std::lock_guard lock(core_->mutex);
  return core_->profile;
}

void SimActivity::SetAppFacts(const AppFacts& facts) {
  std::lock_guard lock(core_->mutex);
  core_->facts = facts;
}

AppFacts SimActivity::Facts() const {
  std::lock_guard lock(core_->mutex);
  return core_->facts;
}

std::optional<std::string> SimActivity::Toast() const {
  std::lock_guard lock(core_->mutex);
  return core_->overlay.Toast();
}

std::optional<ActivityOverlay::DialogView> SimActivity::Dialog() const {
  std::lock_guard lock(core_->mutex);
  return core_->overlay.Dialog();
}

std::optional<ActivityOverlay::ProgressView> SimActivity::Progress() const {
  std::lock_guard lock(core_->mutex);
  return core_->overlay.Progress();
}

bool SimActivity::Modal() const {
  std::lock_guard lock(core_->mutex);
  return core_->overlay.Modal();
}

std::vector<std::string> SimActivity::Launches() const {
  std::lock_guard lock(core_->mutex);
  return core_->launches;
}

bool SimActivity::AppIconRemoved() const {
  std::lock_guard lock(core_->mutex);
  return core_->iconRemoved;
}

std::filesystem::path SimActivity::SharesFile() const { return core_->dataDir / kSharesFileName; }

}  // namespace platform
