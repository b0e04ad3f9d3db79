#pragma once

#include "engine/ref.h"
#include "ui/tweener.h"

#include <string>
#include <vector>

/// One named animation: tweens played together, timed by their own delays and durations.
/// A plain record owned by its UITweenerAnimation's list; entries of `twns` may be missing
/// (destroyed tweens), and every operation skips them.
struct UITweenerCollection {
  std::vector<engine::Ref<ui::Tweener>> twns;
  std::string s_name = "default";
  int i_group = 0;

  /// Plays every tween towards its end (forward) or its start; with `_reset` each first jumps to
  /// where the play starts from. Answers the longest total duration played (ignored tweens
  /// included), 0 for none.
  float Play(bool _forward, bool _reset);
  /// Jumps every tween to its end (forward) or its start and stops it.
  void Finish(bool _forward);
  /// Stops every tween where it is.
  void Stop();
  /// The longest total duration of the tweens not marked ignored; 0 for none.
  float Duration() const;
  /// Gives every tween and the collection the group number `_i`.
  void SetGroup(int _i);
  /// True while some tween is enabled on an object active in the hierarchy.
  bool IsPlaying() const;
  /// Moves every delay back by the first tween's delay, so the sequence starts at once.
  void ResetDelay();

 private:
  /// The present tweens, sorted by total duration (longest first when `descending`).
  std::vector<ui::Tweener*> Sorted(bool descending) const;
};
