#pragma once

#include "ui/tweener.h"

/// Jitters its object around its local origin (the camera shake of a strong hit): every sample
/// puts it at a new random offset within the amplitude, which goes from `from` to `to`; at
/// either end of the run it sits exactly at the origin.
class TweenShake : public ui::Tweener {
 public:
  /// Amplitudes in local position units.
  float from = 0.0f;
  float to = 0.0f;

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};
