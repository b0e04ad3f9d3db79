#include "engine/gui.h"
#include "game/game_controller.h"
#include "game_scene_rig.h"
#include "progression/currency_system.h"
#include "ui/label.h"

#include <gtest/gtest.h>

namespace {

using gametest::GameScene;

// The scene carries the currency store; the coins a player earns and spends are the game's own,
// kept in the save record, and the two never mix.
TEST(CurrencyInScene, TheStoreIsSeededAndSavedBesideTheGamesCoins) {
  for (const bool dev : {false, true}) {
    GameScene::Options options;
    options.devMode = dev;
    GameScene scene(options);
    ASSERT_TRUE(scene.Loaded());
    CurrencySystem* store = CurrencySystem::Instance();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->useDebugMode, dev);                                   // the debug panel only in dev mode
    EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Coin), 100.0f);  // the shipped default
    EXPECT_EQ(GameScene::Game().coins, 0);
    if (!dev) continue;
    engine::Gui::PressNextFrame("+B.Coin");
    scene.Play(0.2);
    EXPECT_EQ(CurrencySystem::CurrencyOwned(CurrencyType::Coin), 600.0f);
    EXPECT_EQ(GameScene::Game().coins, 0);
    EXPECT_EQ(scene.World().Find("coins")->GetComponent<ui::Label>()->Text(), "0");
  }
}

}  // namespace
