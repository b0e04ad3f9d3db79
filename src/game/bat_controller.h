#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "game/game_records.h"
#include "ui/sprite.h"
#include "ui_animation/ui_tweener_animation.h"

#include <string>

/// The batter's bat: the selected bat's sprite and hit areas, its swing and its title-screen show.
class BatController : public engine::Component {
 public:
  /// The selected bat ("b0" ... "b8").
  std::string ID;
  engine::Ref<ui::Sprite> sprite;
  BatProfile batProfile;
  /// Collections "demo" and "readyStart".
  engine::Ref<UITweenerAnimation> t_bat;
  /// The bat's animation player; its collection "swing" is the swing.
  engine::Ref<UITweenerAnimation> animator;

  /// Selects the bat: its profile from "batProfiles/" + ID and its sprite at natural size.
  /// False, with the loader's error, when the profile cannot be read; the previous profile stays.
  bool init(const std::string& ID);
  /// Swings from the start and plays "swingBat".
  void strike();
  /// The bat's idle show on the title screen.
  void demo();
  void readyStart(bool b);
};
