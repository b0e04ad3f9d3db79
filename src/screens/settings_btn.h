#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "screens/settings_btn_type.h"
#include "ui/pointer_handler.h"
#include "ui/sprite.h"

#include <string>

class SettingsViewController;

/// A toggle or language button of the settings panel: a click goes to its controller, and its
/// sprite is tinted with the controller's enabled or disabled colour.
class SettingsBtn : public engine::Component, public ui::PointerHandler {
 public:
  SettingsBtnType type = SettingsBtnType::BGM;
  engine::Ref<SettingsViewController> controller;
  /// The language of a Localization button.
  std::string language;
  engine::Ref<ui::Sprite> uis_btn;

  void OnClick() override;
  void updateBtn();

 protected:
  void OnCreate() override;
};
