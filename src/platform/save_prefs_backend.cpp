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
    Raw raw = ReadKey(fromKey);
    if (raw.status != SaveStatus::Ok) {
      reason = raw.status == SaveStatus::Missing ? "there is no such entry" : raw.reason;
      return engine::PlaceResult::Failed;
    }
    // Copy first and drop the original only once the copy reads back: a failure keeps both.
    if (!WriteKey(toKey, raw.bytes, reason)) return engine::PlaceResult::Failed;
    engine::Prefs::DeleteKey(fromKey);
    if (engine::Prefs::HasKey(fromKey)) {
      reason = "the copy was made but the original could not be removed";
      return engine::PlaceResult::Failed;
    }
    return engine::PlaceResult::Done;
  }

  Raw ReadSalt() override { return ReadKey(std::string(kPrefsSaltKey)); }

  bool WriteSaltIfAbsent(std::string_view record, std::string& reason) override {
    const std::string key(kPrefsSaltKey);
    if (engine::Prefs::HasKey(key)) return true;
    return WriteKey(key, record, reason);
  }

  bool MoveSaltAside(std::string& reason) override {
    const std::string key(kPrefsSaltKey);
    Raw raw = ReadKey(key);
    if (raw.status == SaveStatus::Missing) return true;
    if (raw.status != SaveStatus::Ok) {
      reason = "the salt is not a text and cannot be copied aside";
      return false;
    }
    const auto copy = [&](const std::string& target) {
      if (engine::Prefs::HasKey(target)) return engine::PlaceResult::Taken;
      return WriteKey(target, raw.bytes, reason) ? engine::PlaceResult::Done : engine::PlaceResult::Failed;
    };
    if (!engine::PlaceAside(key, copy, reason)) return false;
    engine::Prefs::DeleteKey(key);
    return !engine::Prefs::HasKey(key);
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
