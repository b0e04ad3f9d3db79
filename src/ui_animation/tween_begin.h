#pragma once

#include "ui/tweener.h"

/// The run of a kind's Begin, once it stored its from and to: waits `delay`, then runs forward
/// over `duration` from the start; a duration of 0 or less shows the end at once, finished, and
/// leaves the tween disabled.
inline void BeginTweenRun(ui::Tweener& tween, float delay, float duration) {
  tween.SetDelay(delay);
  // The beginning of the forward run this starts, whichever way the tween ran last.
  tween.SetForward(true);
  tween.ResetToBeginning();
  if (duration <= 0.0f) {
    tween.Sample(1.0f, true);
    tween.SetEnabled(false);
    return;
  }
  tween.SetDuration(duration);
  tween.PlayForward();
}
