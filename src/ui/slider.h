#pragma once

#include "ui/pointer_handler.h"
#include "ui/progress_bar.h"

namespace ui {

/// A progress bar the player can set: a press or a drag on its object (give it a hit-target
/// widget over the bar) moves the value to the pointer, while the component is enabled.
class Slider : public ProgressBar, public PointerHandler {
 public:
  void OnPress(bool pressed) override;
  void OnDrag(glm::vec2 delta) override;
};

}  // namespace ui
