#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/component.h"
#include "game/game_enums.h"
#include "game/game_records.h"

/// The HUD and screens of the game scene, as far as the gameplay controller drives them. Each
/// operation keeps what it was last told, so the screens built on it (and tests) can read the
/// gameplay's requests.
class GameViewController : public engine::Component {
 public:
  // ---- Title, run and dialogs ----
  void enableTitleScreen(bool b) { titleScreen = b; }
  void startGame(bool b) { gameStarted = b; }
  void enableTutorial(bool b) { tutorial = b; }
  void enableFinishStage() { finishStageShown++; }
  void enableGameOverScreen(bool b) { gameOverScreen = b; }
  void enableAskForContinue(bool b) { askForContinue = b; }
  /// Whether the one free draw is open; set by the shop's rules.
  bool canFreeUnlock() const { return freeUnlock; }

  // ---- HUD ----
  void updateScore(int score, bool /*animate*/, bool skipUpdateGameoverScore) {
    l_score = score;
    if (!skipUpdateGameoverScore) l_score_gameover = score;
  }
  void updateCoins(int c) { l_coins = c; }
  void setStageName(const std::string& t) { l_stage = t; }
  void updateStageProgress(float value, bool /*immediate*/) { stageProgress = value; }
  void updateBossProgress(float value, bool /*immediate*/) { bossProgress = value; }
  void enableBoss(const std::string& name) {
    bossShown = true;
    l_boss = name;
    bossProgress = 1.0f;
  }
  void disableBoss(const std::string& toStageName) {
    bossShown = false;
    l_stage = toStageName;
    stageProgress = 0.0f;
  }
  void enableBossDMG(float dmg, int /*hitOrder*/) { lastBossDamage = dmg; }
  void enableFeverMode(bool b) { fever = b; }

  // ---- Hit feedback ----
  void playBatStatus(const BatHitArea& area, int count) {
    lastBatStatus = area.tag;
    lastBatStatusCount = count;
  }
  void startStrikeEffect(glm::vec3 /*position*/, StrikeEffectSize size) { lastStrikeSize = static_cast<int>(size); }
  void startCriticalStrikeEffect(glm::vec3 /*position*/) { criticalEffects++; }
  void startStrikeSparkleEffct(glm::vec3 /*position*/) { sparkleEffects++; }
  void startStrikeShake() { shakes++; }
  void startCoinGainEffect(int c, glm::vec3 /*position*/) {
    coinFountains++;
    lastCoinFountain = c;
  }

  // ---- Bat shop ----
  void enableBatRandomUnlockBtn(bool b, bool free) {
    randomUnlockEnabled = b;
    randomUnlockFree = free;
  }
  void setStrikeArea(const BatProfile& profile) { strikeArea = profile; }
  void setDMGLabels() { dmgLabelUpdates++; }

  // What the gameplay asked for last.
  bool titleScreen = false;
  bool gameStarted = false;
  bool tutorial = false;
  int finishStageShown = 0;
  bool gameOverScreen = false;
  bool askForContinue = false;
  bool freeUnlock = false;
  int l_score = 0;
  int l_score_gameover = 0;
  int l_coins = 0;
  std::string l_stage;
  float stageProgress = 0.0f;
  float bossProgress = 0.0f;
  bool bossShown = false;
  std::string l_boss;
  float lastBossDamage = 0.0f;
  bool fever = false;
  std::string lastBatStatus;
  int lastBatStatusCount = 0;
  int lastStrikeSize = 0;
  int criticalEffects = 0;
  int sparkleEffects = 0;
  int shakes = 0;
  int coinFountains = 0;
  int lastCoinFountain = 0;
  bool randomUnlockEnabled = false;
  bool randomUnlockFree = false;
  BatProfile strikeArea;
  int dmgLabelUpdates = 0;
};
