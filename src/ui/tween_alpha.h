#pragma once

#include "ui/tweener.h"

namespace ui {

class Element;

/// Fades the widget or panel on its object from `from` to `to` (a widget first, when the object
/// has both). Without either it changes nothing.
class TweenAlpha : public Tweener {
 public:
  float from = 1.0f;
  float to = 1.0f;

  /// The alpha now (1 without a target).
  float Value() const;
  void SetValue(float alpha);

  /// Fades `object` from its alpha now to `alpha` over `duration`; 0 or less jumps there.
  static TweenAlpha* Begin(engine::SceneObject& object, float duration, float alpha);

  void SetStartToCurrentValue() override { from = Value(); }
  void SetEndToCurrentValue() override { to = Value(); }
  void SetCurrentValueToStart() override { SetValue(from); }
  void SetCurrentValueToEnd() override { SetValue(to); }

 protected:
  void OnUpdate(float factor, bool isFinished) override;

 private:
  Element* Target() const;
};

}  // namespace ui
