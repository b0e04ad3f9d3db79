#pragma once

#include "foundation/singleton_mono.h"

#include <deque>
#include <functional>
#include <mutex>

namespace Quorvel::Utils {

/// Runs actions on the main thread. Worker threads queue; the dispatcher drains every frame,
/// first in, first out. The queue's lock is held for one append or one removal, never while an
/// action runs, so an action may queue more.
class DoOnMainThread : public SingletonMono<DoOnMainThread> {
 public:
  /// Callable from any thread. Never runs `task` at once, not even on the main thread.
  static void QueueOnMainThread(std::function<void()> task);
  /// Runs the queued actions, those queued meanwhile included. An action that throws ends this
  /// drain (the engine logs it); the rest run in the next frame's.
  void HandleTasks();
  /// Does nothing; calling it through Instance() makes sure the dispatcher exists.
  void Initial() {}
  /// Actions waiting to run.
  static std::size_t PendingCount();

 protected:
  void OnStart() override;
  void Update() override { HandleTasks(); }

 private:
  static std::mutex& Lock();
  static std::deque<std::function<void()>>& Tasks();
};

}  // namespace Quorvel::Utils
