#pragma once

#include "tween/tween.h"

#include <memory>
#include <vector>

namespace tween {

/// Tweens, intervals and callbacks on one timeline. Items are added before the sequence begins
/// (adding later, or adding a tween that already runs or sits in another sequence, is refused
/// with a warning). Items that reach their time in the same update run in time order, and
/// items at the same time in the order they were added. The sequence's own ease is not used.
class Sequence : public Tween {
 public:
  Sequence() = default;

  /// Adds `tween` after everything added so far.
  Sequence& Append(std::shared_ptr<Tween> tween);
  /// Adds `seconds` of nothing after everything added so far.
  Sequence& AppendInterval(float seconds);
  /// Adds `callback` at the current end.
  Sequence& AppendCallback(Callback callback);
  /// Adds `tween` at the start time of the item appended last (0 when none was).
  Sequence& Join(std::shared_ptr<Tween> tween);
  /// Adds `tween` at `at` seconds; the end of the sequence moves out when needed.
  Sequence& Insert(float at, std::shared_ptr<Tween> tween);
  /// Adds `callback` at `at` seconds.
  Sequence& InsertCallback(float at, Callback callback);

  /// The end of its last item.
  float Duration() const override { return static_cast<float>(end_); }
  /// The number of items (callbacks and intervals included).
  std::size_t ItemCount() const { return items_.size(); }

 protected:
  void Render(double previous, double position) override;

 private:
  struct Item {
    double at;
    std::shared_ptr<Tween> tween;
  };
  bool Accept(const std::shared_ptr<Tween>& tween);
  void Place(double at, std::shared_ptr<Tween> tween);

  std::vector<Item> items_;  // by start time, then by the order of adding
  double end_ = 0.0;
  double lastAppendAt_ = 0.0;
};

}  // namespace tween
