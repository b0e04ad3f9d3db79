#pragma once

namespace tween {

/// The shape of a tween's progress over its duration.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  OutBack,
};

/// The eased progress for linear progress `t` in 0..1; 0 maps to 0 and 1 to 1 for every ease.
float Evaluate(Ease ease, float t);

}  // namespace tween
