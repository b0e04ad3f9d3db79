// A save whose numbers lie outside what the game can hold: the player's record is kept, each such
// number is brought back within its range with a warning, and play goes on from there.

#include "game/game_controller.h"
#include "game/game_enums.h"
#include "game_scene_rig.h"
#include "saved_game.h"
#include "ui/label.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using gametest::GameScene;
using gametest::SavedGame;

constexpr int kIntMax = std::numeric_limits<int>::max();

std::string Label(GameScene& scene, std::string_view name) { return scene.Get<ui::Label>(name)->Text(); }

TEST(SavedNumbersTest, OutOfRangeNumbersFallBackAndTheRestOfTheSaveIsKept) {
  const struct {
    int coins, stage, lastStageLogged;
    int loadedCoins, loadedStage;
    std::vector<std::string> warnings;
  } cases[] = {
      // Coins near INT_MAX used to pass through a float and come back as garbage; a stage at
      // INT_MAX overflowed on its way to the label.
      {kIntMax,
       kIntMax,
       5,
       GameData::kMaxCoins,
       GameData::kMaxStage,
       {"Save: GameData.coins '2147483647' is outside 0 to 1000000000; using 1000000000 (the nearest bound)",
        "Save: GameData.stage '2147483647' is outside 0 to 9999; using 9999 (the nearest bound)"}},
      {-5,
       -3,
       kIntMax,
       0,
       0,
       {"Save: GameData.coins '-5' is outside 0 to 1000000000; using 0 (the nearest bound)",
        "Save: GameData.stage '-3' is outside 0 to 9999; using 0 (the nearest bound)",
        "Save: GameData.lastStageLogged '2147483647' is outside -1 to 9999; using -1 (the value of a new record)"}},
      {GameData::kMaxCoins, GameData::kMaxStage, -1, GameData::kMaxCoins, GameData::kMaxStage, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.coins) + " coins, stage " + std::to_string(c.stage));
    SavedGame save([&](GameData& data) {
      data.coins = c.coins;
      data.stage = c.stage;
      data.lastStageLogged = c.lastStageLogged;
      data.bestScore = 1234;
      data.bats = {"b0", "b3"};
      data.selectedBat = "b3";
      data.gotNewbiePrize = true;
    });
    GameScene scene(save.Options());
    scene.Play(1.0);
    for (const std::string& warning : c.warnings) EXPECT_TRUE(scene.World().Logged(warning)) << warning;
    if (c.warnings.empty()) {
      EXPECT_FALSE(scene.World().Logged("is outside")) << "the bounds themselves are kept";
    }
    EXPECT_EQ(GameScene::Game().coins, c.loadedCoins);
    EXPECT_EQ(Label(scene, "coins"), std::to_string(c.loadedCoins));
    EXPECT_EQ(Label(scene, "stage name"), "STAGE " + std::to_string(c.loadedStage + 1));
    const GameData& data = GameSave::CurrentGameData();
    EXPECT_EQ(data.stage, c.loadedStage);
    EXPECT_EQ(data.lastStageLogged, c.loadedStage) << "the stage is logged as reached, and noted";
    EXPECT_EQ(data.bestScore, 1234);
    EXPECT_EQ(data.bats, (std::vector<std::string>{"b0", "b3"}));
    EXPECT_EQ(data.selectedBat, "b3");
    EXPECT_TRUE(data.gotNewbiePrize);

    // A hit's coins stop at the cap instead of wrapping.
    scene.TapOn("tap area");
    ASSERT_TRUE(scene.SwingAtNextBall());
    scene.Play(1.0);
    EXPECT_GE(GameScene::Game().coins, c.loadedCoins);
    EXPECT_LE(GameScene::Game().coins, GameData::kMaxCoins);
    EXPECT_EQ(SavedGame::Stored()->coins, GameScene::Game().coins);
  }
}

}  // namespace
