#include "progression/game_save.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "foundation/guarded_entry.h"
#include "foundation/xml_serializer.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

struct SaveState {
  std::uint64_t run = 0;
  bool loaded = false;
  GameData data;
  // Held back for this run when the store could not answer; an unreadable entry not yet moved
  // aside is tried again before each save.
  GuardedEntry entry;
  // The record as the store holds it, when known: a save that would write it again is skipped.
  std::optional<GameData> stored;
};

// Open OneChange scopes, and whether a save was asked for inside them.
int changesOpen = 0;
bool saveAsked = false;
std::uint64_t savesAsked = 0;

SaveState& State() {
  static SaveState state;
  return state;
}

bool IsBat(const std::string& id) { return id.size() == 2 && id[0] == 'b' && id[1] >= '0' && id[1] <= '8'; }

// A stored bat id that is no bat would leave the game with a bat that hits nothing. Unknown ids
// leave the owned list and the selection falls back to "b0". A selected bat missing from the
// owned list was paid for (a draw left before its reveal ended used to lose it), so it is owned.
// Answers whether anything changed.
bool RepairBats(GameData& data) {
  bool changed = false;
  std::vector<std::string> owned;
  for (const std::string& id : data.bats) {
    if (!IsBat(id)) {
      engine::Log::Warning("GD: \"" + id + "\" is not a bat; dropped from the owned bats");
      changed = true;
    } else if (std::find(owned.begin(), owned.end(), id) != owned.end()) {
      changed = true;
    } else {
      owned.push_back(id);
    }
  }
  if (std::find(owned.begin(), owned.end(), "b0") == owned.end()) {
    owned.insert(owned.begin(), "b0");
    changed = true;
  }
  if (!IsBat(data.selectedBat)) {
    engine::Log::Warning("GD: the selected bat \"" + data.selectedBat + "\" is not a bat; b0 is selected instead");
    data.selectedBat = "b0";
    changed = true;
  } else if (std::find(owned.begin(), owned.end(), data.selectedBat) == owned.end()) {
    engine::Log::Warning("GD: the selected bat " + data.selectedBat + " was not in the owned bats; it is owned now");
    owned.push_back(data.selectedBat);
    changed = true;
  }
  data.bats = std::move(owned);
  return changed;
}

void StartNewSave(SaveState& state) {
  state.data = GameData{};
  if (XMLSerializer::Serialize(GameSave::SavePath, state.data)) state.stored = state.data;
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

  if (!XMLSerializer::Exists(SavePath)) {
    // What was just written is what is in memory: there is nothing to read back.
    StartNewSave(state);
    return;
  }
  platform::SaveRead<GameData> read = XMLSerializer::TryDeserialize<GameData>(SavePath);
  switch (read.status) {
    case platform::SaveStatus::Ok:
      state.data = std::move(read.value);
      state.stored = state.data;
      if (RepairBats(state.data)) {
        state.stored.reset();
        if (XMLSerializer::Serialize(SavePath, state.data)) state.stored = state.data;
      }
      return;
    case platform::SaveStatus::Missing:
      // The new save could not be written; the game goes on with it in memory.
      return;
    case platform::SaveStatus::Unreadable:
      if (state.entry.SetAsideOrPend(SavePath)) {
        StartNewSave(state);
      } else {
        state.data = GameData{};
        engine::Log::Error(
            "GD: playing on a new save in memory; it is not written while the unreadable one is in its place");
      }
      return;
    case platform::SaveStatus::Unavailable:
      state.data = GameData{};
      state.entry.HoldWrites();
      engine::Log::Error("GD: the save could not be loaded (" + read.reason +
                         "); playing on a new save in memory, and nothing is written this run");
      return;
  }
}

bool GameSave::SaveGameData() {
  GameData& data = CurrentGameData();
  SaveState& state = State();
  savesAsked++;
  if (changesOpen > 0) {
    saveAsked = true;
    return true;
  }
  // Several writers may save one change (a setter, then its caller): the store has it already.
  if (state.stored && *state.stored == data) return true;
  if (!state.entry.Save(SavePath, data)) return false;
  state.stored = data;
  return true;
}

void GameSave::SetDirty() {
  CurrentGameData().dirty = true;
  SaveGameData();
}

std::uint64_t GameSave::SavesAsked() { return savesAsked; }

GameSave::OneChange::OneChange() { changesOpen++; }

GameSave::OneChange::~OneChange() {
  if (--changesOpen > 0 || !saveAsked) return;
  saveAsked = false;
  savesAsked--;  // counted when asked for inside
  SaveGameData();
}
