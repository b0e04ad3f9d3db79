/*
 * Runs the game as a state machine, from the title screen through the pitches to a finished stage
 * or game over, with shop, coins and ads around it. changeState performs a state's entry actions,
 * and the nextWave routine links one pitch to the next: it readies a ball, waits, and launches it.
 * Update turns a tap into a swing and notices a ball that got past, which leads to the continue
 * offer or game over. Progress is written to GameSave as it happens, and ad results come back
 * through events.
 */
#include "game/game_controller.h"

#include "ads/ad_mediation_controller.h"
#include "audio/app_audio_controller.h"
#include "engine/application.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "foundation/date_time.h"
#include "foundation/xml_io.h"
#include "game/ball_controller.h"
#include "game/ball_factory.h"
#include "game/bat_controller.h"
#include "game/game_data_loader.h"
#include "game/hit_evaluation.h"
#include "game/stages_generator.h"
#include "progression/game_save.h"
#include "progression/random_item.h"
#include "progression/random_item_system.h"
#include "progression/shop_item.h"
#include "services/notification_controller.h"
#include "ui/localization.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr float kTutorialHoldY = 0.99f;
constexpr float kPastBatY = 1.2f;
constexpr int kVideoCoins = 35;
constexpr int kBossKillCoins = 5;
// One day in ticks, counted from the first login; canFreeUnlock needs strictly more than this.
constexpr std::int64_t kFreeDrawAfterTicks = 86'400 * DateTime::kTicksPerSecond;

struct Reminder {
  int second;
  const char* text;  // in English, when the table lacks its key
  const char* key;
};
// In hours these are 24, 30, 36 and 42.
constexpr Reminder kReminders[] = {
    {86400, "FREE powerful bat! Limited time only!", "reminder/1"},
    {108000, "Free weapon drawing, try your luck!", "reminder/2"},
    {129600, "One-time FREE bat, grab it now!", "reminder/3"},
    {151200, "Draw a free weapon now before it is gone!", "reminder/4"},
};

AdMediationController* mediation() { return AdMediationController::GetInstance(); }

}  // namespace

// ---- Start-up --------------------------------------------------------------------------------

void GameController::OnCreate() {
  // A second controller returns with registered_ still false, which makes OnStart, OnEnable and
  // Update do nothing for it.
  if (Instance) {
    engine::Log::Error("Should only have 1 GameController.");
    return;
  }
  Instance = this;
  registered_ = true;
  engine::Application::RequestFullScreen(true);
  engine::Application::SetTargetFrameRate(60);
  // The title screen's entry actions use the bat and the save, so stage, coins and bat are set up
  // first.
  init();
  changeState(GameState::TitleScreen);
  AppAudioController::playBGM("bgm");
}

// Loads the generated stages and then the saved stage, coins and bat, falling back to b0 when the
// saved bat has no usable profile. The startover stage is taken last, from the clamped _stage.
void GameController::init() {
  if (StagesGenerator* generator = stageGenerator.Get()) {
    _stages = generator->generateStages();
  } else {
    engine::Log::Error("GameController: no stage generator");
  }
  GameData& data = GameSave::CurrentGameData();
  setStage(isDebuggingStage() ? debug_stage : data.stage, true);
  setCoins(data.coins);
  if (!setBat(data.selectedBat)) {
    engine::Log::Warning("GameController: the saved bat " + data.selectedBat + " cannot be used; b0 instead");
    setBat("b0");
  }
  _startoverStage = _stage;
  _continueLeft = numContinue;
}

void GameController::OnStart() {
  if (!registered_) return;
  setInitialNotifications();
  if (AdMediationController* amc = mediation()) {
    amc->loadIncentivizedAd(0.0f, true);
    amc->loadInterstitial(0.0f, true);
  }
}

void GameController::OnEnable() {
  if (!registered_) return;
  subscriptions_.Add(RandomItemSystem::OnFinishedRandomItem, [this](RandomItem* item) { onFinishedRandomItem(item); });
  subscriptions_.Add(RandomItemSystem::OnFinishedGetNewItem, [this](RandomItem* item) { onFinishedGetNewItem(item); });
  // The handlers capture this, so OnDisable has to drop the subscriptions before the controller
  // goes away. Adding them to subscriptions_ is what makes that possible.
  auto listen = [this](engine::Event<>& event, void (GameController::*handler)()) {
    subscriptions_.Add(event, [this, handler] { (this->*handler)(); });
  };
  listen(AdMediationController::OnIncentivizedAdShowed, &GameController::onIncentivizedAdShowed);
  listen(AdMediationController::OnIncentivizedAdCompleted, &GameController::onIncentivizedAdCompleted);
  listen(AdMediationController::OnIncentivizedAdLoaded, &GameController::onIncentivizedAdLoaded);
  listen(AdMediationController::OnIncentivizedAdClosed, &GameController::onIncentivizedAdClosed);
  listen(AdMediationController::OnIncentivizedAdFailedLoading, &GameController::onIncentivizedAdFailed);
  listen(AdMediationController::OnIncentivizedAdFailedShowing, &GameController::onIncentivizedAdFailed);
  listen(AdMediationController::OnInterstitialShowed, &GameController::onInterstitialOutcome);
  listen(AdMediationController::OnInterstitialFailedLoading, &GameController::onInterstitialOutcome);
  listen(AdMediationController::OnInterstitialFailedShowing, &GameController::onInterstitialOutcome);
}

void GameController::OnDisable() { subscriptions_.RemoveAll(); }

// ---- Accessors -------------------------------------------------------------------------------

engine::Transform* GameController::ball() const {
  BallController* b = _ball.Get();
  return b ? &b->GetTransform() : nullptr;
}

// Stages past the end of the list use the last entry: with 30 stages, stage 45 gives index 29. The
// list must not be empty, which the callers check first.
std::size_t GameController::stageIndex(int stage) const {
  return static_cast<std::size_t>(std::clamp(stage, 0, static_cast<int>(_stages.size()) - 1));
}

const Stage* GameController::currentStage() const { return _stages.empty() ? nullptr : &_stages[stageIndex(_stage)]; }

std::string GameController::stageName() const {
  return ui::FormatText(ui::Localization::GetOr("hud/stage", "STAGE {0}"), {std::to_string(_stage + 1)});
}

glm::vec3 GameController::ballPosition() const {
  BallController* b = _ball.Get();
  return b ? b->GetTransform().Position() : glm::vec3(0.0f);
}

// ---- Requests --------------------------------------------------------------------------------

bool GameController::requestStartGame() {
  if (state != GameState::TitleScreen && state != GameState::Gameover) return false;
  if (_stages.empty()) {
    // Authored data that generated nothing was reported at start-up; a run could not pitch.
    engine::Log::Error("GameController: no stages to play");
    return false;
  }
  startGame();
  return true;
}

bool GameController::requestTitleScreen() {
  if (state != GameState::ShopBat && state != GameState::Gameover) return false;
  changeState(GameState::TitleScreen);
  return true;
}

bool GameController::requestQuitToTitle() {
  if (state == GameState::TitleScreen || state == GameState::ShopBat) return false;
  if (state == GameState::Gameover) return requestTitleScreen();
  // From here a run is cut short at an arbitrary moment. The title screen's entry actions tidy up
  // only after a game over, so the ball, score, boss panel and fever mode are cleared here.
  engine::Log::Info("GameController: the run is given up");
  const bool offeringContinue = state == GameState::AskForContinue;
  settlePendingScreens(state);
  // Stops a waiting nextWave, which would otherwise wake up later and launch a ball over the title
  // screen.
  StopAllRoutines();
  if (BallController* b = _ball.Get()) engine::Destroy(&b->Object());
  _ball = nullptr;
  setHomerunCount(0);
  GameView* view = gameViewController.Get();
  if (view) {
    view->enableFeverMode(false);
    view->enableTutorial(false);
    if (offeringContinue) view->enableAskForContinue(false);
    // Asked before _wave is reset below, because isBossWave reads _wave.
    if (isBossWave()) view->disableBoss(stageName());
    view->startGame(false);
  }
  _wave = -1;
  _startoverStage = _stage;
  _continueLeft = numContinue;
  setScore(0, false, true);
  changeState(GameState::TitleScreen);
  return true;
}

bool GameController::requestBatShop() {
  if (state != GameState::TitleScreen) return false;
  changeState(GameState::ShopBat);
  return true;
}

bool GameController::requestContinue() {
  if (state != GameState::AskForContinue) return false;
  // The continue is counted when it is requested; reofferContinue gives it back if the video is
  // closed before its end. A true result means that the run goes on at once, while after a video
  // onIncentivizedAdClosed resumes it.
  _continueLeft--;
  if (engine::Application::IsDevMode()) {
    engine::Log::Info("Editor mode. Continue directly");
    continueGame();
    return true;
  }
  if (AdMediationController::RewardedVideoReady()) {
    mediation()->showIncentivizedAd("");
  } else {
    engine::Log::Error("Should not show continue btn if no ad is ready");
  }
  return false;
}

bool GameController::enterGameOver() {
  if (state != GameState::AskForContinue) return false;
  changeState(GameState::Gameover);
  return true;
}

bool GameController::requestWatchVideoForCoins() {
  if (engine::Application::IsDevMode()) {
    engine::Log::Info("Editor mode, earn coins directly");
    onWatchVideoForCoins();
    return true;
  }
  // The coins follow in onIncentivizedAdClosed if the video was watched to its end, hence the
  // false result here.
  if (AdMediationController* amc = mediation()) amc->showIncentivizedAd("");
  return false;
}

// ---- Flow ------------------------------------------------------------------------------------

void GameController::changeState(GameState to) {
  engine::Log::Info("Change State To: " + enumName(to));
  const GameState prev = state;
  // A panel still waiting to open belongs to the state being left, so it is cancelled before the
  // new state is entered.
  if (prev != to) settlePendingScreens(prev);
  // Set before the entry actions because these can change the state again: evaluateBat puts a
  // whiff back to BallInFlight, which a later assignment would undo.
  state = to;
  GameView* view = gameViewController.Get();
  switch (to) {
    case GameState::TitleScreen:
      // After a game over the board still shows the last score, and a boss panel may still be
      // open. Coming from a finished stage the score is left alone, so the next start carries on
      // with it.
      if (prev == GameState::Gameover) {
        setScore(0, true, true);
        if (isBossWave() && view) view->disableBoss(stageName());
        if (view) view->startGame(false);
      } else if (BatController* b = batController.Get()) {
        b->demo();
      }
      if (view) {
        view->enableTitleScreen(true);
        view->updateStageProgress(0.0f, false);
        if (canFreeUnlock()) view->openFreeDrawInvitation();
      }
      break;
    case GameState::ThrowPhase:
      readyLaunchBall();
      break;
    case GameState::BallInFlight:
      launchBall();
      break;
    case GameState::EvaluationPhase:
      // Releases the tutorial hold before the swing is judged. Should the swing miss, the ball
      // runs past 1 again and Update holds it once more.
      if (_stage == 0 && _wave == 0) {
        if (BallController* b = _ball.Get()) b->pause = false;
        if (view) view->enableTutorial(false);
      }
      if (BatController* b = batController.Get()) b->strike();
      evaluateBat();
      break;
    case GameState::AskForContinue:
      askForContinueRoutine_ = StartRoutine(askForContinueRoutine());
      break;
    case GameState::Gameover:
      gameOverRoutine_ = StartRoutine(gameOverRoutine());
      break;
    case GameState::FinishStage:
      if (view) view->enableFinishStage();
      break;
    case GameState::Transition:
    case GameState::ShopBat:
      break;
  }
}

void GameController::Update() {
  if (!registered_) return;
  // A frozen game (a dialog over a run) takes no swing and lets no ball past.
  if (engine::Time::TimeScale() == 0.0f) return;
  // The window turns the space bar into a press of the primary pointer.
  if (engine::Input::PrimaryPressedThisFrame() && state == GameState::BallInFlight) {
    changeState(GameState::EvaluationPhase);
  }
  // A hit has left BallInFlight by now. A whiff has returned to it, so the same frame still checks
  // whether the ball is past the bat.
  if (state != GameState::BallInFlight) return;
  BallController* b = _ball.Get();
  if (b == nullptr) return;

  if (_stage == 0 && _wave == 0 && b->y > 1.0f) {
    // The first pitch waits just before the sweet spot until the player taps.
    b->y = kTutorialHoldY;
    b->x = 0.0f;
    // Placed by hand because a paused incoming ball does not place itself. With y back at 0.99 the
    // condition above no longer holds, so this block does not repeat while the ball waits.
    b->updateTransform(engine::Time::DeltaTime());
    b->pause = true;
    if (GameView* view = gameViewController.Get()) view->enableTutorial(true);
  }
  // Uses y without the sway offset. Between 1 and 1.2 the ball has passed the sweet spot but a
  // late tap still counts as a swing.
  if (!(b->y > kPastBatY)) return;

  if (GameView* view = gameViewController.Get()) {
    view->enableFeverMode(false);
    view->startMissEffect();
  }
  // Waves count from 0, so missing the first or second pitch on the stage where the run started
  // means game over, while a miss from the third pitch on can offer a continue. On a later stage
  // the wave does not matter.
  const bool reachedContinue = _stage > _startoverStage || _wave >= 2;
  if (reachedContinue && _continueLeft >= 1 && AdMediationController::RewardedVideoReady()) {
    changeState(GameState::AskForContinue);
  } else {
    changeState(GameState::Gameover);
  }
}

void GameController::readyLaunchBall() {
  // Chosen before the ball is built, as the blueprint comes from this wave. Ordinary pitches use
  // the sprite c0, and boss pitches use the boss's ID.
  _currentWave = genCurrentWave();
  const bool boss = isBossWave();
  std::string sprite = "c0";
  if (boss) {
    if (Stage* s = getStage(_stage)) sprite = s->boss.ID;
  }
  BallFactory* factory = ballFactory.Get();
  _ball = factory ? factory->getBall(_currentWave.ballBlueprint, sprite, court) : nullptr;
  BallController* b = _ball.Get();
  if (b == nullptr) {
    engine::Log::Error("GameController: no ball for the pitch");
    return;
  }
  engine::Transform& t = b->GetTransform();
  // Local position 0 and scale 1 under pt_ball put the ball exactly at the release point, whatever
  // transform the template had.
  t.SetParent(court.pt_ball.Get(), false);
  t.SetLocalPosition(glm::vec3(0.0f));
  t.SetLocalScale(glm::vec3(1.0f));
  b->readyLaunch(boss && _bossFirstTrial);
}

void GameController::launchBall() {
  if (BallController* b = _ball.Get()) b->launch();
}

// Draws a random template from the set, so the wave number decides between the normal and the boss
// set but not which pitch comes. Without stages or templates a default Wave is returned.
Wave GameController::genCurrentWave() {
  const Stage* s = currentStage();
  if (s == nullptr) return {};
  const WaveSet& set = isBossWave() ? s->bossWaveSet : s->waveSet;
  if (set.waves.empty()) {
    engine::Log::Error("GameController: the wave set \"" + set.tag + "\" has no pitch templates");
    return {};
  }
  const int index = engine::Random::Range(0, static_cast<int>(set.waves.size()));
  return set.waves[static_cast<std::size_t>(index)];
}

Stage* GameController::getStage(int stage) {
  if (_stages.empty()) return nullptr;
  Stage& s = _stages[stageIndex(stage)];
  // The boss is asked for with the unclamped stage number. Past the end of the list the wave sets
  // repeat the last entry, but the generator still learns the real stage.
  if (StagesGenerator* generator = stageGenerator.Get()) s.boss = generator->getBossCharacter(stage);
  return &s;
}

// Both ends of the range count. nextWave leaves _wave unchanged while a boss has points left, so
// this stays true for the whole fight.
bool GameController::isBossWave() const {
  const Stage* s = currentStage();
  return s != nullptr && s->bossWaveSet.startWave <= _wave && _wave <= s->bossWaveSet.endWave;
}

bool GameController::isDebuggingStage() const { return engine::Application::IsDevMode() && debug_stage != -1; }

void GameController::setStage(int to, bool updateUI) {
  // The save holds no stage past kMaxStage; nor does the run, so the two agree.
  _stage = std::clamp(to, 0, GameData::kMaxStage);
  // A stage forced for debugging is not saved, so it cannot replace the player's progress.
  if (!isDebuggingStage()) {
    GameData& data = GameSave::CurrentGameData();
    data.stage = to;
    // Both fields of one change go out in one write.
    if (_stage != data.lastStageLogged) data.lastStageLogged = _stage;
    GameSave::SaveGameData();
  }
  if (updateUI) {
    if (GameView* view = gameViewController.Get()) view->setStageName(stageName());
  }
}

void GameController::startGame() {
  settlePendingScreens(state);
  GameView* view = gameViewController.Get();
  // Must come before _wave is reset, since isBossWave depends on it. The reset to -1 lets nextWave
  // arrive at wave 0.
  if (isBossWave() && view) view->disableBoss(stageName());
  _wave = -1;
  if (view) {
    view->setStageName(stageName());
    view->updateScore(_score, false, false);
    if (state != GameState::Gameover) view->startGame(true);
  }
  StartRoutine(nextWave(0.7f, false));
}

// Decides what follows a pitch. In normal play the wave advances, or stays the same after a
// continue so that the missed wave is pitched again. Against a boss the wave stays until
// _bossPoints is used up, which finishes the stage. It then readies the ball or shows the finish,
// waits, and launches or returns to the title screen.
engine::Routine GameController::nextWave(float delay, bool fromContinue) {
  changeState(GameState::Transition);
  if (delay > 0.0f) co_await engine::Wait{delay};
  _bossFirstTrial = false;
  bool finishStage = false;
  // Fetched after the wait above and fetched again near the end, so that no raw pointer is kept
  // across a wait.
  GameView* view = gameViewController.Get();
  if (!isBossWave()) {
    if (!fromContinue) {
      const Stage* s = currentStage();
      _wave = engine::Application::IsDevMode() && debug_boss && s ? s->bossWaveSet.startWave : _wave + 1;
    }
    if (Stage* s = getStage(_stage)) {
      const int normalPitches = s->waveSet.endWave - s->waveSet.startWave + 1;
      if (view && normalPitches > 0) {
        // With normal waves 0 to 9 there are 10 pitches: wave 3 shows 0.3, and wave 10, where a
        // boss could start, shows 1.
        view->updateStageProgress(static_cast<float>(_wave) / static_cast<float>(normalPitches), false);
      }
      if (!fromContinue && isBossWave()) {
        // The points are filled once, on arrival. Later pitches of the fight take the other branch
        // and keep what is left.
        _bossPoints = s->bossWaveSet.pointsToComplete;
        _bossFirstTrial = true;
        engine::Log::Info("Boss arrives: " + s->boss.name);
        if (view) view->enableBoss(s->boss.name);
      }
    }
  } else if (_bossPoints <= 0.0f) {
    _wave = 0;
    // The stage advances before disableBoss is called, so the name passed to the view is the new
    // stage's.
    setStage(_stage + 1, false);
    if (view) view->disableBoss(stageName());
    finishStage = true;
  }

  // Kept because ThrowPhase replaces _ball. The struck ball goes on flying while the new one
  // waits, and is ended after the pause below.
  engine::Ref<BallController> previous = _ball;
  changeState(finishStage ? GameState::FinishStage : GameState::ThrowPhase);

  // A boss's entrance takes 3.5 seconds in all, with the bat's demo after 2. A finished stage
  // pauses 1.5 seconds, and an ordinary pitch waits for the end of the frame before it is
  // launched.
  if (isBossWave() && _bossFirstTrial) {
    co_await engine::Wait{2.0};
    if (BatController* b = batController.Get()) b->demo();
    co_await engine::Wait{1.5};
  } else if (state == GameState::FinishStage) {
    co_await engine::Wait{1.5};
  } else {
    co_await engine::FrameEnd{};
  }

  if (BallController* p = previous.Get()) p->end();
  if (finishStage) {
    if (GameView* v = gameViewController.Get()) v->startGame(false);
    changeState(GameState::TitleScreen);
  } else {
    changeState(GameState::BallInFlight);
  }
}

engine::Routine GameController::askForContinueRoutine() {
  if (BallController* b = _ball.Get()) b->end();
  setHomerunCount(0);
  co_await engine::Wait{0.5};
  if (GameView* view = gameViewController.Get()) view->enableAskForContinue(true);
  // An empty handle tells settlePendingScreens that the panel is already open and there is nothing
  // to stop.
  askForContinueRoutine_ = {};
}

engine::Routine GameController::gameOverRoutine() {
  // The next run starts here with a full set of continues, and reachedContinue in Update measures
  // progress from this stage.
  _startoverStage = _stage;
  _continueLeft = numContinue;
  if (BallController* b = _ball.Get()) b->end();
  setHomerunCount(0);
  co_await engine::Wait{0.5};
  if (GameView* view = gameViewController.Get()) view->enableGameOverScreen(true);
  // Assigned directly rather than through setScore, so the view is not told and can go on showing
  // the final score.
  _score = 0;
  gameOverRoutine_ = {};
}

// Stops a panel that would open up to half a second later over the next state. For game over it
// also clears the score, because the stopped routine does not get that far.
void GameController::settlePendingScreens(GameState leaving) {
  if (leaving == GameState::AskForContinue && askForContinueRoutine_) {
    StopRoutine(askForContinueRoutine_);
    askForContinueRoutine_ = {};
  }
  if (leaving == GameState::Gameover && gameOverRoutine_) {
    StopRoutine(gameOverRoutine_);
    gameOverRoutine_ = {};
    _score = 0;
  }
}

// The flag keeps _wave as it was, and a boss keeps the points it had left.
void GameController::continueGame() { StartRoutine(nextWave(1.0f, true)); }

void GameController::debug_resetStage() { setStage(0, false); }

bool GameController::debug_jumpToStage(int stage) {
  // Refused during a run, because _wave and _bossPoints belong to the stage being played.
  if (state != GameState::TitleScreen && state != GameState::ShopBat) return false;
  setStage(stage, true);
  _startoverStage = _stage;
  return true;
}

void GameController::debug_unownBats() {
  GameData& data = GameSave::CurrentGameData();
  data.bats = {"b0"};
  data.selectedBat = "b0";
  GameSave::SaveGameData();
}

void GameController::setInitialNotifications() {
  engine::Log::Info("setInitialNotifications");
  // Once this flag is set in the save, later starts return here and the reminders are not
  // scheduled again. It is set below, after scheduling.
  if (GameSave::CurrentGameData().dirty) return;
  NotificationController* notifications = NotificationController::Instance();
  if (notifications == nullptr) {
    // Without the service the reminders cannot be scheduled; the next start tries again.
    engine::Log::Error("GameController: no NotificationController, the return reminders are not scheduled");
    return;
  }
  notifications->cancelAllNotifications();
  for (const Reminder& r : kReminders)
    notifications->setNotification(r.second, "", ui::Localization::GetOr(r.key, r.text), std::nullopt, 0);
  GameSave::SetDirty();
  GameSave::SaveGameData();
}

// ---- Swing and hit evaluation ----------------------------------------------------------------

void GameController::bat() {
  if (state == GameState::BallInFlight) {
    changeState(GameState::EvaluationPhase);
  } else {
    engine::Log::Error("Ball is not in flight");
  }
}

void GameController::evaluateBat() {
  BallController* b = _ball.Get();
  BatController* batC = batController.Get();
  const std::vector<BatHitArea>* areas = batC ? &batC->batProfile.batHitAreas : nullptr;
  // The sum y + y_offset is also what updateTransform draws, so the swing is judged where the
  // player sees the ball. Without a ball, a bat or hit areas a default result is used.
  const HitResult hit = b != nullptr && areas != nullptr && !areas->empty()
                            ? evaluateHit(*areas, b->y + b->y_offset, homerunCounts, isBossWave(), baseScore)
                            : HitResult{};
  engine::Log::Info("!!! Hit Area: " + (hit.area ? hit.area->tag : std::string("null")) + " (" +
                    xml::FloatText(hit.position, true) + ")");
  // The state is assigned directly, since changeState(BallInFlight) would launch the ball again.
  if (!hit.area) {
    // A whiff: the ball keeps flying and the player may swing again.
    state = GameState::BallInFlight;
    return;
  }
  if (hit.homerunCount) setHomerunCount(*hit.homerunCount);
  if (GameView* view = gameViewController.Get()) {
    // Read before the ball is struck below, so that the effects appear at the point of contact.
    const glm::vec3 position = ballPosition();
    if (hit.ratingTimes) view->playBatStatus(*hit.area, *hit.ratingTimes);
    if (hit.flash) view->startStrikeEffect(position, *hit.flash);
    if (hit.criticalFlash) view->startCriticalStrikeEffect(position);
    if (hit.sparkle) view->startStrikeSparkleEffct(position);
    if (hit.shake) view->startStrikeShake();
  }
  // The hit's best score, coins and a beaten boss's reward are one change: one write.
  const GameSave::OneChange change;
  setScore(_score + hit.points, true, false);
  // The state is still EvaluationPhase here, which addCoins requires for its coin effect.
  addCoins(hit.coins);
  if (hit.bossDamage) reduceBossPoint(*hit.bossDamage, hit.area->order);
  if (BallController* struck = _ball.Get(); struck && batC) struck->hit(*batC, hit.accuracy, hit.critical);
  // Comes last because nextWave reads the _bossPoints just reduced and takes the struck ball from
  // _ball.
  StartRoutine(nextWave(0.0f, false));
}

// Fever starts on reaching exactly 3, so a fourth home run does not start it again. It ends here
// on a reset to 0; going from 3 to 1 would leave it on.
void GameController::setHomerunCount(int to) {
  const int prev = homerunCounts;
  homerunCounts = to;
  if (to == 3) {
    enableFeverMode(true);
  } else if (to == 0 && prev >= 3) {
    enableFeverMode(false);
  }
}

void GameController::enableFeverMode(bool b) {
  if (GameView* view = gameViewController.Get()) view->enableFeverMode(b);
}

void GameController::setScore(int score, bool animate, bool skipUpdateGameoverScore) {
  _score = score;
  if (GameView* view = gameViewController.Get()) view->updateScore(score, animate, skipUpdateGameoverScore);
  GameData& data = GameSave::CurrentGameData();
  // The save is written here just when the best score is beaten, not at each change of score.
  if (data.bestScore < _score) {
    data.bestScore = _score;
    GameSave::SaveGameData();
  }
}

void GameController::addScore(int score) { setScore(_score + score, true, false); }

void GameController::setCoins(int c) {
  // The view is told of a real change only, while the save is written in both cases.
  if (c != coins) {
    if (GameView* view = gameViewController.Get()) view->updateCoins(c);
  }
  coins = c;
  GameSave::CurrentGameData().coins = c;
  GameSave::SaveGameData();
}

void GameController::addCoins(int c) {
  GameView* view = gameViewController.Get();
  // Coins fly from the ball for a hit alone; video rewards arrive in other states and skip the
  // effect.
  if (state == GameState::EvaluationPhase && c >= 1 && _ball && view) view->startCoinGainEffect(c, ballPosition());
  // Summed wide, so neither a large gain nor a large loss wraps; the save holds 0 ... kMaxCoins.
  setCoins(static_cast<int>(std::clamp<long long>(static_cast<long long>(coins) + c, 0, GameData::kMaxCoins)));
  if (view) view->refreshBatRandomUnlockBtn();
}

void GameController::reduceBossPoint(float pt, int hitOrder) {
  engine::Log::Info("Boss PT: " + xml::FloatText(pt, true));
  _bossPoints -= pt;
  GameView* view = gameViewController.Get();
  if (const Stage* s = currentStage(); s && view) {
    const float total = s->bossWaveSet.pointsToComplete;
    // _bossPoints may fall below 0, but the bar does not: with 100 in total and 30 left, 50 damage
    // leaves -20 and shows 0.
    const float left = total != 0.0f ? std::clamp(_bossPoints / total, 0.0f, 1.0f) : 0.0f;
    view->updateBossProgress(left, false);
  }
  if (view) view->enableBossDMG(pt, hitOrder);
  // Pays the reward only; the stage is finished by nextWave, which finds the points used up.
  if (_bossPoints <= 0.0f) {
    AppAudioController::playSFX("killBoss");
    addCoins(kBossKillCoins);
  }
}

// ---- Bats ------------------------------------------------------------------------------------

bool GameController::setBat(const std::string& ID) {
  engine::Log::Info("setBat " + ID);
  BatController* b = batController.Get();
  if (b == nullptr) {
    engine::Log::Error("GameController: no bat controller");
    return false;
  }
  // A bat without its profile has no hit areas: every swing would miss.
  if (!loadBatProfile(ID)) {
    engine::Log::Error("GameController: no bat profile for \"" + ID + "\"; the bat stays " + b->ID);
    return false;
  }
  // Saved after the profile check, so a bat that cannot be loaded does not become the stored
  // choice.
  GameSave::CurrentGameData().selectedBat = ID;
  GameSave::SaveGameData();
  b->init(ID);
  b->demo();
  // Needs the profile that init has just loaded.
  if (GameView* view = gameViewController.Get()) view->setStrikeArea(b->batProfile);
  return true;
}

bool GameController::setBat(ShopItem& item) {
  if (!setBat(item.ID)) return false;
  // Remembered so that requestBatDraw can deselect this slot before the next draw; a failed change
  // leaves the former slot in place.
  currentSelectedBatItem = &item;
  return true;
}

void GameController::setBatOwned(const std::string& ID) {
  if (isBatOwned(ID)) return;
  GameData& data = GameSave::CurrentGameData();
  data.bats.push_back(ID);
  GameSave::SaveGameData();
}

bool GameController::buyDrawnBat(const std::string& ID, bool free) {
  GameData& data = GameSave::CurrentGameData();
  // The draw offers unowned bats, but the check also keeps the list free of duplicates for other
  // callers.
  if (!isBatOwned(ID)) data.bats.push_back(ID);
  if (free) {
    data.gotNewbiePrize = true;
  } else {
    // setCoins would save on its own and split payment and ownership into two writes, so the
    // fields are set here and the view is updated after the save.
    coins = std::max(0, coins - batPrice);
    data.coins = coins;
  }
  const bool saved = GameSave::SaveGameData();
  if (GameView* view = gameViewController.Get(); view && !free) view->updateCoins(coins);
  return saved;
}

bool GameController::requestBatDraw(const std::vector<engine::Ref<ShopItem>>& slots) {
  // Read once at the start, because buyDrawnBat sets gotNewbiePrize and a second call would then
  // answer false.
  const bool free = canFreeUnlock();
  if (!free && !isEnoughCoinsToUnlockItem()) return false;
  std::vector<RandomItem*> candidates;
  for (const engine::Ref<ShopItem>& slot : slots) {
    const ShopItem* item = slot.Get();
    if (item == nullptr || isBatOwned(item->ID)) continue;
    if (RandomItem* view = item->item.Get()) candidates.push_back(view);
  }
  // Nothing left to draw: this returns before the current slot is deselected or anything is
  // charged.
  if (candidates.empty()) return false;
  if (ShopItem* current = currentSelectedBatItem.Get()) current->deselectItem(*this);
  RandomItemSystem* system = RandomItemSystem::GetInstance();
  // The winner is known at once and paid for below. Selecting the bat waits for
  // OnFinishedRandomItem, whose handler calls setBat.
  const RandomItem* winner = system ? system->setRandom(candidates) : nullptr;
  const ShopItem* won = winner ? winner->shopItem.Get() : nullptr;
  if (won == nullptr) {
    // No draw ran: nothing is charged.
    engine::Log::Error(system ? "GameController: the draw has no winner to pay for"
                              : "GameController: no RandomItemSystem to run the draw");
    return false;
  }
  // Paid and owned in one save: leaving the shop, or the game, during the draw loses nothing.
  buyDrawnBat(won->ID, free);
  // The reminders advertise the free draw, which has now been used.
  if (free) {
    if (NotificationController* notifications = NotificationController::Instance())
      notifications->cancelAllNotifications();
  }
  return true;
}

// The free draw is available once per save, because taking it sets gotNewbiePrize.
bool GameController::canFreeUnlock() {
  const GameData& data = GameSave::CurrentGameData();
  if (data.gotNewbiePrize) return false;
  return DateTime::Now().Ticks() - data.firstLoginTime.Ticks() > kFreeDrawAfterTicks;
}

bool GameController::isEnoughCoinsToUnlockItem() const {
  const GameController* registered = GetInstance();
  return coins >= (registered ? registered->batPrice : batPrice);
}

void GameController::onFinishedRandomItem(RandomItem* item) {
  ShopItem* shopItem = item ? item->shopItem.Get() : nullptr;
  if (shopItem == nullptr) {
    engine::Log::Error("GameController: the drawn item has no shop slot");
    return;
  }
  setBat(*shopItem);
  if (GameView* view = gameViewController.Get()) view->setDMGLabels();
}

void GameController::onFinishedGetNewItem(RandomItem* item) {
  ShopItem* shopItem = item ? item->shopItem.Get() : nullptr;
  if (shopItem == nullptr) {
    engine::Log::Error("GameController: the drawn item has no shop slot");
    return;
  }
  // requestBatDraw has normally recorded this bat already, in which case setBatOwned returns
  // without saving.
  setBatOwned(shopItem->ID);
}

// ---- Ad outcomes -----------------------------------------------------------------------------

void GameController::onIncentivizedAdShowed() { _videoCompleted = false; }

// Completion is only noted here. The reward is given when the video closes, so this event has to
// arrive before the closing one.
void GameController::onIncentivizedAdCompleted() { _videoCompleted = true; }

void GameController::onIncentivizedAdClosed() {
  if (AdMediationController* amc = mediation()) amc->loadIncentivizedAd(0.0f, true);
  // The networks report a video left early as incomplete, "no reward": only one watched to its
  // end pays, whatever the state.
  const bool completed = _videoCompleted;
  // Used up at once, so another close event without a completed video pays nothing.
  _videoCompleted = false;
  if (!completed) {
    engine::Log::Info("Rewarded video closed before its end. No reward");
    if (state == GameState::AskForContinue) reofferContinue();
    return;
  }
  _reofferWhenVideoLoaded = false;
  // One rewarded video serves two purposes, and the state tells them apart: coins in the shop or
  // at game over, another try at the continue offer. Other states give nothing.
  switch (state) {
    case GameState::ShopBat:
    case GameState::Gameover:
      onWatchVideoForCoins();
      break;
    case GameState::AskForContinue:
      continueGame();
      if (GameView* view = gameViewController.Get()) view->enableAskForContinue(false);
      break;
    default:
      break;
  }
}

void GameController::reofferContinue() {
  // requestContinue counted it; the run did not go on, so it is still the player's.
  _continueLeft++;
  // The offer needs a loaded video. If none is ready, this flag makes onIncentivizedAdLoaded show
  // the panel again when one arrives.
  _reofferWhenVideoLoaded = !AdMediationController::RewardedVideoReady();
  if (GameView* view = gameViewController.Get()) view->enableAskForContinue(true);
}

void GameController::onIncentivizedAdLoaded() {
  if (!_reofferWhenVideoLoaded) return;
  _reofferWhenVideoLoaded = false;
  // The player may have moved on while the video was loading, and the panel must not open over
  // another state.
  if (state != GameState::AskForContinue) return;
  if (GameView* view = gameViewController.Get()) view->enableAskForContinue(true);
}

// Serves both a failed load and a failed showing by asking for a new video.
void GameController::onIncentivizedAdFailed() {
  if (AdMediationController* amc = mediation()) amc->loadIncentivizedAd(0.0f, true);
}

void GameController::onInterstitialOutcome() {
  if (AdMediationController* amc = mediation()) amc->loadInterstitial(0.0f, true);
}

void GameController::onWatchVideoForCoins() {
  addCoins(kVideoCoins);
  if (GameView* view = gameViewController.Get()) {
    view->showVideoCoins(kVideoCoins, 3.0f);
    view->refreshBatRandomUnlockBtn();
  }
}

// ---- Bat shop queries ------------------------------------------------------------------------

bool GameController::isBatOwned(const std::string& ID) const {
  const std::vector<std::string>& bats = GameSave::CurrentGameData().bats;
  return std::find(bats.begin(), bats.end(), ID) != bats.end();
}

bool GameController::ownAllBats() const {
  // The bats are b0 to b8, nine in all, so a new bat means raising this bound.
  for (int i = 0; i <= 8; i++) {
    if (!isBatOwned("b" + std::to_string(i))) return false;
  }
  return true;
}

bool GameController::isUsingBat(const std::string& ID) const {
  const BatController* b = batController.Get();
  return b != nullptr && b->ID == ID;
}

bool GameController::buyBatRandom() { return true; }
