/*
 * Turns elapsed time into a factor between 0 and 1, eases it and hands it to the derived kind.
 * Step does this each frame: it takes the time since the last stamp, spends the delay, moves
 * factor_, and ends in Sample or Finish. Clearing started_ makes the next Step reload the delay,
 * and Mark keeps idle time out of it.
 */
#include "ui/tweener.h"

#include "engine/time.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {
namespace {

Tweener* current = nullptr;

// Within this of an end a run counts as there: factors are floats and times are summed frames.
constexpr float kEndSlack = 1e-5f;

// Four arcs of one parabola that meet at 1, as 7.5625 is 2.75 squared; between them the value dips
// to 0.75, 0.9375 and 0.984375.
float BounceOut(float t) {
  if (t < 1.0f / 2.75f) return 7.5625f * t * t;
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

float Ease(TweenMethod method, float t) {
  constexpr float kHalfPi = std::numbers::pi_v<float> * 0.5f;
  switch (method) {
    case TweenMethod::Linear:
      return t;
    case TweenMethod::EaseIn:
      return 1.0f - std::cos(t * kHalfPi);
    case TweenMethod::EaseOut:
      return std::sin(t * kHalfPi);
    case TweenMethod::EaseInOut:
      return 0.5f - 0.5f * std::cos(t * std::numbers::pi_v<float>);
    case TweenMethod::BounceIn:
      return 1.0f - BounceOut(1.0f - t);
    case TweenMethod::BounceOut:
      return BounceOut(t);
  }
  return t;
}

}  // namespace

Tweener* Tweener::Current() { return current; }

void Tweener::SetDelay(float seconds) { delay_ = std::max(0.0f, seconds); }

void Tweener::SetDuration(float seconds) { duration_ = std::max(0.0f, seconds); }

void Tweener::SetFactor(float factor) { factor_ = std::clamp(factor, 0.0f, 1.0f); }

float Tweener::AmountPerDelta() const {
  // A duration of 0.5 gives 2 per second; 1000 stands in for a duration of 0, avoiding the
  // division.
  const float amount = duration_ > 0.0f ? 1.0f / duration_ : 1000.0f;
  return direction_ > 0 ? amount : -amount;
}

// Stamps both clocks, so changing ignoreTimeScale_ later causes no jump.
void Tweener::Mark() {
  lastScaled_ = engine::Time::Elapsed();
  lastUnscaled_ = engine::Time::UnscaledElapsed();
}

void Tweener::OnEnable() {
  started_ = false;
  Mark();
}

void Tweener::OnDisable() { started_ = false; }

void Tweener::Update() { Step(); }

void Tweener::Play(bool forward) {
  direction_ = forward ? 1 : -1;
  // A tween already enabled keeps its delay and clocks and only changes direction.
  if (!Enabled()) {
    started_ = false;
    Mark();
    SetEnabled(true);
  }
  // Shown at once where it stands (after its delay, nothing yet), as the first frame would.
  if (IsActiveAndEnabled()) Step();
}

void Tweener::ResetToBeginning() {
  started_ = false;
  Mark();
  factor_ = direction_ < 0 ? 1.0f : 0.0f;
  Sample(factor_, false);
}

void Tweener::Restart(float duration) {
  started_ = false;
  SetDuration(duration);
  factor_ = 0.0f;
  direction_ = 1;
  style_ = TweenStyle::Once;
  // OnEnable does not run for a tween already enabled, so the clocks are stamped here. Delay,
  // method and curve stay as they were.
  Mark();
  if (!Enabled()) SetEnabled(true);
}

void Tweener::Sample(float factor, bool isFinished) {
  float value = Ease(method_, std::clamp(factor, 0.0f, 1.0f));
  if (curve_.Length() > 0) value = curve_.Evaluate(value);
  OnUpdate(value, isFinished);
}

void Tweener::Step() {
  const double scaled = engine::Time::Elapsed();
  const double unscaled = engine::Time::UnscaledElapsed();
  double dt = ignoreTimeScale_ ? unscaled - lastUnscaled_ : scaled - lastScaled_;
  lastScaled_ = scaled;
  lastUnscaled_ = unscaled;
  if (dt < 0.0) dt = 0.0;
  if (!started_) {
    started_ = true;
    delayLeft_ = delay_;
  }
  if (delayLeft_ > 0.0) {
    delayLeft_ -= dt;
    if (delayLeft_ > 1e-7) return;
    // Time beyond the delay goes into the motion: 0.1 left and a frame of 0.15 move it by 0.05.
    dt = std::max(0.0, -delayLeft_);
    delayLeft_ = 0.0;
  }

  // Without a duration, Once finishes now, while Loop and PingPong stay enabled and show the end
  // on each step.
  if (duration_ <= 0.0f) {
    factor_ = direction_ > 0 ? 1.0f : 0.0f;
    if (style_ == TweenStyle::Once) {
      Finish();
    } else {
      Sample(factor_, false);
    }
    return;
  }
  float f = factor_ + static_cast<float>(static_cast<double>(AmountPerDelta()) * dt);
  switch (style_) {
    case TweenStyle::Once:
      if ((direction_ > 0 && f >= 1.0f - kEndSlack) || (direction_ < 0 && f <= kEndSlack)) {
        factor_ = direction_ > 0 ? 1.0f : 0.0f;
        Finish();
        return;
      }
      break;
    case TweenStyle::Loop:
      // Keeps the overshoot: 1.25 becomes 0.25, and backward -0.25 becomes 0.75.
      if (f > 1.0f || f < 0.0f) f -= std::floor(f);
      break;
    case TweenStyle::PingPong:
      if (f > 1.0f) {
        // Reflects the overshoot at the end: 1.25 becomes 0.75, now moving down.
        f = 1.0f - (f - std::floor(f));
        direction_ = -direction_;
      } else if (f < 0.0f) {
        f = -f;
        f -= std::floor(f);
        direction_ = -direction_;
      }
      break;
  }
  factor_ = std::clamp(f, 0.0f, 1.0f);
  Sample(factor_, false);
}

void Tweener::Finish() {
  Sample(factor_, true);
  // Disabled before the callbacks, so one that plays this tween again starts a new run and is not
  // switched off afterwards.
  SetEnabled(false);
  // Nested finishes (a callback that plays another tween to its end) keep the outer one named.
  if (current == this) return;
  Tweener* before = current;
  current = this;
  onFinished_.Execute();
  current = before;
}

}  // namespace ui
