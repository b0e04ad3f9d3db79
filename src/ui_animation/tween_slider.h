#pragma once

#include "engine/ref.h"
#include "ui/progress_bar.h"
#include "ui/tweener.h"

#include <functional>

/// Runs the slider (or progress bar) on its object through repeated fills: the value shown is
/// the fractional part of a number going from `from` to `to`, and each whole number passed
/// during a run is told to OnRoundTrip.
class TweenSlider : public ui::Tweener {
 public:
  float from = 0.0f;
  float to = 0.0f;
  std::function<void(int)> OnRoundTrip;
  /// Ends empty instead of full.
  bool b_setZeroWhenFull = false;
  engine::Ref<ui::ProgressBar> m_slider;
  int i_lastVal = 0;

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};
