#pragma once

#include "engine/component.h"
#include "engine/draw_list.h"
#include "engine/ref.h"
#include "ui/label.h"

class UITweenerAnimation;

/// The floating boss-damage number; the game view makes a fresh copy of its template for every
/// hit on a boss. Its life after "dmg" ends is the template's own (scene data).
class BallsDmgViewController : public engine::Component {
 public:
  // Scene data.
  engine::Ref<ui::Label> uiLabel_dmg;
  /// Coral, gold and lime unless the scene says otherwise.
  engine::Color c_nomral{1.0f, 0.42f, 0.357f, 1.0f};
  engine::Color c_homerun{1.0f, 0.784f, 0.239f, 1.0f};
  engine::Color c_prefect{0.647f, 0.902f, 0.353f, 1.0f};
  int s_normal = 56;
  int s_homerun = 72;
  int s_prefect = 88;
  /// Collection "dmg".
  engine::Ref<UITweenerAnimation> uiTweenAnimation_dmg;

  /// Shows "-" and `dmg`, in the colour and size of hit order `i` (1 to 3 normal, 4 homerun,
  /// 5 perfect; any other order keeps the template's).
  void setDmgValue(int dmg, int i);
  /// Plays "dmg" forward from its start.
  void play();
};
