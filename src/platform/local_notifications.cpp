/*
 * Simulates a phone's local notifications with two lists, scheduled and displayed, and one slot
 * for the notification that opened the game. The static calls go through Service, which creates
 * the single component on first use, loads the saved state and moves due notifications from
 * scheduled to displayed. Update does the same move while the game runs. Changes are written back
 * to one JSON file straight away, so the state outlives a restart. A file that cannot be
 * understood is moved aside, or saving is blocked to protect it.
 */
#include "platform/local_notifications.h"

#include "engine/application.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/storage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <system_error>

namespace platform {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* kFileName = "notifications.json";
// Save writes this number, but Load does not read it, so raising it alone does not turn older
// files away.
constexpr int kFormat = 1;

// Holds the one service. As a local static it is built on first use and does not depend on the
// order in which source files are initialised.
engine::Ref<LocalNotifications>& Current() {
  static engine::Ref<LocalNotifications> current;
  return current;
}

// Fractions of a second are cut off, so a notification due at 10.7 s is saved as 10 and may fire
// slightly early after a reload.
std::int64_t ToSeconds(engine::Clock::TimePoint t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// Converting to the clock's finer unit multiplies the number, so `s` must lie within
// kMaxFireSeconds or it overflows; FromJson checks that first.
engine::Clock::TimePoint FromSeconds(std::int64_t s) {
  return engine::Clock::TimePoint(
      std::chrono::duration_cast<engine::Clock::TimePoint::duration>(std::chrono::seconds(s)));
}

// The file's numbers are any 64-bit integers, signed or not; only those the lists can hold are
// read: fire times within the device clock's range, ids that leave an id after them, and a
// counter up to one past the largest id (as written after such an id).
constexpr std::int64_t kMaxFireSeconds =
    std::chrono::duration_cast<std::chrono::seconds>(engine::Clock::TimePoint::duration::max()).count();
// This is 2147483646, so the `n.id + 1` in Load reaches at most 2147483647 and still fits an int.
constexpr std::int64_t kMaxId = std::numeric_limits<int>::max() - 1;

// The unsigned case comes first because the library also counts unsigned numbers as integers, and
// a huge one would turn negative in a signed read. It can skip `least`, as the callers pass lower
// bounds below zero.
std::optional<std::int64_t> IntegerIn(const Json& j, std::int64_t least, std::int64_t most) {
  if (j.is_number_unsigned()) {
    const std::uint64_t value = j.get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(most)) return std::nullopt;
    return static_cast<std::int64_t>(value);
  }
  if (!j.is_number_integer()) return std::nullopt;
  const std::int64_t value = j.get<std::int64_t>();
  if (value < least || value > most) return std::nullopt;
  return value;
}

// `most` must not exceed the largest int, or the cast would lose bits; kMaxId + 1 is exactly that
// limit.
std::optional<int> IntIn(const Json& j, std::int64_t most) {
  const std::optional<std::int64_t> value = IntegerIn(j, std::numeric_limits<int>::min(), most);
  if (!value) return std::nullopt;
  return static_cast<int>(*value);
}

// Absent data is written as null, which keeps it distinct from data that is an empty text.
Json ToJson(const LocalNotification& n) {
  return Json{{"id", n.id},
              {"title", n.title},
              {"text", n.text},
              {"sound", n.sound},
              {"vibrate", n.vibrate},
              {"largeIcon", n.largeIcon},
              {"data", n.data ? Json(*n.data) : Json(nullptr)},
              {"fireTime", ToSeconds(n.fireTime)}};
}

// Only "id" and "fireTime" are required. Other missing keys keep their defaults, but a present key
// of the wrong type rejects the entry.
std::optional<LocalNotification> FromJson(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  const auto idAt = j.find("id");
  const auto fireAt = j.find("fireTime");
  if (idAt == j.end() || fireAt == j.end()) return std::nullopt;
  const std::optional<int> id = IntIn(*idAt, kMaxId);
  const std::optional<std::int64_t> fire = IntegerIn(*fireAt, -kMaxFireSeconds, kMaxFireSeconds);
  if (!id || !fire) return std::nullopt;
  LocalNotification n;
  n.id = *id;
  n.fireTime = FromSeconds(*fire);
  auto text = [&j](const char* key, std::string& out) {
    const auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
  };
  auto flag = [&j](const char* key, bool& out) {
    const auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
  };
  if (!text("title", n.title) || !text("text", n.text) || !text("largeIcon", n.largeIcon) || !flag("sound", n.sound) ||
      !flag("vibrate", n.vibrate)) {
    return std::nullopt;
  }
  if (const auto data = j.find("data"); data != j.end() && !data->is_null()) {
    if (!data->is_string()) return std::nullopt;
    n.data = data->get<std::string>();
  }
  return n;
}

// A missing list counts as empty. One bad entry fails the whole read and may leave `out` partly
// filled, which is why Load passes in local lists.
bool ReadList(const Json& doc, const char* key, std::vector<LocalNotification>& out) {
  const auto it = doc.find(key);
  if (it == doc.end()) return true;
  if (!it->is_array()) return false;
  for (const Json& entry : *it) {
    std::optional<LocalNotification> n = FromJson(entry);
    if (!n) return false;
    out.push_back(std::move(*n));
  }
  return true;
}

}  // namespace

fs::path LocalNotifications::File() { return engine::Application::DataPath() / kFileName; }

// Firing what is due before returning means that callers see lists that are up to date for this
// moment.
LocalNotifications& LocalNotifications::Service() {
  if (LocalNotifications* found = Current().Get()) {
    found->FireDue();
    return *found;
  }
  engine::SceneObject* object = engine::CreateObject("[LocalNotifications]");
  engine::KeepAcrossScenes(object);
  LocalNotifications* created = object->AddComponent<LocalNotifications>();
  Current() = created;
  created->Load();
  // Shows what fell due while the game was not running.
  created->FireDue();
  return *created;
}

// Everything is read into locals and moved into the members only once all of it has proved valid,
// so a bad file leaves no partial state.
void LocalNotifications::Load() {
  const fs::path file = File();
  std::error_code ec;
  if (!fs::exists(file, ec)) return;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  // With exceptions turned off, broken text gives a discarded value that is not an object, and so
  // ends up in the `!ok` branch.
  const Json doc = Json::parse(text.str(), nullptr, false);
  bool ok = in && doc.is_object();
  std::vector<LocalNotification> scheduled;
  std::vector<LocalNotification> displayed;
  std::optional<LocalNotification> opening;
  int nextId = 1;
  if (ok) {
    ok = ReadList(doc, "scheduled", scheduled) && ReadList(doc, "displayed", displayed);
    if (const auto it = doc.find("nextId"); ok && it != doc.end()) {
      const std::optional<int> read = IntIn(*it, kMaxId + 1);
      ok = read.has_value();
      // The counter is kept at 1 or more because Schedule takes an id of 0 as a request for a new
      // one.
      if (ok) nextId = std::max(1, *read);
    }
    if (const auto it = doc.find("opening"); ok && it != doc.end() && !it->is_null()) {
      opening = FromJson(*it);
      ok = opening.has_value();
    }
  }
  if (!ok) {
    // Closed before the move, since some systems refuse to rename a file that is open.
    in.close();
    // Keep the unreadable file for a person to look at; never overwrite it.
    std::string reason;
    const std::optional<fs::path> aside = engine::KeepFileAside(file, reason);
    // If the move failed, the original is still in place and Save must not replace it, so saving
    // stays off for this service.
    saveBlocked_ = !aside;
    engine::Log::Error(
        "LocalNotifications: " + file.string() + " is unreadable; " +
        (aside ? "moved to " + aside->string() : "moving it aside failed (" + reason + "), it is left in place") +
        "; starting with no notifications");
    return;
  }
  scheduled_ = std::move(scheduled);
  displayed_ = std::move(displayed);
  opening_ = std::move(opening);
  nextId_ = nextId;
  // Ids stay unique even when the counter was behind the kept notifications.
  for (const auto* list : {&scheduled_, &displayed_}) {
    // With a saved counter of 3 and a kept id of 7, the next id becomes 8.
    for (const LocalNotification& n : *list) nextId_ = std::max(nextId_, n.id + 1);
  }
}

// Writes the full state each time. A failed write is only logged: memory keeps the newer state,
// and the next Save writes it all again.
void LocalNotifications::Save() const {
  if (saveBlocked_) {
    engine::Log::Error("LocalNotifications: not saved, the unreadable " + File().string() + " is kept as it is");
    return;
  }
  Json doc{{"format", kFormat}, {"nextId", nextId_}, {"scheduled", Json::array()}, {"displayed", Json::array()}};
  for (const LocalNotification& n : scheduled_) doc["scheduled"].push_back(ToJson(n));
  for (const LocalNotification& n : displayed_) doc["displayed"].push_back(ToJson(n));
  doc["opening"] = opening_ ? ToJson(*opening_) : Json(nullptr);

  const fs::path file = File();
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // Written beside and renamed over, so a crash leaves the old file or the new one, whole.
  const std::string text = doc.dump(2);
  std::string reason;
  if (!engine::WriteFileAtomically(file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, reason)) {
    engine::Log::Error("LocalNotifications: cannot write " + file.string() + " (" + reason +
                       "); the notifications stay as they were on disk");
  }
}

// Returns true exactly when something fired, in which case it has already saved; Schedule relies
// on this to avoid a second write. At time 100, fire times 90, 120 and 80 leave 120 scheduled and
// display 80, then 90.
bool LocalNotifications::FireDue() {
  const engine::Clock::TimePoint now = engine::Clock::Now();
  // Brings those still waiting to the front without changing their order; `due` marks the first
  // one to fire.
  auto due = std::stable_partition(scheduled_.begin(), scheduled_.end(),
                                   [now](const LocalNotification& n) { return n.fireTime > now; });
  if (due == scheduled_.end()) return false;
  std::vector<LocalNotification> fired(std::make_move_iterator(due), std::make_move_iterator(scheduled_.end()));
  // These entries have been moved from and are empty shells, so they must go before anything reads
  // the list.
  scheduled_.erase(due, scheduled_.end());
  // Several may fall due together, for instance after a long pause; equal times keep the order in
  // which they were scheduled.
  std::stable_sort(fired.begin(), fired.end(),
                   [](const LocalNotification& a, const LocalNotification& b) { return a.fireTime < b.fireTime; });
  for (LocalNotification& n : fired) {
    engine::Log::Info("LocalNotifications: notification " + std::to_string(n.id) + " displayed");
    displayed_.push_back(std::move(n));
  }
  Save();
  return true;
}

void LocalNotifications::Update() { FireDue(); }

// Saved before the id is handed out, so that a restart does not give the same id again.
int LocalNotifications::NewId() {
  LocalNotifications& service = Service();
  const int id = service.nextId_++;
  service.Save();
  return id;
}

void LocalNotifications::Schedule(LocalNotification notification, std::chrono::seconds delay) {
  LocalNotifications& service = Service();
  if (notification.id == 0) notification.id = service.nextId_++;
  std::error_code ec;
  // A missing icon is only worth a warning; the notification is scheduled all the same.
  if (!notification.largeIcon.empty() &&
      !fs::exists(engine::Application::ResourcesPath() / "icons" / (notification.largeIcon + ".png"), ec)) {
    engine::Log::Warning("LocalNotifications: no icon resource \"" + notification.largeIcon +
                         "\"; the notification shows the default icon");
  }
  // Any fire time set by the caller is replaced; only `delay` counts.
  notification.fireTime = engine::Clock::Now() + delay;
  service.scheduled_.push_back(std::move(notification));
  // A delay of zero or less fires at once, as on the device; either way the file is written once.
  if (!service.FireDue()) service.Save();
}

// Service has already fired what was due, so those notifications are on display and are not
// cancelled here. An empty list needs no write.
void LocalNotifications::CancelAllScheduled() {
  LocalNotifications& service = Service();
  if (service.scheduled_.empty()) return;
  service.scheduled_.clear();
  service.Save();
}

void LocalNotifications::RemoveAllDisplayed() {
  LocalNotifications& service = Service();
  if (service.displayed_.empty()) return;
  service.displayed_.clear();
  service.Save();
}

std::optional<LocalNotification> LocalNotifications::TakeOpeningNotification() {
  LocalNotifications& service = Service();
  if (!service.opening_) return std::nullopt;
  std::optional<LocalNotification> opening = std::move(service.opening_);
  // Moving out of an optional leaves it engaged, so without the reset the same notification would
  // be handed out again.
  service.opening_.reset();
  service.Save();
  return opening;
}

// Only a displayed notification can be opened; an unknown or still scheduled id gives false. An
// earlier opening that nobody has taken is replaced.
bool LocalNotifications::Open(int id) {
  LocalNotifications& service = Service();
  auto it = std::find_if(service.displayed_.begin(), service.displayed_.end(),
                         [id](const LocalNotification& n) { return n.id == id; });
  if (it == service.displayed_.end()) return false;
  service.opening_ = std::move(*it);
  service.displayed_.erase(it);
  service.Save();
  return true;
}

// Returns a copy, so changing it does not touch the service. The call may itself fire due
// notifications and save.
std::vector<LocalNotification> LocalNotifications::Scheduled() { return Service().scheduled_; }

std::vector<LocalNotification> LocalNotifications::Displayed() { return Service().displayed_; }

}  // namespace platform
