#pragma once

#include "engine/component.h"
#include "engine/draw_list.h"
#include "engine/ref.h"
#include "screens/settings_btn_type.h"
#include "ui/grid.h"
#include "ui_animation/ui_tweener_animation.h"

#include <string>
#include <vector>

class SettingsBtn;

/// The sliding settings panel: music and sound toggles tinted by their state, and the language
/// buttons, of which only the one in use is tinted as enabled. The first one in the scene
/// registers itself; another destroys its object at once. It starts closed.
class SettingsViewController : public engine::Component {
 public:
  // Scene data.
  /// The panel's animations "open" and "close".
  engine::Ref<UITweenerAnimation> uiTween;
  engine::Color c_enable{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color c_disable{0.5f, 0.5f, 0.5f, 1.0f};
  engine::Ref<SettingsBtn> bgmBtn;
  engine::Ref<SettingsBtn> sfxBtn;
  std::vector<engine::Ref<SettingsBtn>> l_localizationBtn;
  /// Lays out the language buttons that stay.
  engine::Ref<ui::Grid> uigrid_localization;

  /// The registered panel, or none.
  static SettingsViewController* GetInstance();

  void showSettings();
  void openSetting();
  void closeSettings();
  /// Music on (BGM), sound on (SFX), or `langauge` in use (Localization).
  bool checkIsBtnEnable(SettingsBtnType type, const std::string& langauge) const;
  engine::Color getColor(bool enable) const;
  /// Toggles music or sound and updates that button; a language button does nothing.
  void clickedBtn(SettingsBtnType type);
  void clickedViewBtn(SettingsViewBtnType type);
  /// Hides the language buttons whose language the table lacks, lays out the rest, tints them.
  void checkLocalization();
  void updateBGMBtn();
  void updateSFXBtn();
  void updateLocalizationBtn();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<SettingsViewController> Instance;
};
