#pragma once

#include "engine/component.h"
#include "game/game_enums.h"
#include "game/game_records.h"

#include <glm/vec3.hpp>

#include <string>

/// What the gameplay controller shows, declared where the rules live so that they never reach
/// up into the screens: the game's screens implement it. A component, so the controller holds it
/// by Ref like any other scene reference and sees it as none once it is destroyed.
class GameView : public engine::Component {
 public:
  // ---- Screens --------------------------------------------------------------------------------
  virtual void enableTitleScreen(bool b) = 0;
  /// Opens (true) or closes the run's HUD.
  virtual void startGame(bool b) = 0;
  virtual void enableTutorial(bool b) = 0;
  virtual void enableFinishStage() = 0;
  virtual void enableGameOverScreen(bool b) = 0;
  virtual void enableAskForContinue(bool b) = 0;
  /// Opens the invitation to the free bat draw.
  virtual void openFreeDrawInvitation() = 0;
  /// Shows coins just granted for a video, for `autoCloseAfter` seconds of game time.
  virtual void showVideoCoins(int coins, float autoCloseAfter) = 0;

  // ---- Bat shop -------------------------------------------------------------------------------
  /// The draw button as things stand.
  virtual void refreshBatRandomUnlockBtn() = 0;
  /// The selected bat's damage values.
  virtual void setDMGLabels() = 0;

  // ---- HUD and bars ---------------------------------------------------------------------------
  virtual void updateScore(int score, bool animate, bool skipUpdateGameoverScore) = 0;
  virtual void updateCoins(int coins) = 0;
  virtual void setStageName(const std::string& t) = 0;
  virtual void updateStageProgress(float value, bool immediate) = 0;
  virtual void updateBossProgress(float value, bool immediate) = 0;
  virtual void enableBoss(const std::string& name) = 0;
  virtual void disableBoss(const std::string& toStageName) = 0;
  virtual void enableBossDMG(float dmg, int hitOrder) = 0;
  virtual void enableFeverMode(bool b) = 0;

  // ---- Hit feedback ---------------------------------------------------------------------------
  virtual void startStrikeEffect(glm::vec3 position, StrikeEffectSize size) = 0;
  virtual void startCriticalStrikeEffect(glm::vec3 position) = 0;
  virtual void startStrikeSparkleEffct(glm::vec3 position) = 0;
  virtual void startStrikeShake() = 0;
  virtual void playBatStatus(const BatHitArea& hitArea, int times) = 0;
  /// A ball got past the bat.
  virtual void startMissEffect() = 0;
  virtual void setStrikeArea(const BatProfile& batProfile) = 0;
  /// Coins fly from `position`.
  virtual void startCoinGainEffect(int amount, glm::vec3 position) = 0;
};
