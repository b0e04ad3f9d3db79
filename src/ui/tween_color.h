#pragma once

#include "engine/draw_list.h"
#include "ui/tweener.h"

namespace ui {

class Widget;

/// Tints the widget on its object from `from` to `to` (alpha included); it can also move the
/// blend colour and the gamma, each only when its flag is set. Without a widget it changes
/// nothing.
class TweenColor : public Tweener {
 public:
  engine::Color from{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color to{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color blendFrom{1.0f, 1.0f, 1.0f, 0.0f};
  engine::Color blendTo{1.0f, 1.0f, 1.0f, 0.0f};
  float gammaFrom = 1.0f;
  float gammaTo = 1.0f;
  bool tweenColor = true;
  bool tweenBlend = false;
  bool tweenGamma = false;

  /// The widget's colour now (white without one).
  engine::Color Value() const;
  void SetValue(engine::Color color);

  /// Tints `object` from its colour now to `color` over `duration`; 0 or less jumps there.
  static TweenColor* Begin(engine::SceneObject& object, float duration, engine::Color color);
  /// The same towards a colour, a blend colour and a gamma, each only when its flag is set;
  /// each starts from the widget's value now.
  static TweenColor* Begin(engine::SceneObject& object, float duration, engine::Color color, engine::Color blend,
                           float gamma, bool useColor, bool useBlend, bool useGamma);

  void SetStartToCurrentValue() override;
  void SetEndToCurrentValue() override;
  void SetCurrentValueToStart() override;
  void SetCurrentValueToEnd() override;

 protected:
  void OnUpdate(float factor, bool isFinished) override;

 private:
  void Show(engine::Color color, engine::Color blend, float gamma);
};

}  // namespace ui
