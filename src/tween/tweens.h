#pragma once

#include "tween/manager.h"
#include "tween/sequence.h"
#include "tween/tween.h"
#include "tween/tweener.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

namespace tween {

/// Makes tweens that play on their own (see Tween for when they begin). Each answers the tween
/// so the caller can set it up, keep it, pause it or kill it; dropping the answer is fine, the
/// Manager holds it until it ends.
class Tweens {
 public:
  /// A value tween from the getter's value (read when it begins) to `end`.
  template <typename T>
  static std::shared_ptr<Tweener<T>> To(typename Tweener<T>::Getter getter, typename Tweener<T>::Setter setter, T end,
                                        float duration) {
    return Make<Tweener<T>>(std::move(getter), std::move(setter), end, duration);
  }
  /// An empty sequence, to fill before the next update.
  static std::shared_ptr<Sequence> NewSequence() { return Make<Sequence>(); }
  /// `seconds` of nothing; with OnStart or OnComplete it becomes a timed call.
  static std::shared_ptr<Tween> Interval(float seconds) { return Make<Tween>(seconds); }
  /// Calls `callback` once `delay` seconds have passed (scaled time unless `ignoreTimeScale`).
  /// Give it an id (SetId) to cancel it by name with Kill.
  static std::shared_ptr<Tween> DelayedCall(float delay, Tween::Callback callback, bool ignoreTimeScale = false);
  /// Calls `callback` in the `frames`-th update from now (1: the next frame); at least 1.
  static std::shared_ptr<Tween> CallAfterFrames(int frames, Tween::Callback callback);
  /// A tween of kind T (a Tween subclass) built from `args`, handed to the Manager.
  template <typename T, typename... Args>
  static std::shared_ptr<T> Make(Args&&... args) {
    auto tween = std::make_shared<T>(std::forward<Args>(args)...);
    Manager::Add(tween);
    return tween;
  }

  /// Kills the playing tweens named `id` (not those inside sequences); answers how many.
  static int Kill(std::string_view id, bool complete = false) { return Manager::Kill(id, complete); }
  static void KillAll(bool complete = false) { Manager::KillAll(complete); }
  /// Tweens playing on their own (paused ones included).
  static std::size_t Count() { return Manager::Count(); }
};

}  // namespace tween
