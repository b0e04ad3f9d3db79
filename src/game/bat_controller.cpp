/*
 * Holds the chosen bat and plays its animations; GameController decides when.
 */
#include "game/bat_controller.h"

#include "audio/app_audio_controller.h"
#include "game/game_data_loader.h"

bool BatController::init(const std::string& id) {
  ID = id;
  if (ui::Sprite* s = sprite.Get()) {
    s->SetSpriteName(id);
    s->MakePixelPerfect();
  }
  // ID and sprite have already changed at this point, so a caller that must keep the old bat
  // checks the profile beforehand, as GameController::setBat does.
  std::optional<BatProfile> profile = loadBatProfile(id);
  if (!profile) return false;
  batProfile = std::move(*profile);
  return true;
}

void BatController::strike() {
  if (animator) animator->Play("swing", true, true);
  AppAudioController::playSFX("swingBat");
}

void BatController::demo() {
  if (t_bat) t_bat->Play("demo", true, true);
}

void BatController::readyStart(bool b) {
  if (t_bat) t_bat->Play("readyStart", b, true);
}
