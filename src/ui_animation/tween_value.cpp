/*
 * Drives one float through callbacks: init binds them, Begin sets both ends and starts the run,
 * and OnUpdate blends, stores and reports the value.
 */
#include "ui_animation/tween_value.h"

#include "ui_animation/tween_begin.h"

#include <utility>

TweenValue* TweenValue::init(GetterDelegate _get, SetterDelegate _set, UpdateDelegate _update) {
  inited = true;
  SetIgnoreTimeScale(false);
  get = std::move(_get);
  set = std::move(_set);
  update = std::move(_update);
  SetEnabled(false);
  if (get) m_value = get();
  return this;
}

void TweenValue::value(float v) {
  m_value = v;
  if (set) set(m_value);
}

TweenValue* TweenValue::Begin(float _delay, float _duration, float _to, float _from) {
  from = _from;
  to = _to;
  BeginTweenRun(*this, _delay, _duration);
  return this;
}

TweenValue* TweenValue::Begin(float _delay, float _duration, float _to) {
  return Begin(_delay, _duration, _to, get ? get() : m_value);
}

void TweenValue::OnUpdate(float factor, bool isFinished) {
  // From 10 to 20 at factor 0.25 this gives 7.5 + 5 = 12.5. It is stored before onChange runs,
  // whose callbacks read it through value().
  m_value = (1.0f - factor) * from + factor * to;
  if (set) set(m_value);
  if (update) update(m_value, isFinished);
  onChange.Execute();
}
