/*
 * Keeps one process-wide store configuration and passes it to the store calls made here. It is
 * built on first use and rebuilt when the engine's run id changes, so callers need not call Init
 * themselves. A change to EncryptionOn reaches the configuration only at the next Init.
 */
#include "foundation/xml_serializer.h"

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/settings.h"

namespace {

struct SerializerState {
  platform::SaveConfig config;
  std::uint64_t run = 0;
  bool initialised = false;
};

SerializerState& State() {
  static SerializerState settings;
  return settings;
}

}  // namespace

std::optional<std::string> XMLSerializer::EncryptionPW() {
  std::optional<std::string> password = engine::Settings::Get("EncryptionPW");
  // An empty setting counts as a missing one, so Init has a single case to report.
  if (!password || password->empty()) return std::nullopt;
  return password;
}

// The reference points into static storage and outlives a run, but the next Init overwrites any
// changes made through it.
platform::SaveConfig& XMLSerializer::SaveConfig() {
  SerializerState& state = State();
  // Dev mode and the settings belong to the engine run: a new run applies them again.
  if (!state.initialised || state.run != engine::Engine::RunId()) Init();
  return state.config;
}

// Uses State() directly, because going through SaveConfig() before the run is recorded would call
// Init again.
void XMLSerializer::Init() {
  SerializerState& state = State();
  state.initialised = true;
  state.run = engine::Engine::RunId();
  state.config = platform::SaveConfig{};
  state.config.encrypt = EncryptionOn;
  std::optional<std::string> password = EncryptionPW();
  state.config.password = password.value_or("");
  if (EncryptionOn && !password) {
    // Failing safe: with no password the store refuses to write rather than write in clear.
    engine::Log::Error("XS - The setting EncryptionPW (" + engine::Settings::EnvName("EncryptionPW") +
                       ") is missing; saves can be neither written nor read");
  }
  // Exists() comes first so that dev mode is asked about only while there is an engine; without
  // one, entries go to Prefs.
  const bool devMode = engine::Engine::Exists() && engine::Application::IsDevMode();
  state.config.location = devMode ? platform::SaveLocation::Files : platform::SaveLocation::Prefs;
}

bool XMLSerializer::Exists(std::string_view fileName) { return platform::SaveStore::Exists(fileName, SaveConfig()); }

std::optional<std::string> XMLSerializer::SetAside(std::string_view fileName) {
  std::optional<std::string> moved = platform::SaveStore::MoveAside(fileName, SaveConfig());
  if (moved) {
    engine::Log::Error("XS - The entry " + std::string(fileName) + " could not be read; kept its bytes as " + *moved);
  } else {
    engine::Log::Error("XS - The unreadable entry " + std::string(fileName) +
                       " could not be moved aside; it is left as it is");
  }
  return moved;
}

platform::SaveRead<std::string> XMLSerializer::LoadTextEntry(std::string_view fileName) {
  engine::Log::Info("XS - Load: " + std::string(fileName));
  return platform::SaveStore::LoadText(fileName, SaveConfig());
}
