/*
 * Connects a settings button to its controller: a click passes the button's type up, and updateBtn
 * asks for the current state and tints the sprite with the matching colour.
 */
#include "screens/settings_btn.h"

#include "engine/log.h"
#include "screens/settings_view_controller.h"

void SettingsBtn::OnCreate() {
  if (type == SettingsBtnType::Localization && language.empty()) {
    engine::Log::Warning("Settings Localization haven't input type");
  }
}

void SettingsBtn::OnClick() {
  if (SettingsViewController* c = controller.Get()) {
    c->clickedBtn(type);
  } else {
    engine::Log::Error("SettingsBtn: no SettingsViewController");
  }
}

void SettingsBtn::updateBtn() {
  SettingsViewController* c = controller.Get();
  ui::Sprite* sprite = uis_btn.Get();
  if (c == nullptr || sprite == nullptr) return;
  // The language counts only for a Localization button; the controller ignores it for the other
  // types.
  sprite->SetColor(c->getColor(c->checkIsBtnEnable(type, language)));
}
