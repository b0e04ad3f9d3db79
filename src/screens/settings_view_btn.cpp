/*
 * Turns a click on a Close button into closeSettings, or logs an error without a controller.
 */
#include "screens/settings_view_btn.h"

#include "engine/log.h"
#include "screens/settings_view_controller.h"

void SettingsViewBtn::OnClick() {
  SettingsViewController* c = controller.Get();
  if (c == nullptr) {
    engine::Log::Error("SettingsViewBtn: no SettingsViewController");
    return;
  }
  if (type == SettingsViewBtnType::Close) c->closeSettings();
}
