#pragma once

#include "engine/animation_curve.h"
#include "engine/component.h"
#include "engine/scene_object.h"
#include "ui/event_delegate.h"

#include <cstdint>

namespace ui {

/// Once runs to the end and stops; Loop starts over; PingPong turns at each end.
enum class TweenStyle { Once, Loop, PingPong };
/// The easing applied to the raw factor before the curve.
enum class TweenMethod { Linear, EaseIn, EaseOut, EaseInOut, BounceIn, BounceOut };

/// The base tween component: it moves a raw factor between 0 and 1 over its duration and shows
/// the eased factor through OnUpdate. While it is enabled on an active object it runs: from the
/// moment it is played (or enabled, or reset) it waits its delay, then moves its factor towards
/// 1 (forward) or 0 (backward) on the engine's scaled time, or on unscaled time when it ignores
/// the time scale. A Once tween that reaches its end shows it as finished, disables itself and
/// runs its on-finished callbacks (Current() names it meanwhile). Disabling it stops it; its
/// next play waits its delay anew. A tween plays forward as soon as it is enabled (scene data
/// places tweens that run at once), so scene code disables the ones that wait to be played.
class Tweener : public engine::Component {
 public:
  /// The tween whose on-finished callbacks run now, or none.
  static Tweener* Current();

  /// The group number a named animation gathers tweens by.
  int Group() const { return group_; }
  void SetGroup(int group) { group_ = group; }
  /// Seconds to wait after a play before moving; values below 0 count as 0.
  float Delay() const { return delay_; }
  void SetDelay(float seconds);
  /// Seconds from one end to the other; 0 jumps at once.
  float Duration() const { return duration_; }
  void SetDuration(float seconds);
  bool IgnoreTimeScale() const { return ignoreTimeScale_; }
  void SetIgnoreTimeScale(bool ignore) { ignoreTimeScale_ = ignore; }
  /// Set in scene data: a named animation leaves this tween out of its duration.
  bool Ignored() const { return ignored_; }
  void SetIgnored(bool ignored) { ignored_ = ignored; }
  TweenStyle Style() const { return style_; }
  void SetStyle(TweenStyle style) { style_ = style; }
  TweenMethod Method() const { return method_; }
  void SetMethod(TweenMethod method) { method_ = method; }
  /// Applied after the method; a curve without keys leaves the factor as it is.
  const engine::AnimationCurve& Curve() const { return curve_; }
  void SetCurve(engine::AnimationCurve curve) { curve_ = std::move(curve); }

  /// The raw factor, 0..1.
  float Factor() const { return factor_; }
  /// Clamped to 0..1; shows nothing by itself (Sample does).
  void SetFactor(float factor);
  /// The factor's change per second, negative while playing backward.
  float AmountPerDelta() const;
  /// +1 forward, -1 backward.
  int Direction() const { return direction_; }
  /// True from the first frame of a run (its delay included) until a reset or a disable.
  bool HasStarted() const { return started_; }

  /// Delay plus duration; kinds that run longer say so.
  virtual float TotalDuration() const { return delay_ + duration_; }

  /// Enables it and plays towards 1 (forward) or 0; a run in progress turns without a new delay.
  void Play(bool forward);
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  /// Sets the direction without playing (ResetToBeginning goes to its start).
  void SetForward(bool forward) { direction_ = forward ? 1 : -1; }
  /// Plays in the direction opposite to the last one.
  void Toggle() { Play(direction_ < 0); }
  /// Back to the start of its direction (0 forward, 1 backward), shown at once; its next run
  /// waits its delay anew.
  void ResetToBeginning();
  /// Shows the eased `factor` now (as the end of a run when `isFinished`), without moving it.
  void Sample(float factor, bool isFinished);

  EventDelegateList& OnFinished() { return onFinished_; }

  /// Design-time hooks of kinds with a value: take the value shown now as the start or the end,
  /// or show the start or the end.
  virtual void SetStartToCurrentValue() {}
  virtual void SetEndToCurrentValue() {}
  virtual void SetCurrentValueToStart() {}
  virtual void SetCurrentValueToEnd() {}

  /// The tween of kind T on `object` (added when missing) set to run forward from 0 over
  /// `duration` once, enabled. Kinds give their own Begin that sets from and to.
  template <typename T>
  static T* BeginOn(engine::SceneObject& object, float duration) {
    T* tween = object.GetComponent<T>();
    if (tween == nullptr) tween = object.AddComponent<T>();
    tween->Restart(duration);
    return tween;
  }
  /// BeginOn, then `setup(tween)` sets from and to; a duration of 0 or less then shows the end
  /// at once, as finished, and disables the tween.
  template <typename T, typename Setup>
  static T* BeginOn(engine::SceneObject& object, float duration, Setup&& setup) {
    T* tween = BeginOn<T>(object, duration);
    setup(*tween);
    if (duration <= 0.0f) {
      tween->Sample(1.0f, true);
      tween->SetEnabled(false);
    }
    return tween;
  }

 protected:
  /// Shows the eased factor.
  virtual void OnUpdate(float factor, bool isFinished) = 0;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Mark();
  void Step();
  void Finish();
  void Restart(float duration);

  int group_ = 0;
  float delay_ = 0.0f;
  float duration_ = 1.0f;
  bool ignoreTimeScale_ = false;
  bool ignored_ = false;
  TweenStyle style_ = TweenStyle::Once;
  TweenMethod method_ = TweenMethod::Linear;
  engine::AnimationCurve curve_;
  EventDelegateList onFinished_;

  float factor_ = 0.0f;
  int direction_ = 1;
  bool started_ = false;
  double delayLeft_ = 0.0;
  double lastScaled_ = 0.0;
  double lastUnscaled_ = 0.0;
};

}  // namespace ui
