#include "engine/engine.h"
#include "engine/prefs.h"
#include "engine/storage.h"
#include "platform/base64.h"
#include "platform/save_backend.h"

#include <optional>
#include <utility>

namespace platform::save_detail {
namespace {

constexpr std::string_view kPrefsSaltKey = "saves/salt";

class PrefsBackend : public Backend {
 public:
  bool Exists(std::string_view name) override { return engine::Prefs::HasKey(SaveStore::PrefsKey(name)); }

  Raw ReadStored(std::string_view name) override { return ReadKey(SaveStore::PrefsKey(name)); }

  Raw ReadBlob(std::string_view name) override {
    Raw raw = ReadStored(name);
    if (raw.status != SaveStatus::Ok) return raw;
    std::optional<Bytes> blob = Base64::Decode(raw.bytes);
    if (!blob) return {SaveStatus::Unreadable, {}, "the stored text is not Base64"};
    raw.bytes = AsText(*blob);
    return raw;
  }

  bool WriteBlob(std::string_view name, std::span<const std::uint8_t> blob, std::string& reason) override {
    return WriteKey(SaveStore::PrefsKey(name), Base64::Encode(blob), reason);
  }

  engine::PlaceResult Rename(std::string_view from, std::string_view to, std::string& reason) override {
    const std::string fromKey = SaveStore::PrefsKey(from);
    const std::string toKey = SaveStore::PrefsKey(to);
    if (engine::Prefs::HasKey(toKey)) return engine::PlaceResult::Taken;
    if (!engine::Prefs::HasKey(fromKey)) {
      reason = "there is no such entry";
      return engine::PlaceResult::Failed;
    }
    return MoveKey(fromKey, toKey, reason) ? engine::PlaceResult::Done : engine::PlaceResult::Failed;
  }

  Raw ReadSalt() override { return ReadKey(std::string(kPrefsSaltKey)); }

  bool WriteSaltIfAbsent(std::string_view record, std::string& reason) override {
    const std::string key(kPrefsSaltKey);
    if (engine::Prefs::HasKey(key)) return true;
    return WriteKey(key, record, reason);
  }

  bool MoveSaltAside(std::string& reason) override {
    const std::string key(kPrefsSaltKey);
    if (!engine::Prefs::HasKey(key)) return true;
    const auto move = [&](const std::string& target) {
      if (engine::Prefs::HasKey(target)) return engine::PlaceResult::Taken;
      return MoveKey(key, target, reason) ? engine::PlaceResult::Done : engine::PlaceResult::Failed;
    };
    return engine::PlaceAside(key, move, reason).has_value();
  }

  std::string Identity() const override { return "prefs:" + (engine::Application::DataPath() / "prefs.db").string(); }

 private:
  static Raw ReadKey(const std::string& key) {
    if (!engine::Prefs::HasKey(key)) return {SaveStatus::Missing, {}, "there is no such entry"};
    // A value of another type reads as the default: an empty text is never a sealed entry.
    std::string value = engine::Prefs::GetString(key, "");
    if (value.empty()) return {SaveStatus::Unreadable, {}, "the stored value is not a text"};
    return {SaveStatus::Ok, std::move(value), {}};
  }

  // The row moves whole, whatever a damaged or hand-edited prefs.db holds in it (an empty text, a
  // blob, a number, NULL), in one commit: the entry is under its old key or its new one, never lost.
  static bool MoveKey(const std::string& from, const std::string& to, std::string& reason) {
    if (engine::Prefs::RenameKey(from, to)) return true;
    reason = "Prefs did not move the value (see the Prefs error above)";
    return false;
  }

  // One SetString is one committed SQLite transaction: the old value or the new one.
  static bool WriteKey(const std::string& key, std::string_view value, std::string& reason) {
    if (engine::Prefs::SetString(key, value)) return true;
    reason = "Prefs did not keep the value (see the Prefs error above)";
    return false;
  }
};

}  // namespace

std::unique_ptr<Backend> MakePrefsBackend() { return std::make_unique<PrefsBackend>(); }

}  // namespace platform::save_detail
