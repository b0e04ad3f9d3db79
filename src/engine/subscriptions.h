#pragma once

#include "engine/event.h"
#include "engine/ref.h"

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// The callbacks one owner has added to events, kept so they can be removed together (in
/// OnDisable, or when the owner switches to other events). Main thread only.
///
/// It does not remove them when it is destroyed: it cannot know whether an event went away
/// before it did (an adapter's lists die with the adapter). Callbacks added with Connect call
/// through a Ref, so one left behind does nothing once its owner is gone.
class Subscriptions {
 public:
  Subscriptions() = default;
  Subscriptions(const Subscriptions&) = delete;
  Subscriptions& operator=(const Subscriptions&) = delete;

  /// Adds `callback` to `event`.
  template <typename... Args, typename Callback>
  void Add(Event<Args...>& event, Callback&& callback) {
    const EventToken token = event.Add(std::forward<Callback>(callback));
    removers_.push_back([&event, token] { event.Remove(token); });
  }

  /// Adds a call of `owner`'s `member` to `event`, with the event's arguments; the call does
  /// nothing once `owner` is destroyed. `Owner` may be a base of the member's class whose Ref
  /// the caller already holds (the object must really be a `Target`).
  template <typename Owner, typename Target, typename... Args, typename... Params>
  void Connect(Event<Args...>& event, Ref<Owner> owner, void (Target::*member)(Params...)) {
    Add(event, [owner = std::move(owner), member](const Args&... args) {
      if (Owner* o = owner.Get()) (static_cast<Target*>(o)->*member)(args...);
    });
  }

  /// Removes every callback from its event.
  void RemoveAll() {
    for (const auto& remove : removers_) remove();
    removers_.clear();
  }

  /// Drops the tokens without touching their events, which are known to be gone.
  void Forget() { removers_.clear(); }

  std::size_t Count() const { return removers_.size(); }
  bool Empty() const { return removers_.empty(); }

 private:
  std::vector<std::function<void()>> removers_;
};

}  // namespace engine
