/*
 * Runs the settings panel: its open and close animations, the music and sound switches and the row
 * of language buttons. The panel keeps no copy of the switches. A click reaches clickedBtn, which
 * flips the value in AudioController and then has the button refresh; the button in turn calls
 * checkIsBtnEnable and getColor for its tint. OnStart closes the panel and brings every button up
 * to date.
 */
#include "screens/settings_view_controller.h"

#include "audio/audio_controller.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "screens/settings_btn.h"
#include "services/localization_controller.h"

SettingsViewController* SettingsViewController::GetInstance() { return Instance.Get(); }

void SettingsViewController::OnCreate() {
  if (Instance) {
    // A second controller removes its whole object and returns before it can replace Instance.
    engine::DestroyNow(&Object());
    return;
  }
  Instance = this;
}

void SettingsViewController::OnDestroy() {
  // Only the registered controller clears Instance; a duplicate being destroyed leaves it alone.
  if (Instance.Get() == this) Instance = {};
}

void SettingsViewController::OnStart() {
  // Hidden from the start: its "close" ends with the panel switched off. A panel the scene
  // holds hidden already has nothing to slide, and must not take the first taps while it would.
  UITweenerAnimation* tween = uiTween.Get();
  // Read before closeSettings starts the animation, which could change whether the object is
  // active.
  const bool shown = tween != nullptr && tween->Object().ActiveInHierarchy();
  closeSettings();
  if (tween != nullptr && !shown) tween->Finish("close", true);
  checkLocalization();
  // The switches come from the store: a restart must show them as they are, not as built.
  updateBGMBtn();
  updateSFXBtn();
}

void SettingsViewController::showSettings() {
  if (UITweenerAnimation* tween = uiTween.Get()) tween->EnableAndPlay("open", true, true);
}

void SettingsViewController::openSetting() { showSettings(); }

void SettingsViewController::closeSettings() {
  if (UITweenerAnimation* tween = uiTween.Get()) tween->PlayAndDisable("close", true, true);
}

bool SettingsViewController::checkIsBtnEnable(SettingsBtnType type, const std::string& langauge) const {
  switch (type) {
    case SettingsBtnType::BGM:
      return AudioController::IsMusicOn;
    case SettingsBtnType::SFX:
      return AudioController::IsSoundOn;
    case SettingsBtnType::Localization: {
      const LocalizationController* localization = LocalizationController::GetInstance();
      // Without a LocalizationController no language counts as in use, so the language buttons get
      // the disabled colour.
      return localization != nullptr && langauge == localization->getCurrentLanguage();
    }
  }
  return false;
}

engine::Color SettingsViewController::getColor(bool enable) const { return enable ? c_enable : c_disable; }

void SettingsViewController::clickedBtn(SettingsBtnType type) {
  switch (type) {
    case SettingsBtnType::SFX:
      AudioController::ToggleSFX();
      // Must follow the toggle, as the button reads the new value back from AudioController.
      updateSFXBtn();
      break;
    case SettingsBtnType::BGM:
      AudioController::ToggleMusic();
      updateBGMBtn();
      break;
    case SettingsBtnType::Localization:
      // The language buttons only show the language in use.
      break;
  }
}

void SettingsViewController::clickedViewBtn(SettingsViewBtnType type) {
  if (type == SettingsViewBtnType::Close) closeSettings();
}

// Shows just the buttons whose language the LocalizationController contains; without one, all of
// them are hidden.
void SettingsViewController::checkLocalization() {
  const LocalizationController* localization = LocalizationController::GetInstance();
  for (const engine::Ref<SettingsBtn>& ref : l_localizationBtn) {
    SettingsBtn* button = ref.Get();
    if (button == nullptr) continue;
    button->Object().SetActive(localization != nullptr && localization->containLanguage(button->language));
  }
  // Runs after the loop, when each button's visibility is settled, so the grid is laid out once
  // for the final set.
  if (ui::Grid* grid = uigrid_localization.Get()) grid->Reposition();
  updateLocalizationBtn();
}

void SettingsViewController::updateBGMBtn() {
  // An unassigned button is skipped, so a panel may be built without it.
  if (SettingsBtn* button = bgmBtn.Get()) button->updateBtn();
}

void SettingsViewController::updateSFXBtn() {
  if (SettingsBtn* button = sfxBtn.Get()) button->updateBtn();
}

void SettingsViewController::updateLocalizationBtn() {
  for (const engine::Ref<SettingsBtn>& ref : l_localizationBtn) {
    if (SettingsBtn* button = ref.Get()) button->updateBtn();
  }
}
