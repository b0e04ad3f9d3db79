/*
 * Connects two buttons to the AudioController's static music and sound switches. A click toggles
 * the switch first and then has the button redraw, which calls back into checkIsBtnEnable for the
 * new state; the reverse order would show the old look.
 */
#include "screens/temp_setting_controller.h"

#include "audio/audio_controller.h"
#include "screens/temp_setting_btn.h"

void TempSettingController::OnStart() {
  updateBGMBtn();
  updateSFXBtn();
}

// The switches may have changed elsewhere (the settings screen) while the panel was hidden.
void TempSettingController::OnEnable() {
  updateBGMBtn();
  updateSFXBtn();
}

void TempSettingController::clickedBtn(SettingsBtnType type) {
  switch (type) {
    case SettingsBtnType::SFX:
      AudioController::ToggleSFX();
      updateSFXBtn();
      break;
    case SettingsBtnType::BGM:
      AudioController::ToggleMusic();
      updateBGMBtn();
      break;
    // A language has no switch here, so the click changes nothing and checkIsBtnEnable answers
    // false.
    case SettingsBtnType::Localization:
      break;
  }
}

bool TempSettingController::checkIsBtnEnable(SettingsBtnType type) const {
  switch (type) {
    case SettingsBtnType::SFX:
      return AudioController::IsSoundOn;
    case SettingsBtnType::BGM:
      return AudioController::IsMusicOn;
    case SettingsBtnType::Localization:
      break;
  }
  return false;
}

// An unset button is skipped, so a panel may carry just one of the two.
void TempSettingController::updateSFXBtn() {
  if (TempSettingBtn* b = sfxBtn.Get()) b->updateBtn();
}

void TempSettingController::updateBGMBtn() {
  if (TempSettingBtn* b = bgmBtn.Get()) b->updateBtn();
}
