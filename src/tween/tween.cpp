/*
 * Runs the clock and life cycle of a single tween. Time changes only in MoveTo, which begins,
 * renders, updates and completes the tween in that order, whether the Manager, a sequence, Kill or
 * Complete calls it. User callbacks go through Run and may kill the tween, so killed_ is tested
 * again after each stage.
 */
#include "tween/tween.h"

#include "engine/log.h"
#include "tween/settings.h"

#include <algorithm>
#include <exception>
#include <string>

namespace tween {
namespace {

// Delays and durations are floats while the clock sums doubles; without a little slack a
// delay of 0.1 s would begin one frame late.
constexpr double kSlack = 1e-6;

}  // namespace

// With 0.0f as its first argument, std::max also turns a NaN duration into 0.
Tween::Tween(float duration) : duration_(std::max(0.0f, duration)), ease_(Settings::DefaultEase()) {}

Tween& Tween::SetId(std::string id) {
  id_ = std::move(id);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // The position is time_ - delay_, so a new delay after the beginning would make the tween jump.
  if (!begun_) delay_ = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
  ignoreTimeScale_ = ignore;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  autoKill_ = autoKill;
  return *this;
}

Tween& Tween::OnStart(Callback callback) {
  onStart_ = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(Callback callback) {
  onUpdate_ = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(Callback callback) {
  onComplete_ = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(Callback callback) {
  onKill_ = std::move(callback);
  return *this;
}

float Tween::Elapsed() const {
  if (!begun_) return 0.0f;
  // With a delay of 1 s and time_ at 1.5 s this answers 0.5.
  return static_cast<float>(std::clamp(time_ - delay_, 0.0, static_cast<double>(Duration())));
}

void Tween::Play() {
  if (!killed_) paused_ = false;
}

void Tween::Pause() {
  if (!killed_) paused_ = true;
}

void Tween::Kill(bool complete) {
  if (killed_) return;
  if (nested_) {
    engine::Log::Warning("tween: a tween inside a sequence ends with its sequence; Kill ignored");
    return;
  }
  // Keep this tween alive while its own callbacks run.
  std::shared_ptr<Tween> self = weak_from_this().lock();
  if (complete && !completed_) MoveTo(Span());
  FinishKill();
}

void Tween::Complete() {
  if (killed_ || nested_) return;
  std::shared_ptr<Tween> self = weak_from_this().lock();
  MoveTo(Span());
  // MoveTo may return early when a callback kills the tween, so completion is tested, not assumed.
  if (completed_ && autoKill_) FinishKill();
}

void Tween::FinishKill() {
  if (killed_) return;
  // Set before the callback, so a Kill from inside OnKill returns at once and OnKill runs once.
  killed_ = true;
  Run(onKill_, "OnKill");
}

void Tween::MoveTo(double time) {
  if (killed_) return;
  touched_ = true;
  const double span = Span();
  time = std::clamp(time, 0.0, span);
  // Ending within the slack counts as the exact end, so the last Render gets full progress and the
  // completion test below holds.
  if (time > span - kSlack) time = span;
  const double previous = begun_ ? time_ - delay_ : 0.0;
  time_ = time;
  if (!begun_) {
    // During the delay only the time is stored; nothing is shown and no callback runs.
    if (time < static_cast<double>(delay_) - kSlack) return;
    begun_ = true;
    OnBegin();
    Run(onStart_, "OnStart");
    if (killed_) return;
  }
  // The slack can begin a tween just before its delay is over, which would give a negative
  // position.
  Render(previous, std::max(0.0, time - delay_));
  if (killed_) return;
  Run(onUpdate_, "OnUpdate");
  if (killed_) return;
  if (time >= span && !completed_) {
    // Set before the callback, so Complete or Kill(true) called inside OnComplete does not run it
    // again.
    completed_ = true;
    Run(onComplete_, "OnComplete");
  }
}

void Tween::Render(double /*previous*/, double position) {
  const double duration = Duration();
  // A tween without duration shows its end at once, which also avoids dividing 0 by 0.
  const float linear = duration > 0.0 ? static_cast<float>(std::min(1.0, position / duration)) : 1.0f;
  Apply(Evaluate(ease_, linear));
}

void Tween::Run(const Callback& callback, const char* what) {
  if (!callback) return;
  // A callback that throws must not stop the Manager's loop, or the tweens after it would miss
  // their update.
  try {
    callback();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("tween: ") + what + " callback failed: " + e.what());
  } catch (...) {
    engine::Log::Error(std::string("tween: ") + what + " callback failed");
  }
}

}  // namespace tween
