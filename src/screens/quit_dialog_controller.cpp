#include "screens/quit_dialog_controller.h"

#include "engine/application.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/time.h"
#include "game/game_controller.h"

namespace {

// Nothing is lost by quitting from the title or the shop: progress is saved as it changes.
bool RunUnderWay() {
  const GameController* game = GameController::GetInstance();
  if (game == nullptr) return false;
  return game->state != GameState::TitleScreen && game->state != GameState::ShopBat;
}

}  // namespace

void QuitDialogController::OnEnable() { engine::Application::SetEscapeHandledByGame(true); }

void QuitDialogController::OnDisable() {
  engine::Application::SetEscapeHandledByGame(false);
  if (_open || _resumePending) {
    _open = false;
    resume();
  }
}

void QuitDialogController::Update() {
  if (!engine::Input::KeyPressedThisFrame(engine::Key::Escape)) return;
  if (_open) {
    close();
  } else if (RunUnderWay()) {
    open();
  } else {
    engine::Log::Info("Quit: Escape on the title");
    engine::Application::Quit();
  }
}

void QuitDialogController::AfterUpdate() {
  if (_resumePending) resume();
}

void QuitDialogController::open() {
  if (_open) return;
  _open = true;
  // Opened again in the frame it closed: the game is still frozen, and the scale kept holds.
  if (!_resumePending) _timeScaleBefore = engine::Time::TimeScale();
  _resumePending = false;
  engine::Time::SetTimeScale(0.0f);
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
  engine::Time::SetTimeScale(_timeScaleBefore);
}

void QuitDialogController::onYesTapped() {
  if (!_open) return;
  engine::Log::Info("Quit: confirmed during a run");
  engine::Application::Quit();
}

void QuitDialogController::onNoTapped() { close(); }
