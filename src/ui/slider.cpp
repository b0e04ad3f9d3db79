/*
 * Sends the current touch's position through ValueAt to SetValue.
 */
#include "ui/slider.h"

#include "ui/input_camera.h"

namespace ui {

void Slider::OnPress(bool pressed) {
  const Touch* touch = InputCamera::CurrentTouch();
  if (!pressed || !IsActiveAndEnabled() || touch == nullptr) return;
  SetValue(ValueAt(touch->position));
}

void Slider::OnDrag(glm::vec2 /*delta*/) {
  // The position is absolute, so ignoring the delta keeps errors from adding up over a drag.
  const Touch* touch = InputCamera::CurrentTouch();
  if (!IsActiveAndEnabled() || touch == nullptr) return;
  SetValue(ValueAt(touch->position));
}

}  // namespace ui
