/*
 * Drives a widget's colour, blend colour and gamma from one eased factor. OnUpdate mixes all three
 * pairs and Show writes those whose flag is set; the start and end hooks use the same path. The
 * widget is looked up at each call.
 */
#include "ui/tween_color.h"

#include "ui/widget.h"

namespace ui {

engine::Color TweenColor::Value() const {
  const Widget* w = GetComponent<Widget>();
  return w != nullptr ? w->Color() : engine::Color{};
}

void TweenColor::SetValue(engine::Color color) {
  if (Widget* w = GetComponent<Widget>()) w->SetColor(color);
}

void TweenColor::Show(engine::Color color, engine::Color blend, float gamma) {
  Widget* w = GetComponent<Widget>();
  if (w == nullptr) return;
  if (tweenColor) w->SetColor(color);
  if (tweenBlend) w->SetBlendColor(blend);
  if (tweenGamma) w->SetGamma(gamma);
}

void TweenColor::OnUpdate(float factor, bool /*isFinished*/) {
  // All three are mixed even when unused; gamma from 1 to 2 at factor 0.25 gives 1.25.
  Show(engine::Mix(from, to, factor), engine::Mix(blendFrom, blendTo, factor),
       gammaFrom + (gammaTo - gammaFrom) * factor);
}

void TweenColor::SetStartToCurrentValue() {
  if (const Widget* w = GetComponent<Widget>()) {
    // All three are captured whatever the flags say, so a flag switched on later has a matching
    // start.
    from = w->Color();
    blendFrom = w->BlendColor();
    gammaFrom = w->Gamma();
  }
}

void TweenColor::SetEndToCurrentValue() {
  if (const Widget* w = GetComponent<Widget>()) {
    to = w->Color();
    blendTo = w->BlendColor();
    gammaTo = w->Gamma();
  }
}

void TweenColor::SetCurrentValueToStart() { Show(from, blendFrom, gammaFrom); }

void TweenColor::SetCurrentValueToEnd() { Show(to, blendTo, gammaTo); }

TweenColor* TweenColor::Begin(engine::SceneObject& object, float duration, engine::Color color) {
  const Widget* w = object.GetComponent<Widget>();
  // Blend colour and gamma aim at their present values, and their flags are off, so only the
  // colour moves.
  return Begin(object, duration, color, w ? w->BlendColor() : engine::Color{1.0f, 1.0f, 1.0f, 0.0f},
               w ? w->Gamma() : 1.0f, true, false, false);
}

TweenColor* TweenColor::Begin(engine::SceneObject& object, float duration, engine::Color color, engine::Color blend,
                              float gamma, bool useColor, bool useBlend, bool useGamma) {
  return BeginOn<TweenColor>(object, duration, [&](TweenColor& t) {
    // BeginOn may return a tween already used, so each flag is set again.
    t.tweenColor = useColor;
    t.tweenBlend = useBlend;
    t.tweenGamma = useGamma;
    t.SetStartToCurrentValue();
    t.to = color;
    t.blendTo = blend;
    t.gammaTo = gamma;
  });
}

}  // namespace ui
