#pragma once

#include "ui/event_delegate.h"
#include "ui/tweener.h"

#include <functional>

/// Animates a float from `from` to `to` and hands it on: to `set`, to `update` (with whether the
/// run finished) and to the `onChange` callbacks, each when present.
class TweenValue : public ui::Tweener {
 public:
  using GetterDelegate = std::function<float()>;
  using SetterDelegate = std::function<void(float)>;
  using UpdateDelegate = std::function<void(float, bool)>;

  float from = 0.0f;
  float to = 0.0f;
  bool inited = false;
  GetterDelegate get;
  SetterDelegate set;
  UpdateDelegate update;
  /// Scene-bound callbacks; they read the new value through value().
  ui::EventDelegateList onChange;
  float m_value = 0.0f;

  /// Stores the callbacks, runs on scaled time, disables the tween and reads the value.
  TweenValue* init(GetterDelegate _get, SetterDelegate _set, UpdateDelegate _update);
  float value() const { return m_value; }
  /// Stores the value and passes it to `set`.
  void value(float v);

  /// Runs from `_from` to `_to` after `_delay`; see BeginTweenRun.
  TweenValue* Begin(float _delay, float _duration, float _to, float _from);
  /// From the getter's value (the current value without one).
  TweenValue* Begin(float _delay, float _duration, float _to);
  TweenValue* Begin(float _duration, float _to) { return Begin(0.0f, _duration, _to); }

  void SetStartToCurrentValue() override { from = m_value; }
  void SetEndToCurrentValue() override { to = m_value; }
  void SetCurrentValueToStart() override { value(from); }
  void SetCurrentValueToEnd() override { value(to); }

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};
