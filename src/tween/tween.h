#pragma once

#include "tween/ease.h"

#include <functional>
#include <memory>
#include <string>

namespace tween {

class Sequence;
class Manager;
class Tweens;

/// Something that runs over time: a delay, then `Duration()` seconds. The base class on its own
/// is an empty span of time (an interval); kinds that move values override Apply. Made through
/// Tweens (tween/tweens.h), which hands it to the Manager; it plays on its own from the next
/// update, or inside the Sequence it was added to. Main thread only.
///
/// A tween begins on the first update after it was made or played: that update shows it at its
/// time 0 and consumes no time, so what sits at time 0 never runs in the same update as the code
/// that made it. Every later update moves it by the frame's delta (scaled, unless it ignores the
/// time scale). Callbacks that throw are logged and the tween goes on.
class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Callback = std::function<void()>;

  /// A tween of `duration` seconds (negative counts as 0). Use Tweens to make one that plays.
  explicit Tween(float duration = 0.0f);
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  virtual ~Tween() = default;

  /// The name Tweens::Kill(id) finds it by; empty by default.
  Tween& SetId(std::string id);
  /// Seconds to wait before it begins; counts only before it began.
  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  /// True: moves on unscaled time (runs while the game is paused). Ignored inside a sequence.
  Tween& SetIgnoreTimeScale(bool ignore);
  /// False: stays, complete, after its end instead of being killed (default true).
  Tween& SetAutoKill(bool autoKill);
  /// Runs once, when the delay is over and the tween begins.
  Tween& OnStart(Callback callback);
  /// Runs after every step that showed the tween.
  Tween& OnUpdate(Callback callback);
  /// Runs once, when the tween reached its end.
  Tween& OnComplete(Callback callback);
  /// Runs once, when the tween is killed (also after completing with auto-kill).
  Tween& OnKill(Callback callback);

  const std::string& Id() const { return id_; }
  float Delay() const { return delay_; }
  Ease GetEase() const { return ease_; }
  bool IgnoresTimeScale() const { return ignoreTimeScale_; }
  /// Seconds from its beginning to its end, without the delay.
  virtual float Duration() const { return duration_; }
  /// Duration() (this library has no loops), the length a sequence gives it.
  float FullDuration() const { return Duration(); }
  /// Seconds moved since it began (0 before), at most Duration().
  float Elapsed() const;

  /// False once killed.
  bool IsActive() const { return !killed_; }
  /// Active, not paused and not yet complete.
  bool IsPlaying() const { return !killed_ && !paused_ && !completed_; }
  bool IsComplete() const { return completed_; }
  /// True once the delay was over and it began.
  bool HasBegun() const { return begun_; }
  /// Inside a sequence: then only the sequence plays, pauses and kills it.
  bool IsNested() const { return nested_; }

  /// Resumes a paused tween.
  void Play();
  void Pause();
  /// Stops it for good; with `complete`, first jumps to its end (running the callbacks on the way).
  void Kill(bool complete = false);
  /// Jumps to its end, running the callbacks on the way; then auto-kill applies.
  void Complete();

 protected:
  /// Shows the tween at eased progress `factor` (0..1).
  virtual void Apply(float /*factor*/) {}
  /// When it begins, before the first Apply (value tweens read their start here).
  virtual void OnBegin() {}
  /// Moves from the previous position to `position` (seconds of its own timeline, delay
  /// excluded). The base applies the eased progress; sequences walk their children.
  virtual void Render(double previous, double position);
  /// Runs `callback` with the failure logged instead of thrown.
  static void Run(const Callback& callback, const char* what);

 private:
  friend class Sequence;
  friend class Manager;
  friend class Tweens;

  /// Moves to `time` seconds of its timeline including the delay, clamped to its span.
  void MoveTo(double time);
  double Span() const { return static_cast<double>(delay_) + Duration(); }
  void FinishKill();

  std::string id_;
  float duration_;
  float delay_ = 0.0f;
  Ease ease_;
  bool ignoreTimeScale_ = false;
  bool autoKill_ = true;
  Callback onStart_;
  Callback onUpdate_;
  Callback onComplete_;
  Callback onKill_;

  double time_ = 0.0;     // position on the timeline, delay included
  bool touched_ = false;  // had its first update
  bool begun_ = false;
  bool completed_ = false;
  bool paused_ = false;
  bool killed_ = false;
  int framesLeft_ = -1;  // frame-counted call: updates to wait; -1 for a timed tween
  bool nested_ = false;
  // Handed to the Manager, which so refuses it twice without a search. It leaves the Manager
  // only for good (killed or nested), so the flag never clears.
  bool managed_ = false;
};

}  // namespace tween
