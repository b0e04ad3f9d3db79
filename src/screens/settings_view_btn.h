#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "screens/settings_btn_type.h"
#include "ui/pointer_handler.h"

class SettingsViewController;

/// A button of the settings panel itself (Close).
class SettingsViewBtn : public engine::Component, public ui::PointerHandler {
 public:
  SettingsViewBtnType type = SettingsViewBtnType::Close;
  engine::Ref<SettingsViewController> controller;

  void OnClick() override;
};
