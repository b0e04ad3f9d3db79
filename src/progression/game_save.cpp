#include "progression/game_save.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "foundation/xml_serializer.h"

#include <cstdint>

namespace {

struct SaveState {
  std::uint64_t run = 0;
  bool loaded = false;
  GameData data;
  // Writing would replace a stored record that could not be read: held back for this run.
  bool savesHeld = false;
  // An unreadable entry that could not be moved aside yet; each save tries again first.
  bool asidePending = false;
};

SaveState& State() {
  static SaveState state;
  return state;
}

void StartNewSave(SaveState& state) {
  state.data = GameData{};
  XMLSerializer::Serialize(GameSave::SavePath, state.data);
  engine::Log::Info("GD: new save");
}

}  // namespace

GameData& GameSave::CurrentGameData() {
  SaveState& state = State();
  if (!state.loaded || state.run != engine::Engine::RunId()) LoadGameData();
  return state.data;
}

void GameSave::LoadGameData() {
  SaveState& state = State();
  state = SaveState{};
  state.run = engine::Engine::RunId();
  state.loaded = true;

  if (!XMLSerializer::Exists(SavePath)) StartNewSave(state);
  // A new save is read back at once from what was just written.
  platform::SaveRead<GameData> read = XMLSerializer::TryDeserialize<GameData>(SavePath);
  switch (read.status) {
    case platform::SaveStatus::Ok:
      state.data = std::move(read.value);
      return;
    case platform::SaveStatus::Missing:
      // The new save could not be written; the game goes on with it in memory.
      return;
    case platform::SaveStatus::Unreadable:
      if (XMLSerializer::SetAside(SavePath)) {
        StartNewSave(state);
      } else {
        state.data = GameData{};
        state.asidePending = true;
        engine::Log::Error(
            "GD: playing on a new save in memory; it is not written while the unreadable one is in its place");
      }
      return;
    case platform::SaveStatus::Unavailable:
      state.data = GameData{};
      state.savesHeld = true;
      engine::Log::Error("GD: the save could not be loaded (" + read.reason +
                         "); playing on a new save in memory, and nothing is written this run");
      return;
  }
}

bool GameSave::SaveGameData() {
  GameData& data = CurrentGameData();
  SaveState& state = State();
  if (state.savesHeld) return false;
  if (state.asidePending) {
    if (!XMLSerializer::SetAside(SavePath)) return false;
    state.asidePending = false;
  }
  return XMLSerializer::Serialize(SavePath, data);
}

void GameSave::SetDirty() {
  CurrentGameData().dirty = true;
  SaveGameData();
}
