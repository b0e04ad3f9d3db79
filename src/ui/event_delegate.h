#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ui {

/// Callbacks bound in scene data (a button's clicks, a tween's finish), run in the order added.
/// A run walks the callbacks present when it began; one-shot callbacks leave the list after
/// they ran; a callback that throws is logged and the rest still run. Main thread only.
class EventDelegateList {
 public:
  using Callback = std::function<void()>;

  /// Adds `callback`; the answer removes it again. Empty callbacks are ignored (answer 0).
  std::uint64_t Add(Callback callback, bool oneShot = false);
  /// Replaces every callback with `callback`.
  void Set(Callback callback);
  /// Removes the callback of `id`; false when it is not here.
  bool Remove(std::uint64_t id);
  void Clear();
  std::size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  /// Runs every callback.
  void Execute();

 private:
  struct Entry {
    std::uint64_t id;
    Callback callback;
    bool oneShot;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace ui
