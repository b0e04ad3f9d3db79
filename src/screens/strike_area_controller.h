#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "game/game_records.h"
#include "ui/widget.h"

#include <vector>

namespace ui {
class Root;
}

/// The faint rings around the sweet spot that show the selected bat's hit areas, so a player can
/// learn the timing by eye. Sized again whenever a bat is selected.
class StrikeAreaController : public engine::Component {
 public:
  /// One ring per hit area, in the order of the bat profile's areas (outermost first). Scene data.
  std::vector<engine::Ref<ui::Widget>> w_strikeAreas;

  /// Sizes the rings from the profile's radii over the court's pitch length (the registered
  /// gameplay controller's court) and the UI root's scale. The last two rings get their full
  /// diameter, ring 0 only its height; the others keep their scene size. Missing rings, a missing
  /// root or court leave the rings as they are.
  void init(const ui::Root* uiRoot, const BatProfile& batProfile);
};
