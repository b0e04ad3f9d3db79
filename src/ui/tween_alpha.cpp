/*
 * Fades a widget or panel by looking its Element up afresh at each read and write, so no pointer
 * is kept between frames.
 */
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

TweenAlpha* TweenAlpha::Begin(engine::SceneObject& object, float duration, float alpha) {
  return BeginOn<TweenAlpha>(object, duration, [&](TweenAlpha& t) {
    // Value reads t's own target, so BeginOn must have found or added t first.
    t.from = t.Value();
    t.to = alpha;
  });
}

}  // namespace ui
