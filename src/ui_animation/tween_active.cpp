/*
 * Applies an on/off state to widgets and direct children when a run reaches either end. The widget
 * list is cached by init and refreshed through EnsureInited before each read or switch, so both
 * work on the same set.
 */
#include "ui_animation/tween_active.h"

#include "engine/application.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "ui_animation/tween_begin.h"

void TweenActive::init() {
  b_inited = true;
  l_widgets.clear();
  // The list stays empty here, so value() can't answer from a widget.
  if (b_childrenOnly) return;
  for (ui::Widget* w : Object().GetComponents<ui::Widget>()) l_widgets.emplace_back(w);
}

void TweenActive::EnsureInited() {
  // At design time the widgets may have changed since the last look.
  if (!b_inited || !engine::Application::IsPlaying()) init();
}

bool TweenActive::value() {
  EnsureInited();
  const engine::Transform& own = GetTransform();
  if (own.ChildCount() > 0 && b_includeChildren) return own.Child(0)->Object().ActiveSelf();
  for (const auto& ref : l_widgets) {
    // The first widget still alive answers for all of them.
    if (const ui::Widget* w = ref.Get()) return w->Enabled();
  }
  return Object().ActiveSelf();
}

void TweenActive::SetActive(bool _b) {
  EnsureInited();
  if (!b_childrenOnly) {
    for (const auto& ref : l_widgets) {
      if (ui::Widget* w = ref.Get()) w->SetEnabled(_b);
    }
  }
  if (b_includeChildren || b_childrenOnly) {
    // A snapshot: a child's OnEnable may reparent or create objects.
    const std::vector<engine::Transform*> children = GetTransform().Children().ToVector();
    for (engine::Transform* child : children) child->Object().SetActive(_b);
  }
}

TweenActive* TweenActive::Begin(float _delay, float _duration, bool _to, bool _from) {
  // Both ends are stored before the run starts, because a duration of 0 samples the end at once.
  from = _from;
  to = _to;
  BeginTweenRun(*this, _delay, _duration);
  return this;
}

void TweenActive::OnUpdate(float factor, bool /*isFinished*/) {
  // Between the ends nothing is touched, so the earlier state holds until one is reached.
  if (factor >= 1.0f) {
    value(to);
  } else if (factor <= 0.0f) {
    value(from);
  }
}
