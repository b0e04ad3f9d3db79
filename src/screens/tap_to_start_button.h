#pragma once

#include "engine/component.h"
#include "ui/pointer_handler.h"

/// The title screen's start area: a click starts a game through the game view.
class TapToStartButton : public engine::Component, public ui::PointerHandler {
 public:
  void OnClick() override;
};
