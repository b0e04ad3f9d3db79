#pragma once

#include "engine/scene_object.h"
#include "ui/atlas.h"

#include <memory>

class BannerViewController;
class DayTwoViewController;
class GameViewController;
class PauseController;
class QuitDialogController;

namespace scenes {

/// Coins for one bat draw: balance data, tuned with the balance bench.
inline constexpr int kBatPrice = 750;

/// The game's screens under `root`, wired into `view`: the HUD (stage name, score, coins, the
/// stage and boss bars), the hit feedback (strike flash, full-screen flash, rating banners, coin
/// fountain, fever tint, the shake of `stage`, the hit-area rings, bursts and boss damage
/// labels), the title with its shop button, the tutorial hint, the stage-cleared banner, the
/// game-over and continue dialogs, the shop with its nine slots and draw, the coin pop-up, the
/// free-draw invitation (answered) and the draw's system.
DayTwoViewController* BuildGameScreens(engine::SceneObject* root, engine::SceneObject* stage,
                                       const std::shared_ptr<ui::Atlas>& atlas, GameViewController& view);

/// The banner view of a bottom banner, kept across scenes, with a show and a hide place for each
/// element near the bottom edge that BuildGameScreens made (the title's shop and "more games"
/// buttons, the tutorial hint, the free-draw invitation); those elements follow it.
BannerViewController* BuildBannerView();

/// The "QUIT?" dialog that Escape opens on the title and in the shop, under `root`, wired into `quit`.
void BuildQuitDialog(engine::SceneObject* root, const std::shared_ptr<ui::Atlas>& atlas, QuitDialogController& quit);

/// The pause panel under `root` (its music and sound toggles, "RESUME", "QUIT TO TITLE") and the
/// HUD's pause button (the HUD of BuildGameScreens), wired into `pause`.
void BuildPausePanel(engine::SceneObject* root, const std::shared_ptr<ui::Atlas>& atlas, PauseController& pause);

}  // namespace scenes
