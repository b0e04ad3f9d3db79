#include "ui_animation/ui_button_colors.h"

#include "engine/application.h"
#include "ui/input_camera.h"
#include "ui/tween_color.h"
#include "ui/widget.h"

UIButtonColors* UIButtonColors::current = nullptr;

void UIButtonColors::OnInit() {
  mInitDone = true;
  if (l_entries.empty()) l_entries.emplace_back();
  const ui::Widget* first = Object().GetComponentInChildren<ui::Widget>(true);
  for (Entry& entry : l_entries) {
    if (!entry.l_targets.empty()) continue;
    entry.l_targets.push_back(Target{engine::Ref<engine::SceneObject>(&Object()), true});
    if (first == nullptr) continue;
    entry.normal_color = first->Color();
    entry.normal_blend = first->BlendColor();
    entry.normal_gamma = first->Gamma();
    entry.pressed_color = first->Color();
  }
}

void UIButtonColors::SetState(State state, bool instant) {
  if (!mInitDone) OnInit();
  if (state == mState && engine::Application::IsPlaying()) return;
  mState = state;
  UpdateColor(instant);
}

void UIButtonColors::CollectWidgets(const Entry& entry) {
  _widgets.clear();
  for (const Target& target : entry.l_targets) {
    engine::SceneObject* go = target.go.Get();
    if (go == nullptr) continue;
    // Hidden parts too, so a face shown later matches the rest of the button.
    const std::vector<ui::Widget*> found =
        target.b_includeChildren ? go->GetComponentsInChildren<ui::Widget>(true) : go->GetComponents<ui::Widget>();
    _widgets.insert(_widgets.end(), found.begin(), found.end());
  }
}

void UIButtonColors::UpdateColor(bool instant) {
  const bool playing = engine::Application::IsPlaying();
  for (const Entry& entry : l_entries) {
    engine::Color color = entry.normal_color;
    engine::Color blend = entry.normal_blend;
    float gamma = entry.normal_gamma;
    float duration = duration_released;
    if (mState == State::Pressed) {
      color = entry.pressed_color;
      blend = entry.pressed_blend;
      gamma = entry.pressed_gamma;
      duration = duration_pressed;
    } else if (mState == State::Disabled) {
      color = entry.disabled_color;
      blend = entry.disabled_blend;
      gamma = entry.disabled_gamma;
      duration = duration_disabled;
    }
    CollectWidgets(entry);
    for (ui::Widget* w : _widgets) {
      engine::SceneObject& go = w->Object();
      // A colour tween left running (on an object hidden mid-press) would undo a direct set when
      // it runs again, so an instant change ends it at the new look instead.
      if (!instant && playing) {
        ui::TweenColor::Begin(go, duration, color, blend, gamma, entry.b_tweenColor, entry.b_tweenBlend,
                              entry.b_tweenGamma);
      } else if (playing && go.GetComponent<ui::TweenColor>() != nullptr) {
        ui::TweenColor::Begin(go, 0.0f, color, blend, gamma, entry.b_tweenColor, entry.b_tweenBlend,
                              entry.b_tweenGamma);
      } else {
        // The UI is drawn afresh every frame, so no panel needs refreshing.
        if (entry.b_tweenColor) w->SetColor(color);
        if (entry.b_tweenBlend) w->SetBlendColor(blend);
        if (entry.b_tweenGamma) w->SetGamma(gamma);
      }
    }
  }
  _widgets.clear();
}

void UIButtonColors::SetCallback(std::function<void()> callback) { onClick.Set(std::move(callback)); }

void UIButtonColors::OnCreate() {
  // Disabled in the scene data: it never starts, yet must look disabled from the first frame.
  if (!isEnabled()) {
    if (!mInitDone) OnInit();
    SetState(State::Disabled, true);
  }
}

void UIButtonColors::OnStart() {
  if (!mInitDone) OnInit();
  if (!isEnabled()) SetState(State::Disabled, true);
}

void UIButtonColors::OnEnable() {
  // A button enabled again is usable again and must not keep looking disabled until touched.
  if (mInitDone && mState == State::Disabled) SetState(State::Normal, true);
  const ui::Touch* touch = ui::InputCamera::CurrentTouch();
  if (touch != nullptr && touch->pressed.Get() == &Object()) OnPress(true);
}

void UIButtonColors::OnDisable() {
  if (mInitDone) SetState(State::Normal, true);
}

void UIButtonColors::OnPress(bool pressed) {
  if (!isEnabled() || ui::InputCamera::CurrentTouch() == nullptr) return;
  SetState(pressed ? State::Pressed : State::Normal, false);
}

void UIButtonColors::OnDragOver() {
  // Only the button the touch went down on: the release goes to that one alone, so any other
  // would stay pressed.
  const ui::Touch* touch = ui::InputCamera::CurrentTouch();
  if (isEnabled() && touch != nullptr && touch->pressed.Get() == &Object()) SetState(State::Pressed, false);
}

void UIButtonColors::OnDragOut() {
  if (isEnabled()) SetState(State::Normal, false);
}

void UIButtonColors::OnClick() {
  if (!isEnabled() || current != nullptr) return;
  current = this;
  onClick.Execute();
  current = nullptr;
}
