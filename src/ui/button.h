#pragma once

#include "engine/component.h"
#include "engine/draw_list.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "ui/event_delegate.h"
#include "ui/pointer_handler.h"

namespace ui {

/// A clickable object: put it beside a hit-target widget. A click runs its on-click callbacks
/// (Current() names it meanwhile; a click that arrives while another button's callbacks run is
/// ignored). It tints the widget of its tween target (its own object by default) by state,
/// through a colour tween: pressed while held, normal when released, disabled while not
/// interactable. A disabled component ignores the pointer.
class Button : public engine::Component, public PointerHandler {
 public:
  enum class State { Normal, Pressed, Disabled };

  /// The button whose click callbacks run now, or none.
  static Button* Current();

  EventDelegateList& OnClickList() { return onClick_; }
  /// Enabled and interactable.
  bool IsEnabled() const { return Enabled() && interactable_; }
  /// Not interactable: shows the disabled colour and takes no clicks.
  void SetInteractable(bool interactable);

  /// The object whose widget is tinted; none: its own object.
  void SetTweenTarget(engine::SceneObject* target);
  engine::Color PressedColor() const { return pressed_; }
  void SetPressedColor(engine::Color color) { pressed_ = color; }
  engine::Color DisabledColor() const { return disabled_; }
  void SetDisabledColor(engine::Color color) { disabled_ = color; }
  /// The colour when normal, taken from the target's widget when the button is created.
  engine::Color DefaultColor() const { return default_; }
  void SetDefaultColor(engine::Color color);
  /// Seconds of each colour change (0.2 by default).
  float Duration() const { return duration_; }
  void SetDuration(float seconds) { duration_ = seconds; }
  State GetState() const { return state_; }
  void SetState(State state, bool instant);

  void OnPress(bool pressed) override;
  void OnClick() override;
  void OnDragOver() override;
  void OnDragOut() override;

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  engine::SceneObject* Target() const;

  EventDelegateList onClick_;
  engine::Ref<engine::SceneObject> target_;
  engine::Color default_{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color pressed_{0.72f, 0.72f, 0.72f, 1.0f};
  engine::Color disabled_{0.5f, 0.5f, 0.5f, 1.0f};
  float duration_ = 0.2f;
  State state_ = State::Normal;
  bool interactable_ = true;
  bool defaultTaken_ = false;
};

}  // namespace ui
