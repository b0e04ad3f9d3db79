/*
 * Sets the widget's alpha to 1 or 0 on each update; without a game controller it is 0.
 */
#include "screens/fever_haze.h"

#include "game/game_controller.h"

void FeverHaze::Update() {
  ui::Widget* haze = widget.Get();
  if (haze == nullptr) return;
  const GameController* game = GameController::GetInstance();
  const bool fever = game != nullptr && game->homerunCounts >= 3;
  haze->SetAlpha(fever ? 1.0f : 0.0f);
}
