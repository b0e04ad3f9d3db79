/*
 * Saves, loads and moves named entries in files or in Prefs, as the config chooses. Write checks
 * the name, picks a backend, gets a key if encryption is on, seals the data and hands the blob
 * over; Read picks a backend the same way and leaves the rest to Open. Failed saves are logged and
 * answered with false, while loads carry a status and a reason. A backend is made anew for each
 * call, so what lasts between calls here is just the count of writes.
 */
#include "platform/save_store.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/storage.h"
#include "platform/save_backend.h"
#include "platform/save_keys.h"
#include "platform/save_sealing.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace platform {
namespace {

using namespace save_detail;

constexpr std::string_view kPrefsEntryPrefix = "saves/entry/";
constexpr std::size_t kMaxName = 4096;
constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Goes up only once the backend has accepted a blob, so refused or failed saves do not count.
std::uint64_t writes = 0;

// `action` is the verb put into the logged message. A name of 4096 bytes passes and one of 4097 is
// refused.
bool CheckName(std::string_view name, const char* action) {
  if (name.empty()) {
    engine::Log::Error(std::string("SaveStore: cannot ") + action + " an entry without a name");
    return false;
  }
  if (name.size() > kMaxName) {
    engine::Log::Error(std::string("SaveStore: cannot ") + action + " " + engine::QuotedForLog(name) +
                       ": the name is longer than " + std::to_string(kMaxName) + " bytes");
    return false;
  }
  return true;
}

// Answers null with `reason` set when the location cannot be used. Files need just a running
// engine; Prefs need an attached store as well.
std::unique_ptr<Backend> BackendFor(const SaveConfig& config, std::string& reason) {
  if (!engine::Engine::Exists()) {
    reason = "no engine is running";
    return nullptr;
  }
  if (config.location == SaveLocation::Files) {
    return MakeFileBackend();
  }
  if (!engine::Prefs::IsAttached()) {
    reason = "no Prefs store is attached";
    return nullptr;
  }
  return MakePrefsBackend();
}

bool Write(Kind kind, std::string_view name, std::span<const std::uint8_t> data, const SaveConfig& config) {
  if (!CheckName(name, "save")) return false;
  auto fail = [&](const std::string& reason) {
    engine::Log::Error("SaveStore: could not save " + engine::QuotedForLog(name) + ": " + reason);
    return false;
  };
  // Refused before a backend is made, so that this mistake neither creates a salt nor stores the
  // value unencrypted.
  if (config.encrypt && config.password.empty()) return fail("encryption is on but no password is set");
  std::string reason;
  std::unique_ptr<Backend> backend = BackendFor(config, reason);
  if (!backend) return fail(reason);
  std::optional<Key> key;
  if (config.encrypt) {
    // Passing true lets the first encrypted save make the store's salt, or replace an unreadable
    // one.
    KeyResult derived = KeyFor(*backend, config, true);
    if (!derived.key) return fail(derived.reason);
    key = derived.key;
  }
  std::optional<Bytes> blob = Seal(kind, name, data, key ? &*key : nullptr, reason);
  // Wiped before the result is looked at, so this copy of the key is cleared whether sealing
  // worked or not.
  if (key) OPENSSL_cleanse(key->data(), key->size());
  if (!blob) return fail(reason);
  if (!backend->WriteBlob(name, *blob, reason)) return fail(reason);
  writes++;
  return true;
}

SaveRead<Bytes> Read(Kind kind, std::string_view name, const SaveConfig& config) {
  SaveRead<Bytes> result;
  if (!CheckName(name, "load")) {
    result.status = SaveStatus::Unavailable;
    result.reason = "the name is not allowed";
    // Returns at once because CheckName has already logged the problem; going on would log it a
    // second time below.
    return result;
  }
  std::unique_ptr<Backend> backend = BackendFor(config, result.reason);
  if (!backend) {
    result.status = SaveStatus::Unavailable;
  } else {
    result = Open(*backend, kind, name, config);
  }
  // Only Unavailable is logged here. A missing or unreadable entry goes back quietly, and the
  // caller decides what it means.
  if (result.status == SaveStatus::Unavailable) {
    engine::Log::Error("SaveStore: could not load " + engine::QuotedForLog(name) + ": " + result.reason);
  }
  return result;
}

}  // namespace

// True says that something is stored under the name, not that it can be opened. A bad name is
// simply absent and is not logged.
bool SaveStore::Exists(std::string_view name, const SaveConfig& config) {
  if (name.empty() || name.size() > kMaxName) return false;
  std::string reason;
  std::unique_ptr<Backend> backend = BackendFor(config, reason);
  return backend && backend->Exists(name);
}

bool SaveStore::SaveText(std::string_view name, std::string_view text, const SaveConfig& config) {
  return Write(Kind::Text, name, AsBytes(text), config);
}

bool SaveStore::SaveTexture(std::string_view name, std::span<const std::uint8_t> png, const SaveConfig& config) {
  // The size test keeps the comparison from running past a short input. Only the eight signature
  // bytes are checked, not the image after them.
  if (png.size() < sizeof kPngSignature ||
      !std::equal(std::begin(kPngSignature), std::end(kPngSignature), png.begin())) {
    engine::Log::Error("SaveStore: could not save " + engine::QuotedForLog(name) + ": the bytes are not a PNG image");
    return false;
  }
  return Write(Kind::Texture, name, png, config);
}

SaveRead<std::string> SaveStore::LoadText(std::string_view name, const SaveConfig& config) {
  SaveRead<Bytes> read = Read(Kind::Text, name, config);
  return {read.status, AsText(read.value), std::move(read.reason)};
}

SaveRead<std::vector<std::uint8_t>> SaveStore::LoadTexture(std::string_view name, const SaveConfig& config) {
  SaveRead<Bytes> read = Read(Kind::Texture, name, config);
  // A failed read has an empty value, so this is false then too; testing the read's own success
  // first keeps its original status and reason.
  const bool png = read.value.size() >= sizeof kPngSignature &&
                   std::equal(std::begin(kPngSignature), std::end(kPngSignature), read.value.begin());
  if (read.Ok() && !png) return {SaveStatus::Unreadable, {}, "it is not a PNG image"};
  return read;
}

// Moves the stored bytes without opening or resealing them. Since the name is bound into an entry,
// the moved one no longer loads under its new name; StoredBytes can still read it.
std::optional<std::string> SaveStore::MoveAside(std::string_view name, const SaveConfig& config) {
  if (!CheckName(name, "move aside")) return std::nullopt;
  std::string reason;
  // Captures `reason` by reference, so the message shows what was last written there when this is
  // called.
  auto fail = [&]() -> std::optional<std::string> {
    engine::Log::Error("SaveStore: could not move " + engine::QuotedForLog(name) + " aside: " + reason);
    return std::nullopt;
  };
  std::unique_ptr<Backend> backend = BackendFor(config, reason);
  if (!backend) return fail();
  const auto rename = [&](const std::string& target) {
    // An occupied target is reported as Taken and left alone, so nothing already kept aside is
    // overwritten.
    return backend->Exists(target) ? engine::PlaceResult::Taken : backend->Rename(name, target, reason);
  };
  if (std::optional<std::string> kept = engine::PlaceAside(name, rename, reason)) return kept;
  return fail();
}

// Gives the entry as the backend holds it, with no decryption or digest check; from Prefs that is
// the Base64 text.
std::optional<std::string> SaveStore::StoredBytes(std::string_view name, const SaveConfig& config) {
  if (name.empty() || name.size() > kMaxName) return std::nullopt;
  std::string reason;
  std::unique_ptr<Backend> backend = BackendFor(config, reason);
  if (!backend) return std::nullopt;
  Raw raw = backend->ReadStored(name);
  if (raw.status == SaveStatus::Unavailable)
    engine::Log::Error("SaveStore: could not read " + engine::QuotedForLog(name) + ": " + raw.reason);
  if (raw.status != SaveStatus::Ok) return std::nullopt;
  // A member of a local is not moved on return by itself; without std::move the bytes would be
  // copied.
  return std::move(raw.bytes);
}

// "slot1" becomes "saves/entry/slot1". The salt's key, "saves/salt", lies outside this prefix, so
// no entry name can reach it.
std::string SaveStore::PrefsKey(std::string_view name) { return std::string(kPrefsEntryPrefix) + std::string(name); }

// Answers an empty path for a bad name or when no engine is running.
std::filesystem::path SaveStore::FilePath(std::string_view name) {
  if (name.empty() || name.size() > kMaxName || !engine::Engine::Exists()) return {};
  return EntryFilePath(name);
}

std::uint64_t SaveStore::KeyDerivations() { return KeyDerivationCount(); }

std::uint64_t SaveStore::Writes() { return writes; }

// Meant to be called ahead of the first save or load, which then takes the worker's key. It may
// create the salt. The backend can go when this returns, since the worker holds copies of the
// password and salt; a reason for failure is dropped, leaving just false.
bool SaveStore::PrepareKey(const SaveConfig& config, bool yieldToFrames) {
  std::string reason;
  std::unique_ptr<Backend> backend = BackendFor(config, reason);
  return backend != nullptr && StartDerivingKey(*backend, config, yieldToFrames);
}

}  // namespace platform
