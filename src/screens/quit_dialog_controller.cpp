/*
 * Asks before quitting when Escape is pressed outside a run. Update turns each press into either
 * open, which takes the QuitDialog hold on GameFreeze, or close. Closing only hides the dialog and
 * sets _resumePending; AfterUpdate then calls resume, which gives the hold back.
 */
#include "screens/quit_dialog_controller.h"

#include "engine/application.h"
#include "engine/input.h"
#include "engine/log.h"
#include "screens/game_freeze.h"
#include "screens/pause_controller.h"

void QuitDialogController::OnEnable() { engine::Application::SetEscapeHandledByGame(true); }

void QuitDialogController::OnDisable() {
  engine::Application::SetEscapeHandledByGame(false);
  // Both flags and the hold go together, so no pending resume is left over for a later enable.
  _open = _resumePending = false;
  GameFreeze::Release(GameFreeze::Reason::QuitDialog);
}

void QuitDialogController::Update() {
  if (!engine::Input::KeyPressedThisFrame(engine::Key::Escape)) return;
  if (_open) {
    close();
  } else if (!PauseController::runUnderWay()) {
    // During a run Escape pauses it instead; the pause panel offers the way out.
    engine::Log::Info("Quit: Escape on the title asks");
    open();
  }
}

void QuitDialogController::AfterUpdate() {
  if (_resumePending) resume();
}

void QuitDialogController::open() {
  if (_open) return;
  _open = true;
  // Opening again in the frame of a close cancels the pending resume; otherwise AfterUpdate would
  // release the hold under an open dialog.
  _resumePending = false;
  GameFreeze::Hold(GameFreeze::Reason::QuitDialog);
  if (engine::SceneObject* dialog = go_dialog.Get()) dialog->SetActive(true);
  if (ui::Tweener* tween = t_open.Get()) {
    tween->ResetToBeginning();
    tween->Play(true);
  }
}

void QuitDialogController::close() {
  if (!_open) return;
  _open = false;
  if (engine::SceneObject* dialog = go_dialog.Get()) dialog->SetActive(false);
  _resumePending = true;
}

void QuitDialogController::resume() {
  _resumePending = false;
  GameFreeze::Release(GameFreeze::Reason::QuitDialog);
}

void QuitDialogController::onYesTapped() {
  if (!_open) return;
  engine::Log::Info("Quit: confirmed");
  engine::Application::Quit();
}

void QuitDialogController::onNoTapped() { close(); }
