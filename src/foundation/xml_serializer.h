#pragma once

#include "engine/log.h"
#include "foundation/xml_io.h"
#include "platform/save_config.h"
#include "platform/save_store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

/// The one path by which records reach the save-file store: a record (see foundation/xml_io.h)
/// or a SerializableDictionary goes in as XML text under a name and comes back out. Owns the
/// store's shared settings. Failures are logged ("XS - ...") and answer false or none. Main thread only.
class XMLSerializer {
 public:
  /// Entries are encrypted (always on in the game).
  static inline bool EncryptionOn = true;

  /// The setting "EncryptionPW" (environment: SLUGGER_ENCRYPTIONPW); none when missing or empty.
  static std::optional<std::string> EncryptionPW();
  /// The store's settings, with Init applied (again for each new engine run).
  static platform::SaveConfig& SaveConfig();
  /// Applies the settings: encryption as EncryptionOn, the password EncryptionPW, entries as
  /// files in dev mode and inside Prefs otherwise. Without a password nothing can be saved.
  static void Init();

  /// True when the store has an entry `fileName`, readable or not.
  static bool Exists(std::string_view fileName);

  /// Writes `instance` as XML and saves it under `fileName`; false (logged) when nothing was
  /// saved, the previous entry then kept.
  template <typename T>
  static bool Serialize(std::string_view fileName, const T& instance) {
    std::string error;
    std::optional<std::string> text = xml::ToDocument(instance, error);
    if (!text) {
      engine::Log::Error("XS - Cannot Serialize " + std::string(fileName) + ": " + error);
      return false;
    }
    return platform::SaveStore::SaveText(fileName, *text, SaveConfig());
  }

  /// Loads the entry `fileName` and reads it as a T; none when missing (warning) or unreadable (error).
  template <typename T>
  static std::optional<T> Deserialize(std::string_view fileName) {
    platform::SaveRead<T> read = TryDeserialize<T>(fileName);
    if (!read.Ok()) return std::nullopt;
    return std::move(read.value);
  }

  /// Deserialize, telling a missing entry from one that is there but unreadable (not XML,
  /// another root, undecryptable) and from a store that cannot answer.
  template <typename T>
  static platform::SaveRead<T> TryDeserialize(std::string_view fileName) {
    platform::SaveRead<T> result;
    engine::Log::Info("XS - Deserialize " + std::string(fileName));
    if (!Exists(fileName)) {
      engine::Log::Warning("Deserialize - Do not have the file: " + std::string(fileName));
      result.status = platform::SaveStatus::Missing;
      result.reason = "there is no such entry";
      return result;
    }
    platform::SaveRead<std::string> text = LoadTextEntry(fileName);
    if (!text.Ok()) {
      if (text.status == platform::SaveStatus::Unreadable) {
        engine::Log::Error("XS - Cannot load " + std::string(fileName) + ": " + text.reason);
      }
      result.status = text.status;
      result.reason = std::move(text.reason);
      return result;
    }
    std::optional<T> value = Read<T>(text.value, fileName, result.reason);
    if (!value) {
      result.status = platform::SaveStatus::Unreadable;
      return result;
    }
    result.status = platform::SaveStatus::Ok;
    result.value = std::move(*value);
    return result;
  }

  /// Reads the XML text `data` (a shipped resource) as a T; none, with an error, when unreadable.
  template <typename T>
  static std::optional<T> Deserialize2(std::string_view data) {
    std::string reason;
    return Read<T>(data, "the given text", reason);
  }

  /// The value of kind T (std::string: a text; std::vector<std::uint8_t>: PNG bytes) under `fileName`.
  template <typename T>
  static std::optional<T> Load(std::string_view fileName) {
    return LoadWithStore<T>(fileName);
  }

  /// Logs "XS - Load: " + fileName and loads a T from the store with SaveConfig().
  template <typename T>
  static std::optional<T> LoadWithStore(std::string_view fileName) {
    if constexpr (std::is_same_v<T, std::string>) {
      platform::SaveRead<std::string> read = LoadTextEntry(fileName);
      if (!read.Ok()) return std::nullopt;
      return std::move(read.value);
    } else {
      static_assert(std::is_same_v<T, std::vector<std::uint8_t>>, "the store keeps texts and textures");
      engine::Log::Info("XS - Load: " + std::string(fileName));
      platform::SaveRead<std::vector<std::uint8_t>> read = platform::SaveStore::LoadTexture(fileName, SaveConfig());
      if (!read.Ok()) return std::nullopt;
      return std::move(read.value);
    }
  }

  /// Keeps an unreadable entry's bytes as "<fileName>.corrupt-<UTC time>" and logs an error
  /// naming both; answers the new name, or none (logged) when it could not be moved.
  static std::optional<std::string> SetAside(std::string_view fileName);

 private:
  static platform::SaveRead<std::string> LoadTextEntry(std::string_view fileName);

  template <typename T>
  static std::optional<T> Read(std::string_view text, std::string_view source, std::string& reason) {
    T value{};
    switch (xml::FromDocument(text, value, reason)) {
      case xml::ReadOutcome::Ok:
        return value;
      case xml::ReadOutcome::Empty:
        reason = "the document is empty";
        engine::Log::Error("XS - Cannot Deserialize");
        return std::nullopt;
      case xml::ReadOutcome::Failed:
        break;
    }
    engine::Log::Error("XS - Cannot read " + std::string(source) + ": " + reason);
    return std::nullopt;
  }
};
