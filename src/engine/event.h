#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace engine {

/// Names one callback of one Event; zero is "no callback".
struct EventToken {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(EventToken, EventToken) = default;
};

namespace detail {
inline std::uint64_t NextEventTokenId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace detail

/// A list of callbacks, raised in the order they were added. Main thread only.
/// A raise walks the callbacks present when it began: callbacks added during it wait for the
/// next raise, callbacks removed during it are skipped. Raising an empty list does nothing.
template <typename... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  /// Adds `callback`; the token removes it again.
  EventToken Add(Callback callback) {
    EventToken token{detail::NextEventTokenId()};
    entries_.push_back({token, std::move(callback), false});
    return token;
  }

  /// Removes the callback of `token`; false when it is not in this list.
  bool Remove(EventToken token) {
    if (!token) return false;
    for (Entry& e : entries_) {
      if (e.token == token && !e.removed) {
        e.removed = true;
        removedCount_++;
        Compact();
        return true;
      }
    }
    return false;
  }

  /// Calls every callback with `args`.
  template <typename... A>
  void Raise(A&&... args) {
    // Entries live in a deque so that an Add during the raise moves nothing already there.
    const std::size_t count = entries_.size();
    depth_++;
    struct Leave {
      Event* self;
      ~Leave() {
        self->depth_--;
        self->Compact();
      }
    } leave{this};
    for (std::size_t i = 0; i < count; i++) {
      if (!entries_[i].removed) entries_[i].callback(args...);
    }
  }

  std::size_t Count() const { return entries_.size() - removedCount_; }
  bool Empty() const { return Count() == 0; }
  void Clear() {
    for (Entry& e : entries_) e.removed = true;
    removedCount_ = entries_.size();
    Compact();
  }

 private:
  struct Entry {
    EventToken token;
    Callback callback;
    bool removed;
  };

  void Compact() {
    if (depth_ > 0 || removedCount_ == 0) return;
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    removedCount_ = 0;
  }

  std::deque<Entry> entries_;
  std::size_t removedCount_ = 0;
  int depth_ = 0;
};

}  // namespace engine
