#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/subscriptions.h"

namespace ui {
class Widget;
}

/// Dims a button that offers a rewarded video while none is ready; a dimmed button still takes
/// taps (the scene binds them to the screen's own handler).
class GreedyVideoButton : public engine::Component {
 public:
  /// The alpha of a dimmed button, here and on the game view's draw button.
  static constexpr float kDimmedAlpha = 0.4f;
  /// The button's widget; its alpha shows availability.
  engine::Ref<ui::Widget> uiWidget;

  /// Alpha 1 when `b`, 0.4 otherwise.
  void enable(bool b);
  /// Shows whether a rewarded video can be shown now.
  void reset();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscriptions subscriptions_;
};
