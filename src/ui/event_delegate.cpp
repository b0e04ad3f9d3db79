/*
 * Runs a list of callbacks in the order they were added. Each entry sits behind a shared pointer,
 * so a run can walk a snapshot while callbacks change the list. Removing an entry both marks it
 * and drops it from the list; the mark is how a run already under way learns to skip it.
 */
#include "ui/event_delegate.h"

#include "engine/log.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>

namespace ui {
namespace {

std::uint64_t NextId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

std::uint64_t EventDelegateList::Add(Callback callback, bool oneShot) {
  // Ids count up from 1, which leaves 0 free to mean that nothing was added.
  if (!callback) return 0;
  auto entry = std::make_shared<Entry>(Entry{NextId(), std::move(callback), oneShot});
  entries_.push_back(entry);
  return entry->id;
}

void EventDelegateList::Set(Callback callback) {
  Clear();
  Add(std::move(callback));
}

bool EventDelegateList::Remove(std::uint64_t id) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [id](const auto& e) { return e->id == id; });
  if (it == entries_.end()) return false;
  (*it)->removed = true;
  entries_.erase(it);
  return true;
}

void EventDelegateList::Clear() {
  for (auto& e : entries_) e->removed = true;
  entries_.clear();
}

void EventDelegateList::Execute() {
  // A copy: callbacks may add, remove or clear.
  const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
  for (const auto& entry : snapshot) {
    if (entry->removed) continue;
    // Leaves the list before its call, so a callback that runs the list again does not start
    // itself twice.
    if (entry->oneShot) Remove(entry->id);
    try {
      entry->callback();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("EventDelegate: a callback failed: ") + e.what());
    } catch (...) {
      engine::Log::Error("EventDelegate: a callback failed");
    }
  }
}

}  // namespace ui
