#pragma once

#include "ui/tweener.h"

#include <glm/common.hpp>

namespace ui {

/// A tween that moves one value of its object from `from` to `to` (T is float or a glm
/// vector); kinds say where the value lives through Value and SetValue.
template <typename T>
class ValueTweener : public Tweener {
 public:
  T from{};
  T to{};

  /// The value shown now.
  virtual T Value() const = 0;
  virtual void SetValue(T value) = 0;

  void SetStartToCurrentValue() override { from = Value(); }
  void SetEndToCurrentValue() override { to = Value(); }
  void SetCurrentValueToStart() override { SetValue(from); }
  void SetCurrentValueToEnd() override { SetValue(to); }

 protected:
  ValueTweener(T start, T end) : from(start), to(end) {}
  void OnUpdate(float factor, bool /*isFinished*/) override { SetValue(glm::mix(from, to, factor)); }
};

}  // namespace ui
