/*
 * Builds a timeline of child tweens sorted by start time and plays it by moving each child to its
 * own local time. The adding methods check an item with Accept and store it with Place, which
 * marks it nested so that the Manager stops playing it. Once the sequence itself is moved, its
 * Render walks the items in order and the list no longer changes.
 */
#include "tween/sequence.h"

#include "engine/log.h"

#include <algorithm>
#include <cmath>

namespace tween {
namespace {

// A start time given as a float can lie a hair past the clock, as 0.1f does past 0.1; within this
// slack the item still starts in that update.
constexpr double kSlack = 1e-6;

// A tween of no length whose OnStart holds the callback: its first MoveTo begins and completes it,
// so it fires once.
std::shared_ptr<Tween> CallbackItem(Tween::Callback callback) {
  auto item = std::make_shared<Tween>(0.0f);
  item->OnStart(std::move(callback));
  return item;
}

}  // namespace

bool Sequence::Accept(const std::shared_ptr<Tween>& tween) {
  if (!tween) {
    engine::Log::Warning("tween: a sequence was given no tween");
    return false;
  }
  if (tween.get() == this) {
    engine::Log::Warning("tween: a sequence cannot hold itself");
    return false;
  }
  // Render refers to elements of items_ while callbacks run, so the list must not grow after the
  // first update.
  if (touched_ || !IsActive()) {
    engine::Log::Warning("tween: a sequence that already runs takes no more items");
    return false;
  }
  if (!tween->IsActive() || tween->IsNested() || tween->touched_) {
    engine::Log::Warning("tween: a tween that runs, was killed or sits in a sequence cannot join one");
    return false;
  }
  return true;
}

void Sequence::Place(double at, std::shared_ptr<Tween> tween) {
  tween->nested_ = true;
  // Span counts the child's delay: at 1 s, a delay of 0.5 s and a duration of 2 s put the end at
  // 3.5 s. It is read here once, so set the delay before adding.
  end_ = std::max(end_, at + tween->Span());
  // After every item that starts at or before `at`, so equal times keep the order of adding.
  auto it = std::upper_bound(items_.begin(), items_.end(), at, [](double t, const Item& item) { return t < item.at; });
  items_.insert(it, Item{at, std::move(tween)});
}

Sequence& Sequence::Append(std::shared_ptr<Tween> tween) {
  if (!Accept(tween)) return *this;
  // Saved before Place moves end_, for a later Join.
  lastAppendAt_ = end_;
  Place(end_, std::move(tween));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0f) {
    engine::Log::Warning("tween: an interval must be 0 s or more");
    return *this;
  }
  return Append(std::make_shared<Tween>(seconds));
}

Sequence& Sequence::AppendCallback(Callback callback) {
  auto item = CallbackItem(std::move(callback));
  if (!Accept(item)) return *this;
  // Leaves lastAppendAt_ alone: after a 2 s Append at 0 and a callback at 2, Join still starts at
  // 0.
  Place(end_, std::move(item));
  return *this;
}

Sequence& Sequence::Join(std::shared_ptr<Tween> tween) {
  if (!Accept(tween)) return *this;
  Place(lastAppendAt_, std::move(tween));
  return *this;
}

Sequence& Sequence::Insert(float at, std::shared_ptr<Tween> tween) {
  if (!Accept(tween)) return *this;
  // A negative or NaN time becomes 0.
  Place(std::max(0.0, static_cast<double>(at)), std::move(tween));
  return *this;
}

Sequence& Sequence::InsertCallback(float at, Callback callback) {
  return Insert(at, CallbackItem(std::move(callback)));
}

void Sequence::Render(double /*previous*/, double position) {
  // Walk by index: a callback may kill this sequence; items are never added once it runs.
  for (std::size_t i = 0; i < items_.size() && IsActive(); i++) {
    const Item& item = items_[i];
    Tween& child = *item.tween;
    if (child.IsComplete()) continue;
    const double local = position - item.at;
    if (local < -kSlack) break;  // this and every later item start after `position`
    // A large step finishes a child before the next begins: at position 2.5, a child at 1 with
    // span 1 is moved to 1, not 1.5.
    child.MoveTo(std::min(std::max(0.0, local), child.Span()));
  }
}

}  // namespace tween
