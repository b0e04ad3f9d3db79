#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "screens/settings_btn_type.h"
#include "ui/pointer_handler.h"
#include "ui/sprite.h"

#include <string>

class TempSettingController;

/// One toggle of the simple settings: a click asks its controller to toggle `type`; its sprite
/// shows `s_enable` while the switch is on, `s_disable` while off.
class TempSettingBtn : public engine::Component, public ui::PointerHandler {
 public:
  SettingsBtnType type = SettingsBtnType::BGM;
  engine::Ref<TempSettingController> controller;
  std::string s_enable;
  std::string s_disable;
  engine::Ref<ui::Sprite> uis_btn;

  /// Sets the sprite to the look of the switch as it is now.
  void updateBtn();

  void OnClick() override;
};
