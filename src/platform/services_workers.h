#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

namespace platform::services {

/// The worker threads the services SDK completes its tasks on: one thread per task, as the
/// phone SDKs hand each completion to a pool. In synchronous mode (headless runs, see
/// engine::WebRequest::SetSynchronous) Run returns only once the task has run, so a run repeats;
/// a task may Run another (the nested one gets its own thread, so nothing waits on itself).
class ServicesWorkers {
 public:
  ServicesWorkers() = default;
  ServicesWorkers(const ServicesWorkers&) = delete;
  ServicesWorkers& operator=(const ServicesWorkers&) = delete;
  /// Stops and joins.
  ~ServicesWorkers();

  /// Runs `task` on a new worker thread; when `wait`, returns once it has run. A thread that
  /// cannot be started runs the task on the caller's thread instead, so it is never lost.
  void Run(std::function<void()> task, bool wait);
  /// Asks running tasks to stop (Sleep answers false at once), then joins every worker,
  /// including those that tasks start meanwhile.
  void StopAndJoin();
  /// Waits until no task is running. Not from a worker (it would wait for itself).
  void WaitIdle();
  /// Waits `seconds` unless stopped meanwhile; false when stopped.
  bool Sleep(double seconds);
  bool Stopping() const;
  /// True on a thread this SDK started (any instance).
  static bool OnWorker();

 private:
  struct Worker {
    std::thread thread;
    bool finished = false;
  };
  void ReapFinished(std::unique_lock<std::mutex>& lock);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::list<Worker> workers_;
  std::size_t running_ = 0;
  bool stopping_ = false;
};

}  // namespace platform::services
