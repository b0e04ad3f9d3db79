/*
 * Maps linear progress to eased progress with one closed formula per curve and keeps no state. The
 * input is clamped first, so progress outside 0..1 gives the curve's end value. The in-out curves
 * join two halves at t = 0.5, where both give 0.5.
 */
#include "tween/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tween {

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  constexpr float kHalfPi = std::numbers::pi_v<float> * 0.5f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float u = 1.0f - t;
      return 1.0f - 4.0f * u * u * u;
    }
    case Ease::InSine:
      return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return 0.5f - 0.5f * std::cos(t * std::numbers::pi_v<float>);
    case Ease::OutBack: {
      // The usual overshoot of about 10 % before settling.
      constexpr float kS = 1.70158f;
      const float u = t - 1.0f;
      // u runs from -1 to 0: at -1 the bracket is -1 and the result 0, at 0 the result is 1.
      return 1.0f + u * u * ((kS + 1.0f) * u + kS);
    }
  }
  // A value outside the enum eases linearly.
  return t;
}

}  // namespace tween
