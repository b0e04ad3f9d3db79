/*
 * Forwards a click with the button's type; an unset controller is logged instead of dereferenced.
 */
#include "screens/day_two_view_button.h"

#include "engine/log.h"

void DayTwoViewButton::OnClick() {
  if (DayTwoViewController* c = controller.Get()) {
    c->clicked(type);
  } else {
    engine::Log::Error("DayTwoViewButton: no DayTwoViewController");
  }
}
