/*
 * Freezes the game for two independent reasons, the open pause panel and the window being in the
 * background, so ending one leaves the other in force. Holds are taken at once, but releases are
 * only marked as pending and carried out in AfterUpdate. The pause button's visibility is worked
 * out again every frame from the panel and the game state.
 */
#include "screens/pause_controller.h"

#include "engine/application.h"
#include "engine/input.h"
#include "engine/log.h"
#include "game/game_controller.h"
#include "screens/game_freeze.h"

namespace {

using Reason = GameFreeze::Reason;

// A pitch is being thrown, flown or judged: the pause button has something to stop.
bool PitchUnderWay() {
  const GameController* game = GameController::GetInstance();
  if (game == nullptr) return false;
  switch (game->state) {
    case GameState::Transition:
    case GameState::ThrowPhase:
    case GameState::BallInFlight:
    case GameState::EvaluationPhase:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool PauseController::runUnderWay() {
  const GameController* game = GameController::GetInstance();
  if (game == nullptr) return false;
  // Wider than PitchUnderWay: every state except the title and the shop counts, so Escape can
  // pause even where the button is hidden.
  return game->state != GameState::TitleScreen && game->state != GameState::ShopBat;
}

void PauseController::OnEnable() {
  // A scene loaded while the window is in the background starts frozen too.
  if (engine::Application::IsPaused()) GameFreeze::Hold(Reason::Background);
  showPauseButton();
}

void PauseController::OnDisable() {
  _open = false;
  // AfterUpdate may not run again once disabled, so both holds are released here directly and
  // nothing stays pending.
  _panelThawPending = _backgroundThawPending = false;
  GameFreeze::Release(Reason::PausePanel);
  GameFreeze::Release(Reason::Background);
}

void PauseController::OnApplicationPause(bool paused) {
  if (paused) {
    engine::Log::Info("Pause: the game is in the background");
    _backgroundThawPending = false;
    GameFreeze::Hold(Reason::Background);
  } else if (GameFreeze::Holds(Reason::Background)) {
    engine::Log::Info("Pause: the game is back in front");
    // The click that brought the window back is no swing.
    _backgroundThawPending = true;
  }
}

void PauseController::Update() {
  if (engine::Input::KeyPressedThisFrame(engine::Key::Escape)) {
    if (_open) {
      close();
    } else if (runUnderWay()) {
      open();
    }
  }
  showPauseButton();
}

void PauseController::AfterUpdate() {
  // Waiting until the frame's updates are over keeps the tap or key that closed the panel from
  // also acting on the running game.
  if (_panelThawPending) {
    _panelThawPending = false;
    GameFreeze::Release(Reason::PausePanel);
  }
  if (_backgroundThawPending) {
    _backgroundThawPending = false;
    GameFreeze::Release(Reason::Background);
  }
}

void PauseController::showPauseButton() {
  engine::SceneObject* button = go_pauseButton.Get();
  const bool shown = !_open && PitchUnderWay();
  if (button != nullptr && button->ActiveSelf() != shown) button->SetActive(shown);
}

void PauseController::open() {
  if (_open || !runUnderWay()) return;
  _open = true;
  // Reopening in the frame of a close must cancel the pending release, or AfterUpdate would drop
  // the hold taken just below.
  _panelThawPending = false;
  engine::Log::Info("Pause: the run is paused");
  GameFreeze::Hold(Reason::PausePanel);
  if (engine::SceneObject* panel = go_panel.Get()) panel->SetActive(true);
  if (ui::Tweener* tween = t_open.Get()) {
    tween->ResetToBeginning();
    tween->Play(true);
  }
  showPauseButton();
}

void PauseController::close() {
  if (!_open) return;
  _open = false;
  engine::Log::Info("Pause: the run goes on");
  if (engine::SceneObject* panel = go_panel.Get()) panel->SetActive(false);
  _panelThawPending = true;
}

void PauseController::onPauseTapped() { open(); }

void PauseController::onResumeTapped() { close(); }

void PauseController::onQuitTapped() {
  if (!_open) return;
  close();
  // close() has already cleared _open, so a second tap stops at the check above and the request is
  // made once.
  if (GameController* game = GameController::GetInstance()) game->requestQuitToTitle();
}
