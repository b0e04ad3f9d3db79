#pragma once

#include "progression/game_data.h"

#include <cstdint>
#include <string>

/// The player's progress record in memory, kept in the save store under "gameData.json" (XML,
/// despite the name) and rewritten whole after every change. An entry that cannot be read is
/// kept aside and a new save starts; a failed write keeps the record in memory and the next save
/// tries again. Main thread only.
class GameSave {
 public:
  /// The entry name.
  static inline const std::string SavePath = "gameData.json";

  /// The record in memory; the first use in a run loads it (LoadGameData).
  static GameData& CurrentGameData();
  /// Loads the stored record, or creates, saves and logs "GD: new save" when there is none (or
  /// only an unreadable one, which is kept as "gameData.json.corrupt-<UTC time>"). Stored bat
  /// ids that are no bat ("b0" to "b8") are dropped with a warning, a selection that is none
  /// becomes "b0", a selected bat is always owned; a repaired record is written back at once.
  static void LoadGameData();
  /// Writes CurrentGameData() whole; false (logged) when nothing was written.
  static bool SaveGameData();
  /// Sets `dirty` and saves.
  static void SetDirty();
  /// How many saves were asked for in this process (SaveGameData calls); platform::SaveStore::Writes
  /// tells how many entries were written.
  static std::uint64_t SavesAsked();

  /// One change that sets several saved fields (a hit sets the best score and the coins): the
  /// saves asked for while it lives are one write when it ends, in the same call, so nothing is
  /// left unwritten past it. SaveGameData answers true meanwhile. Nests; main thread only.
  class OneChange {
   public:
    OneChange();
    ~OneChange();
    OneChange(const OneChange&) = delete;
    OneChange& operator=(const OneChange&) = delete;
  };
};
