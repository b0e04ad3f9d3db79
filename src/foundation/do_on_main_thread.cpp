/*
 * Producers append closures to one mutex-guarded queue, and the per-frame drain takes them out
 * singly and runs them on its own thread.
 */
#include "foundation/do_on_main_thread.h"

namespace Quorvel::Utils {

// A function-local static is built on first use, so a task queued during static initialisation
// still finds its lock.
std::mutex& DoOnMainThread::Lock() {
  static std::mutex lock;
  return lock;
}

std::deque<std::function<void()>>& DoOnMainThread::Tasks() {
  static std::deque<std::function<void()>> tasks;
  return tasks;
}

void DoOnMainThread::QueueOnMainThread(std::function<void()> task) {
  std::lock_guard guard(Lock());
  Tasks().push_back(std::move(task));
}

std::size_t DoOnMainThread::PendingCount() {
  std::lock_guard guard(Lock());
  return Tasks().size();
}

void DoOnMainThread::HandleTasks() {
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard guard(Lock());
      if (Tasks().empty()) return;
      task = std::move(Tasks().front());
      Tasks().pop_front();
    }
    // An empty std::function is skipped, since calling it would throw std::bad_function_call.
    if (task) task();
  }
}

void DoOnMainThread::OnStart() { engine::KeepAcrossScenes(&Object()); }

}  // namespace Quorvel::Utils
