#pragma once

#include "engine/component.h"
#include "engine/draw_list.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "ui/event_delegate.h"
#include "ui/pointer_handler.h"

#include <functional>
#include <vector>

namespace ui {
class Widget;
}

/// Button feedback: tints groups of widgets by the button's state (each entry its own targets
/// and state colours) through the toolkit's colour tween, and runs the click callbacks. Put it
/// beside a hit-target widget. A disabled component takes no press and no click.
class UIButtonColors : public engine::Component, public ui::PointerHandler {
 public:
  enum class State { Normal = 0, Pressed = 1, Disabled = 2 };

  /// A scene object whose widgets an entry tints: the object's and its children's, or its own.
  struct Target {
    engine::Ref<engine::SceneObject> go;
    bool b_includeChildren = true;
  };

  /// One group of targets with its colour, blend colour and gamma per state; the flags say which
  /// of the three it drives.
  struct Entry {
    std::vector<Target> l_targets;
    engine::Color normal_color{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color normal_blend{1.0f, 1.0f, 1.0f, 0.0f};
    float normal_gamma = 1.0f;
    engine::Color pressed_color{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color pressed_blend{1.0f, 1.0f, 1.0f, 32.0f / 255.0f};
    float pressed_gamma = 1.064f;
    engine::Color disabled_color{0.5f, 0.5f, 0.5f, 1.0f};
    engine::Color disabled_blend{0.0f, 0.0f, 0.0f, 0.5f};
    float disabled_gamma = 1.0f;
    bool b_tweenColor = false;
    bool b_tweenBlend = true;
    bool b_tweenGamma = true;
  };

  /// The button whose click callbacks are running, or none.
  static UIButtonColors* current;

  float duration_pressed = 0.02f;
  float duration_released = 0.2f;
  float duration_disabled = 0.0f;
  ui::EventDelegateList onClick;
  std::vector<Entry> l_entries;
  bool mInitDone = false;

  State state() const { return mState; }
  /// SetState(value, false).
  void state(State value) { SetState(value, false); }
  /// The component's own enabled state.
  bool isEnabled() const { return Enabled(); }

  /// Gives the button a default entry when it has none, and every entry without targets a target
  /// on the button's own object with its children, with the normal look copied from the first
  /// widget found there (its tint also becomes the pressed tint).
  void OnInit();
  /// Shows `state` when it is new (always at design time); `instant` skips the colour tweens.
  void SetState(State state, bool instant);
  /// Moves every entry's widgets to the entry's look for the current state.
  void UpdateColor(bool instant);
  /// Replaces the click callbacks with `callback` alone.
  void SetCallback(std::function<void()> callback);

  void OnPress(bool pressed) override;
  void OnClick() override;
  void OnDragOver() override;
  void OnDragOut() override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void CollectWidgets(const Entry& entry);

  State mState = State::Normal;
  /// Scratch: the widgets of the entry being updated.
  std::vector<ui::Widget*> _widgets;
};
