/*
 * Passes a click on to the view held by the registered game. With no game or no such view, the
 * click logs an error and does nothing else.
 */
#include "screens/tap_to_start_button.h"

#include "engine/log.h"
#include "game/game_controller.h"
#include "screens/game_view_controller.h"

void TapToStartButton::OnClick() {
  GameController* game = GameController::GetInstance();
  GameViewController* view = game ? engine::RefCast<GameViewController>(game->gameViewController).Get() : nullptr;
  if (view == nullptr) {
    engine::Log::Error("TapToStartButton: no game view");
    return;
  }
  view->onTapToStart();
}
