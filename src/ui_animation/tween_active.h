#pragma once

#include "engine/ref.h"
#include "ui/tweener.h"
#include "ui/widget.h"

#include <vector>

/// Switches the widgets on its own object and/or its direct children on or off at the ends of
/// its run: `to` when the run reaches its end, `from` when it reaches its start.
class TweenActive : public ui::Tweener {
 public:
  bool from = false;
  bool to = false;
  bool b_includeChildren = true;
  bool b_childrenOnly = false;
  /// The widgets on the tween's own object, found by init.
  std::vector<engine::Ref<ui::Widget>> l_widgets;
  bool b_inited = false;

  /// Finds the widgets on its own object (none when only the children switch).
  void init();
  /// The first child's own state when children switch, else the first widget's enabled state,
  /// else its own object's own active state.
  bool value();
  void value(bool v) { SetActive(v); }
  /// Enables or disables the widgets, then (de)activates the direct children when they switch.
  void SetActive(bool _b);

  /// Switches from `_from` to `_to` after `_delay` plus `_duration`; see BeginTweenRun.
  TweenActive* Begin(float _delay, float _duration, bool _to, bool _from);
  /// From the current value.
  TweenActive* Begin(float _delay, float _duration, bool _to) { return Begin(_delay, _duration, _to, value()); }
  TweenActive* Begin(float _duration, bool _to) { return Begin(0.0f, _duration, _to); }

  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }
  void SetCurrentValueToStart() override { value(from); }
  void SetCurrentValueToEnd() override { value(to); }

 protected:
  void OnCreate() override { init(); }
  void OnUpdate(float factor, bool isFinished) override;

 private:
  void EnsureInited();
};
