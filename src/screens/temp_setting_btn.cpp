/*
 * Sends clicks to the controller and asks it for the switch state when drawing; the button keeps
 * no state itself, so updateBtn must run after a switch changes.
 */
#include "screens/temp_setting_btn.h"

#include "screens/temp_setting_controller.h"

void TempSettingBtn::OnClick() {
  if (!IsActiveAndEnabled()) return;
  if (TempSettingController* c = controller.Get()) c->clickedBtn(type);
}

void TempSettingBtn::updateBtn() {
  TempSettingController* c = controller.Get();
  ui::Sprite* sprite = uis_btn.Get();
  if (c == nullptr || sprite == nullptr) return;
  sprite->SetSpriteName(c->checkIsBtnEnable(type) ? s_enable : s_disable);
}
