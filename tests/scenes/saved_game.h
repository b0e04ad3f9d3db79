#pragma once

#include "engine/testing/temp_folder.h"
#include "engine/testing/world.h"
#include "foundation/xml_serializer.h"
#include "game_scene_rig.h"
#include "progression/game_data.h"
#include "progression/game_save.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>

namespace gametest {

/// A data folder holding a save from earlier sessions, written by the game's own save classes
/// (GameSave) before any scene loads; a GameScene on Options() starts from it.
class SavedGame {
 public:
  /// The new save of a first start, changed by `edit`, then stored.
  explicit SavedGame(const std::function<void(GameData&)>& edit, bool devMode = false) : devMode_(devMode) {
    engine::testing::World world(WorldOptions());
    edit(GameSave::CurrentGameData());
    EXPECT_TRUE(GameSave::SaveGameData());
  }

  /// A GameScene on this folder, `later` after the save's first start.
  GameScene::Options Options(std::chrono::hours later = std::chrono::hours(0), std::uint64_t seed = 1) const {
    GameScene::Options options;
    options.dataPath = folder_.Path();
    options.devMode = devMode_;
    options.later = later;
    options.seed = seed;
    return options;
  }
  engine::testing::World::Options WorldOptions() const {
    engine::testing::World::Options options;
    options.dataPath = folder_.Path();
    options.devMode = devMode_;
    return options;
  }

  /// What a restart reads now; call it while an engine on this folder runs (a scene or a World).
  static std::optional<GameData> Stored() {
    platform::SaveRead<GameData> read = XMLSerializer::TryDeserialize<GameData>(GameSave::SavePath);
    if (!read.Ok()) return std::nullopt;
    return read.value;
  }

 private:
  engine::testing::TempFolder folder_;
  bool devMode_ = false;
};

}  // namespace gametest
