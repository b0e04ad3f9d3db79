#pragma once

#include "tween/ease.h"

namespace tween {

/// The library's settings, shared by every tween made after a change.
class Settings {
 public:
  /// The length of one fixed time step in seconds (default: the engine's fixed frame, 1/60 s).
  static float FixedTimeStep();
  /// Values of 0 or less, or not finite, are refused with a warning.
  static void SetFixedTimeStep(float seconds);
  /// The ease new tweens get (default Linear).
  static Ease DefaultEase();
  static void SetDefaultEase(Ease ease);
};

}  // namespace tween
