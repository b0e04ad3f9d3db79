/*
 * Turns pointer events into button states and click callbacks. Press, drag, disabling and
 * interactability changes go through SetState, which stores the state and tweens the target
 * widget's colour; a click runs the callback list without changing the state.
 */
#include "ui/button.h"

#include "ui/input_camera.h"
#include "ui/tween_color.h"
#include "ui/widget.h"

namespace ui {
namespace {

Button* current = nullptr;

}  // namespace

Button* Button::Current() { return current; }

engine::SceneObject* Button::Target() const {
  engine::SceneObject* t = target_.Get();
  return t != nullptr ? t : &Object();
}

void Button::SetTweenTarget(engine::SceneObject* target) {
  target_ = target;
  defaultTaken_ = false;
  // If the new target has no widget, defaultTaken_ stays false, so OnCreate can still try to read
  // a colour.
  if (const Widget* w = Target()->GetComponent<Widget>()) {
    default_ = w->Color();
    defaultTaken_ = true;
  }
}

void Button::SetDefaultColor(engine::Color color) {
  default_ = color;
  defaultTaken_ = true;
}

void Button::OnCreate() {
  if (!defaultTaken_) {
    if (const Widget* w = Target()->GetComponent<Widget>()) default_ = w->Color();
    defaultTaken_ = true;
  }
  if (!interactable_) SetState(State::Disabled, true);
}

void Button::OnDisable() {
  // A disabled button ignores the release in OnPress, so without this reset it would stay pressed.
  if (state_ == State::Pressed) SetState(State::Normal, true);
}

void Button::SetInteractable(bool interactable) {
  interactable_ = interactable;
  SetState(interactable ? State::Normal : State::Disabled, false);
}

void Button::SetState(State state, bool instant) {
  state_ = state;
  const engine::Color color = state == State::Pressed ? pressed_ : state == State::Disabled ? disabled_ : default_;
  engine::SceneObject* target = Target();
  if (target->GetComponent<Widget>() != nullptr) TweenColor::Begin(*target, instant ? 0.0f : duration_, color);
}

void Button::OnPress(bool pressed) {
  if (!IsEnabled()) return;
  SetState(pressed ? State::Pressed : State::Normal, false);
}

void Button::OnDragOver() {
  const Touch* touch = InputCamera::CurrentTouch();
  // A touch that was pressed on another object and dragged here changes nothing.
  if (IsEnabled() && touch != nullptr && touch->pressed.Get() == &Object()) SetState(State::Pressed, false);
}

void Button::OnDragOut() {
  if (IsEnabled()) SetState(State::Normal, false);
}

void Button::OnClick() {
  // This also drops a click raised by the button's own callbacks, so the list never runs nested.
  if (!IsEnabled() || current != nullptr) return;
  current = this;
  onClick_.Execute();
  current = nullptr;
}

}  // namespace ui
