/*
 * Runs coroutines in steps, each lasting from one wait to the next. Starting a routine makes a
 * task that holds its frame and resumes it at once; the awaiter it reaches writes on the current
 * task what it waits for, and the per-frame walks resume the task once that is met. Nested
 * routines share one task, whose leaf is the innermost. Ended tasks are only marked and stay
 * listed until Collect erases them, so the walks can go by index while routines start others;
 * Collect must not run inside a walk.
 */
#include "engine/routine.h"

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/log.h"

#include <algorithm>
#include <cassert>
#include <string>

namespace engine {
namespace {

detail::RoutineTask* current = nullptr;
// Slack for summed frame times that land just short: a target of 1.0 counts as reached at
// 0.99999995.
constexpr double kTimeEpsilon = 1e-7;

detail::RoutineTask& CurrentTask() {
  assert(current && "a routine awaited outside a running routine");
  return *current;
}

// The owner pointer may dangle, so the liveness is checked before the owner is touched.
std::string Describe(const detail::RoutineTask& task) {
  if (task.ownerLife && task.ownerLife->alive && task.owner) {
    return task.owner->TypeName() + " on \"" + task.owner->Name() + "\"";
  }
  return "a destroyed component";
}

}  // namespace

// --- Routine --------------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> parent) {
  detail::RoutineTask& task = CurrentTask();
  handle_.promise().continuation = parent;
  handle_.promise().task = &task;
  // With the child as leaf, a wait inside it later resumes the child and not the parent. Returning
  // its handle starts it within the same step.
  task.leaf = handle_;
  return handle_;
}

// Runs when the parent continues, so a child's exception climbs one routine at a time until
// something catches it or it ends the root, where Resume logs it.
void Routine::await_resume() {
  if (handle_ && handle_.promise().exception) std::rethrow_exception(handle_.promise().exception);
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  // A child passes control straight back to its parent in the same step. Only a routine without a
  // continuation, the root, finishes the task and returns to Resume.
  if (p.continuation) {
    if (p.task) p.task->leaf = p.continuation;
    return p.continuation;
  }
  if (p.task) p.task->finished = true;
  return std::noop_coroutine();
}

// --- Awaiters -------------------------------------------------------------------------------

void Wait::await_suspend(std::coroutine_handle<>) const {
  detail::RoutineTask& t = CurrentTask();
  t.wait = detail::WaitKind::GameTime;
  t.target = Time::Elapsed() + seconds;
  // ResumeWaiting passes over a task until its frame number exceeds this one, so even a wait of 0
  // seconds lasts into a later frame.
  t.frame = Time::FrameCount();
}

void WaitRealtime::await_suspend(std::coroutine_handle<>) const {
  detail::RoutineTask& t = CurrentTask();
  t.wait = detail::WaitKind::RealTime;
  t.target = Time::RealtimeSinceStartup() + seconds;
  t.frame = Time::FrameCount();
}

void NextFrame::await_suspend(std::coroutine_handle<>) const {
  detail::RoutineTask& t = CurrentTask();
  t.wait = detail::WaitKind::NextFrame;
  t.frame = Time::FrameCount();
}

void FrameEnd::await_suspend(std::coroutine_handle<>) const {
  detail::RoutineTask& t = CurrentTask();
  t.wait = detail::WaitKind::FrameEnd;
  // Awaited in frame 7 before its end, this records 7; awaited during the frame-end walk or
  // outside a frame, it records 8.
  const bool alreadyThere = Engine::Get().Routines().InFrameEnd() || !Engine::Get().InFrame();
  t.frame = Time::FrameCount() + (alreadyThere ? 1 : 0);
}

std::uint64_t WaitUntil::Park(std::function<bool()> predicate) {
  static std::uint64_t nextTicket = 0;
  detail::RoutineTask& t = CurrentTask();
  // Tickets are not reused, so each awaiter finds its own predicate even when several are parked.
  t.parked.emplace_back(++nextTicket, std::move(predicate));
  return nextTicket;
}

void WaitUntil::await_suspend(std::coroutine_handle<>) const {
  detail::RoutineTask& t = CurrentTask();
  t.wait = detail::WaitKind::Until;
  t.until = nullptr;  // a WaitUntil awaited a second time has nothing left: it is over at once
  const auto it =
      std::find_if(t.parked.begin(), t.parked.end(), [this](const auto& entry) { return entry.first == ticket_; });
  if (it != t.parked.end()) {
    t.until = std::move(it->second);
    t.parked.erase(it);
  }
  t.frame = Time::FrameCount();
}

// --- Scheduler ------------------------------------------------------------------------------

detail::RoutineTask* RoutineScheduler::Current() { return current; }

RoutineScheduler::~RoutineScheduler() {
  for (auto& t : tasks_) Destroy(*t);
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  // An empty routine gets the handle with id 0, which tests false.
  if (!routine.Valid()) return {};
  auto task = std::make_unique<detail::RoutineTask>();
  task->id = nextId_++;
  task->owner = &owner;
  task->ownerLife = owner.LifeState();
  task->root = routine.Release();
  task->root.promise().task = task.get();
  task->leaf = task->root;
  task->counted = true;
  owner.routineCount_++;
  detail::RoutineTask& t = *task;
  // Listed before its first step, so that step can already stop it by owner. The reference stays
  // valid when nested starts grow the vector, because the task itself lives on the heap.
  tasks_.push_back(std::move(task));
  Resume(t);
  return {t.id};
}

void RoutineScheduler::Resume(detail::RoutineTask& task) {
  // Steps nest when a routine starts another, so the outer task must become current again
  // afterwards.
  detail::RoutineTask* outer = current;
  current = &task;
  task.running = true;
  // The old wait is cleared before resuming, since the awaiter reached in this step writes the new
  // one.
  task.wait = detail::WaitKind::None;
  task.until = nullptr;
  task.leaf.resume();
  task.running = false;
  current = outer;
  if (task.finished) {
    if (auto e = task.root.promise().exception) {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& ex) {
        Log::Error("Routine of " + Describe(task) + " failed: " + ex.what());
      } catch (...) {
        Log::Error("Routine of " + Describe(task) + " failed");
      }
    }
    Destroy(task);
  } else if (task.stopRequested) {
    Destroy(task);
  }
}

// Repeating this changes nothing more: the root handle is emptied and the owner's count drops
// once. A dead owner's count is left alone because its memory may be gone.
void RoutineScheduler::Destroy(detail::RoutineTask& task) {
  if (task.root) {
    // The root's frame owns the children it awaits, so this frees the whole chain.
    task.root.destroy();
    task.root = {};
  }
  task.finished = true;
  task.until = nullptr;
  task.parked.clear();
  if (task.counted) {
    task.counted = false;
    if (task.ownerLife->alive) task.owner->routineCount_--;
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& t : tasks_) {
    if (t->id != handle.id || t->finished) continue;
    // A coroutine's frame must not be destroyed while it executes, so a running task is only
    // marked and Resume destroys it when the step ends.
    if (t->running) {
      t->stopRequested = true;
    } else {
      Destroy(*t);
    }
    return;
  }
}

void RoutineScheduler::StopAll(const Component& owner) {
  // Most components start no routine; their teardown must not walk everyone's.
  if (owner.routineCount_ == 0) return;
  for (std::size_t i = 0; i < tasks_.size(); i++) {
    detail::RoutineTask& t = *tasks_[i];
    if (t.owner != &owner || t.finished) continue;
    if (t.running) {
      t.stopRequested = true;
    } else {
      Destroy(t);
    }
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  for (const auto& t : tasks_) {
    // A task marked to stop already answers false, even while its last step is still going.
    if (t->id == handle.id) return !t->finished && !t->stopRequested;
  }
  return false;
}

void RoutineScheduler::ResumeWaiting(std::int64_t frame, double gameTime, double realTime) {
  // Routines started during this walk already ran to their first wait.
  const std::size_t count = tasks_.size();
  for (std::size_t i = 0; i < count; i++) {
    detail::RoutineTask& t = *tasks_[i];
    if (t.finished || t.running || t.stopRequested || t.frame >= frame) continue;
    // Checked before the wait, so a routine is not resumed, nor its predicate asked, once its
    // owner is destroyed.
    if (!t.ownerLife->alive) {
      Destroy(t);
      continue;
    }
    bool ready = false;
    switch (t.wait) {
      case detail::WaitKind::NextFrame:
        ready = true;
        break;
      case detail::WaitKind::GameTime:
        ready = gameTime + kTimeEpsilon >= t.target;
        break;
      case detail::WaitKind::RealTime:
        ready = realTime + kTimeEpsilon >= t.target;
        break;
      // The predicate is asked outside the coroutine, so the routine cannot catch what it throws:
      // the error is logged and the routine ends. A missing predicate counts as met.
      case detail::WaitKind::Until: {
        try {
          ready = !t.until || t.until();
        } catch (const std::exception& e) {
          Log::Error("Routine of " + Describe(t) + " failed: " + e.what());
          Destroy(t);
          continue;
        }
        break;
      }
      case detail::WaitKind::None:
      case detail::WaitKind::FrameEnd:
        break;
    }
    if (ready) Resume(*tasks_[i]);
  }
}

void RoutineScheduler::ResumeFrameEnd(std::int64_t frame) {
  inFrameEnd_ = true;
  const std::size_t count = tasks_.size();
  for (std::size_t i = 0; i < count; i++) {
    detail::RoutineTask& t = *tasks_[i];
    if (t.finished || t.running || t.stopRequested || t.wait != detail::WaitKind::FrameEnd) continue;
    // A wait recorded for frame 8 is left alone in frame 7's walk and taken at 8 or later.
    if (t.frame > frame) continue;
    if (!t.ownerLife->alive) {
      Destroy(t);
      continue;
    }
    Resume(t);
  }
  inFrameEnd_ = false;
}

void RoutineScheduler::Collect() {
  std::erase_if(tasks_, [](const auto& t) { return t->finished; });
}

// A task marked to stop still counts until its running step ends and it is destroyed.
std::size_t RoutineScheduler::Count() const {
  return static_cast<std::size_t>(
      std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->finished; }));
}

}  // namespace engine
