#pragma once

#include "ui/value_tweener.h"

namespace ui {

class Element;

/// Fades the widget or panel on its object from `from` to `to` (a widget first, when the object
/// has both). Without either it changes nothing.
class TweenAlpha : public ValueTweener<float> {
 public:
  TweenAlpha() : ValueTweener(1.0f, 1.0f) {}

  /// The alpha now (1 without a target).
  float Value() const override;
  void SetValue(float alpha) override;

  /// Fades `object` from its alpha now to `alpha` over `duration`; 0 or less jumps there.
  static TweenAlpha* Begin(engine::SceneObject& object, float duration, float alpha);

 private:
  Element* Target() const;
};

}  // namespace ui
