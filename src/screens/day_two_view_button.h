#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "screens/day_two_view_controller.h"
#include "ui/pointer_handler.h"

/// A button of the free-draw invitation; a click tells its controller which one it was.
class DayTwoViewButton : public engine::Component, public ui::PointerHandler {
 public:
  DayTwoViewButtonType type = DayTwoViewButtonType::GO;
  engine::Ref<DayTwoViewController> controller;

  void OnClick() override;
};
