#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "screens/settings_btn_type.h"

class TempSettingBtn;

/// The simple settings of the pause panel: a music and a sound button, each toggling its switch
/// of the AudioController (kept in Prefs) and showing its on or off sprite.
class TempSettingController : public engine::Component {
 public:
  engine::Ref<TempSettingBtn> bgmBtn;
  engine::Ref<TempSettingBtn> sfxBtn;

  /// Toggles the switch of `type`, then shows that button's new look.
  void clickedBtn(SettingsBtnType type);
  /// The music switch for BGM, the sound switch for SFX; false otherwise.
  bool checkIsBtnEnable(SettingsBtnType type) const;
  void updateSFXBtn();
  void updateBGMBtn();

 protected:
  void OnEnable() override;
  void OnStart() override;
};
