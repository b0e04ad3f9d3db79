#include "ui/tween_alpha.h"

#include "ui/element.h"
#include "ui/panel.h"
#include "ui/widget.h"

namespace ui {

Element* TweenAlpha::Target() const {
  if (Widget* w = GetComponent<Widget>()) return w;
  return GetComponent<Panel>();
}

float TweenAlpha::Value() const {
  const Element* e = Target();
  return e != nullptr ? e->Alpha() : 1.0f;
}

void TweenAlpha::SetValue(float alpha) {
  if (Element* e = Target()) e->SetAlpha(alpha);
}

void TweenAlpha::OnUpdate(float factor, bool /*isFinished*/) { SetValue(from + (to - from) * factor); }

TweenAlpha* TweenAlpha::Begin(engine::SceneObject& object, float duration, float alpha) {
  TweenAlpha* t = BeginOn<TweenAlpha>(object, duration);
  t->from = t->Value();
  t->to = alpha;
  if (duration <= 0.0f) {
    t->Sample(1.0f, true);
    t->SetEnabled(false);
  }
  return t;
}

}  // namespace ui
