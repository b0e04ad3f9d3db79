#pragma once

#include "tween/tween.h"

#include <glm/common.hpp>

#include <functional>
#include <utility>

namespace tween {

/// Moves a value from where it is when the tween begins to `end`, through a getter and a
/// setter. T is float or a glm vector.
template <typename T>
class Tweener : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  Tweener(Getter getter, Setter setter, T end, float duration)
      : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

  /// The value it started from (read when it began).
  const T& StartValue() const { return start_; }
  const T& EndValue() const { return end_; }

 protected:
  void OnBegin() override {
    if (getter_) start_ = getter_();
  }
  void Apply(float factor) override {
    if (setter_) Run([this, factor] { setter_(glm::mix(start_, end_, factor)); }, "setter");
  }

 private:
  Getter getter_;
  Setter setter_;
  T start_{};
  T end_;
};

}  // namespace tween
