/*
 * Switches a tween's widgets, and optionally its direct children, off at the chosen ends of the
 * run and on elsewhere. Each sample passes through _OnUpdateActive, which initialises on first
 * use; b_active remembers the last state set.
 */
#include "ui_animation/tween_activation.h"

#include "engine/application.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

void TweenActivation::Collect(ui::Tweener& tween) {
  l_widgets.clear();
  for (ui::Widget* w : tween.Object().GetComponents<ui::Widget>()) l_widgets.emplace_back(w);
}

void TweenActivation::_OnInitActive(ui::Tweener& tween) {
  if (!Used()) return;
  b_inited = true;
  Collect(tween);
  if (engine::Application::IsPlaying()) _SetActive(tween, tween.Factor() > 0.0f, AnyChildren());
}

void TweenActivation::_SetActive(ui::Tweener& tween, bool _b, bool _includeChildren) {
  // Outside play the widget list is gathered afresh on each call; during play the collected one is
  // reused.
  if (!engine::Application::IsPlaying()) Collect(tween);
  b_active = _b;
  for (const auto& ref : l_widgets) {
    if (ui::Widget* w = ref.Get()) w->SetEnabled(_b);
  }
  if (!_includeChildren) return;
  // A snapshot: a child's OnEnable may reparent or create objects.
  const std::vector<engine::Transform*> children = tween.GetTransform().Children().ToVector();
  for (engine::Transform* child : children) child->Object().SetActive(_b);
}

void TweenActivation::_OnUpdateActive(ui::Tweener& tween, float /*factor*/, bool /*isFinished*/) {
  if (!Used()) return;
  if (!b_inited) _OnInitActive(tween);
  const float raw = tween.Factor();
  // Exact comparison: only a factor resting on the end itself switches off.
  if (raw == 0.0f && b_disableAtZero) {
    _SetActive(tween, false, b_includeChildrenDisableAtZero);
  } else if (raw == 1.0f && b_disableAtOne) {
    _SetActive(tween, false, b_includeChildrenDisableAtOne);
  } else if (!b_active) {
    _SetActive(tween, true, AnyChildren());
  }
}
