#include "platform/services_workers.h"

#include <memory>
#include <system_error>
#include <vector>

namespace platform::services {
namespace {
thread_local bool onWorker = false;
}  // namespace

ServicesWorkers::~ServicesWorkers() { StopAndJoin(); }

bool ServicesWorkers::OnWorker() { return onWorker; }

void ServicesWorkers::Run(std::function<void()> task, bool wait) {
  auto done = std::make_shared<bool>(false);
  std::unique_lock lock(mutex_);
  ReapFinished(lock);
  running_++;
  workers_.emplace_back();
  const auto self = std::prev(workers_.end());
  auto body = [this, self, done, task = std::move(task)] {
    onWorker = true;
    task();
    {
      std::lock_guard guard(mutex_);
      *done = true;
      running_--;
      self->finished = true;
    }
    changed_.notify_all();
  };
  try {
    self->thread = std::thread(body);
  } catch (const std::system_error&) {
    // No thread to be had: better on this thread than never (reaped like a finished worker).
    lock.unlock();
    const bool was = onWorker;
    body();
    onWorker = was;
    return;
  }
  if (wait) changed_.wait(lock, [&done] { return *done; });
}

void ServicesWorkers::ReapFinished(std::unique_lock<std::mutex>& lock) {
  std::vector<std::thread> finished;
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (it->finished) {
      finished.push_back(std::move(it->thread));
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
  if (finished.empty()) return;
  // A finished worker only has its return left; join outside the lock all the same.
  lock.unlock();
  for (std::thread& thread : finished) {
    if (thread.joinable()) thread.join();
  }
  lock.lock();
}

void ServicesWorkers::StopAndJoin() {
  std::unique_lock lock(mutex_);
  stopping_ = true;
  changed_.notify_all();
  while (!workers_.empty()) {
    std::list<Worker> taken;
    taken.splice(taken.end(), workers_);
    lock.unlock();
    for (Worker& worker : taken) {
      if (worker.thread.joinable()) worker.thread.join();
    }
    lock.lock();
  }
}

void ServicesWorkers::WaitIdle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return running_ == 0; });
}

bool ServicesWorkers::Sleep(double seconds) {
  std::unique_lock lock(mutex_);
  if (seconds > 0.0) {
    changed_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
  }
  return !stopping_;
}

bool ServicesWorkers::Stopping() const {
  std::lock_guard lock(mutex_);
  return stopping_;
}

}  // namespace platform::services
