#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/subscriptions.h"
#include "engine/transform.h"
#include "game/game_enums.h"
#include "game/game_records.h"
#include "game/game_view.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

class BallController;
class BallFactory;
class BatController;
class RandomItem;
class ShopItem;
class StagesGenerator;

/// The gameplay controller: the game's state machine, the current stage and pitch, the run's
/// score and coins, the continue offer and the game over. Every frame it turns a tap into a
/// swing and notices a ball that got past the bat; a routine sequences the pitches. Progress is
/// saved at once after every change. Main thread only.
///
/// Index: settings; run state; requests; flow; hit evaluation and scoring; bats; ad handlers.
class GameController : public engine::Component {
 public:
  // ---- Settings (scene data) -----------------------------------------------------------------
  engine::Ref<StagesGenerator> stageGenerator;
  /// What the controller shows; the game's screens implement it.
  engine::Ref<GameView> gameViewController;
  Court court;
  engine::Ref<BallFactory> ballFactory;
  engine::Ref<BatController> batController;
  /// Not read by the controller.
  engine::Ref<engine::Transform> cameraT;
  /// The score of a hit before multipliers.
  int baseScore = 100;
  /// Continues offered per run.
  int numContinue = 2;
  /// Coins per bat draw (the scene sets the shipped price).
  int batPrice = 170;
  /// In dev mode, a stage to start at other than -1; stage changes are then not saved.
  int debug_stage = -1;
  /// In dev mode, the next pitch of a run jumps straight to the boss wave.
  bool debug_boss = false;

  // ---- Run state (read by other classes; written by the controller) ---------------------------
  GameState state = GameState::TitleScreen;
  /// The player's coins, mirroring the save.
  int coins = 0;
  /// The current streak of homerun-or-better hits.
  int homerunCounts = 0;
  /// The shop slot of the selected bat.
  engine::Ref<ShopItem> currentSelectedBatItem;

  /// The registered controller.
  static inline engine::Ref<GameController> Instance;
  /// The registered controller, or none.
  static GameController* GetInstance() { return Instance.Get(); }
  /// The current ball's transform, or none.
  engine::Transform* ball() const;
  BallController* currentBall() const { return _ball.Get(); }

  int stage() const { return _stage; }
  int wave() const { return _wave; }
  int startoverStage() const { return _startoverStage; }
  float bossPoints() const { return _bossPoints; }
  int continueLeft() const { return _continueLeft; }
  const std::vector<Stage>& stages() const { return _stages; }
  const Wave& currentWave() const { return _currentWave; }

  // ---- Requests from the screens: true when granted; a refusal changes nothing ----------------
  bool requestStartGame();
  bool requestTitleScreen();
  /// Gives up the run under way and goes back to the title: the ball, the waiting steps, the
  /// continue offer, fever and the boss bar go; the score starts over (the best is kept, and the
  /// coins were saved as they came). From the game over, as requestTitleScreen. Refused on the
  /// title and in the shop.
  bool requestQuitToTitle();
  bool requestBatShop();
  /// True only when the continue is immediate (dev mode); otherwise a video is shown.
  bool requestContinue();
  bool enterGameOver();
  /// True only when the reward is immediate (dev mode); otherwise a video is shown.
  bool requestWatchVideoForCoins();
  /// A bat draw among the bats of `slots` not owned yet: the free one, else batPrice coins,
  /// paid in one save with the bat; a free draw also cancels the reminders of it. Refused when
  /// it is neither free nor affordable, no bat is left to win, or no draw runs.
  bool requestBatDraw(const std::vector<engine::Ref<ShopItem>>& slots);

  // ---- Flow -----------------------------------------------------------------------------------
  /// Logs "Change State To: <name>", sets the state and runs its entry action.
  void changeState(GameState to);
  void startGame();
  /// The pitch-sequencing routine; started, never awaited.
  engine::Routine nextWave(float delay, bool fromContinue);
  void readyLaunchBall();
  void launchBall();
  /// A random template of the current wave set (the boss's in the boss wave).
  Wave genCurrentWave();
  /// The generated stage `stage` (clamped to the generated ones) with the boss of the real
  /// stage number; none without stages.
  Stage* getStage(int stage);
  bool isBossWave() const;
  void setStage(int to, bool updateUI);
  bool isDebuggingStage() const;
  void continueGame();
  void debug_resetStage();
  /// Between runs (title or shop), makes `stage` the one the next run starts at, saved as a
  /// beaten boss saves it; refused (false) during a run.
  bool debug_jumpToStage(int stage);
  void debug_unownBats();
  void setInitialNotifications();

  // ---- Swing, scoring, coins, streak, boss ----------------------------------------------------
  /// The tap as an operation: a swing while the ball is in flight.
  void bat();
  void evaluateBat();
  void setHomerunCount(int to);
  void enableFeverMode(bool b);
  void setScore(int score, bool animate, bool skipUpdateGameoverScore);
  void addScore(int score);
  int getScore() const { return _score; }
  void setCoins(int c);
  void addCoins(int c);
  void reduceBossPoint(float pt, int hitOrder);

  // ---- Bats -----------------------------------------------------------------------------------
  /// Selects, saves and shows the bat; refused (false, logged, nothing changed) when its
  /// profile does not load.
  bool setBat(const std::string& ID);
  bool setBat(ShopItem& item);
  /// Adds `ID` to the owned bats and saves; an owned bat is left as it is.
  void setBatOwned(const std::string& ID);
  /// Pays for a draw that wins `ID` (the free draw, or batPrice coins) and owns the bat, in one
  /// save: no stored record holds the payment without the bat. Answers whether it was written.
  bool buyDrawnBat(const std::string& ID, bool free);
  bool isEnoughCoinsToUnlockItem() const;
  /// The one free draw: never taken, and more than a day since the first login (device clock).
  static bool canFreeUnlock();
  // Shop queries (bat shop section of game_controller.cpp).
  bool isBatOwned(const std::string& ID) const;
  /// Each of "b0" ... "b8" is owned.
  bool ownAllBats() const;
  /// The selected bat is `ID`.
  bool isUsingBat(const std::string& ID) const;
  /// Answers true; kept for scene bindings.
  bool buyBatRandom();
  void onFinishedRandomItem(RandomItem* item);
  void onFinishedGetNewItem(RandomItem* item);

  // ---- Ad outcomes ----------------------------------------------------------------------------
  /// Grants the continue or the coins, by state, for a video reported complete before it
  /// closed; one left early grants nothing and leaves a continue offer open.
  void onIncentivizedAdClosed();
  void onIncentivizedAdShowed();
  void onIncentivizedAdCompleted();
  void onIncentivizedAdLoaded();
  void onIncentivizedAdFailed();
  void onInterstitialOutcome();
  void onWatchVideoForCoins();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void init();
  engine::Routine askForContinueRoutine();
  engine::Routine gameOverRoutine();
  /// Leaving Gameover or AskForContinue before its routine has shown its screen stops the
  /// routine, so its screen never opens over the next state; the game over still resets the score.
  void settlePendingScreens(GameState leaving);
  /// A continue's video closed early: the continue is not used, and the offer comes back.
  void reofferContinue();
  const Stage* currentStage() const;
  // Where `stage` is among the generated stages (some exist): past the last one, the last.
  std::size_t stageIndex(int stage) const;
  std::string stageName() const;
  glm::vec3 ballPosition() const;

  std::vector<Stage> _stages;
  int _score = 0;
  int _stage = 0;
  int _startoverStage = 0;
  int _wave = -1;
  float _bossPoints = 0.0f;
  Wave _currentWave;
  bool _bossFirstTrial = false;
  int _continueLeft = 0;
  // The rewarded video on screen was reported watched to its end.
  bool _videoCompleted = false;
  // The continue offer came back while no video was ready: bring its button once one is.
  bool _reofferWhenVideoLoaded = false;
  engine::Ref<BallController> _ball;
  bool registered_ = false;
  engine::RoutineHandle askForContinueRoutine_;
  engine::RoutineHandle gameOverRoutine_;
  engine::Subscriptions subscriptions_;
};
