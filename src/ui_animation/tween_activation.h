#pragma once

#include "engine/ref.h"
#include "ui/tweener.h"
#include "ui/widget.h"

#include <vector>

/// What the position and transform tweens share: an element resting at an end of its run that
/// is set to switch off there (an off-screen panel) stops drawing, and comes back with the first
/// sample that leaves that end.
class TweenActivation {
 public:
  bool b_disableAtZero = false;
  bool b_includeChildrenDisableAtZero = false;
  bool b_disableAtOne = false;
  bool b_includeChildrenDisableAtOne = false;
  bool b_inited = false;
  bool b_active = false;
  /// The widgets on the tween's own object.
  std::vector<engine::Ref<ui::Widget>> l_widgets;

  /// Collects the widgets and, while the game runs, switches them on only past the start.
  void _OnInitActive(ui::Tweener& tween);
  /// Enables or disables the widgets, and with `_includeChildren` (de)activates the direct children.
  void _SetActive(ui::Tweener& tween, bool _b, bool _includeChildren);
  /// Before each sample: off at a switched-off end, else on again.
  void _OnUpdateActive(ui::Tweener& tween, float factor, bool isFinished);

 private:
  bool Used() const { return b_disableAtZero || b_disableAtOne; }
  bool AnyChildren() const { return b_includeChildrenDisableAtZero || b_includeChildrenDisableAtOne; }
  void Collect(ui::Tweener& tween);
};
