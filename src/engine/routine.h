#pragma once

#include "engine/ref.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;

namespace detail {
struct RoutineTask;
}

/// A routine: a coroutine that waits across frames. A function returning Routine is started by
/// a component (Component::StartRoutine), which owns it; it runs at once up to its first wait.
/// `co_await` of another Routine runs that one to its end first, and rethrows what it threw.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() { exception = std::current_exception(); }

    std::coroutine_handle<> continuation;
    std::exception_ptr exception;
    detail::RoutineTask* task = nullptr;
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it as a child of the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent);
  void await_resume();

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle h) : handle_(h) {}
  Handle Release() { return std::exchange(handle_, {}); }

  Handle handle_;
};

/// Names a started routine, to stop it or ask whether it still runs.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

namespace detail {

enum class WaitKind { None, NextFrame, GameTime, RealTime, Until, FrameEnd };

struct RoutineTask {
  std::uint64_t id = 0;
  Component* owner = nullptr;
  std::shared_ptr<Liveness> ownerLife;
  Routine::Handle root;
  std::coroutine_handle<> leaf;  // the innermost routine, resumed when the wait is over
  WaitKind wait = WaitKind::None;
  double target = 0.0;     // time to reach, for GameTime and RealTime
  std::int64_t frame = 0;  // frame of the suspension, or the frame to reach for FrameEnd
  std::function<bool()> until;
  // Predicates of WaitUntil awaiters made in this routine and not yet awaited, by ticket.
  std::vector<std::pair<std::uint64_t, std::function<bool()>>> parked;
  bool finished = false;
  bool running = false;
  bool stopRequested = false;
  bool counted = false;  // counted in its owner's routines
};

}  // namespace detail

/// Waits `seconds` of scaled game time (never ends while the time scale is 0).
struct Wait {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const;
  void await_resume() const noexcept {}
};

/// Waits `seconds` of unscaled real time.
struct WaitRealtime {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const;
  void await_resume() const noexcept {}
};

/// Waits until the next frame's routine step.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const;
  void await_resume() const noexcept {}
};

/// Waits until the end of this frame, after rendering (the next frame's end when already there).
struct FrameEnd {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const;
  void await_resume() const noexcept {}
};

/// Waits until `predicate` answers true; it is asked once per frame, from the next frame on.
/// Make it inside the routine that awaits it, and await it once.
///
/// GCC 12 destroys temporaries of a `co_await` operand twice, so neither this awaiter nor the
/// predicate may own anything: capture by reference what the predicate reads (a routine's locals
/// live as long as its wait), e.g. `co_await WaitUntil{[&request] { return request->IsDone(); }};`.
class WaitUntil {
 public:
  template <typename Predicate>
  // NOLINTNEXTLINE(bugprone-forwarding-reference-overload): only a predicate matches, never a WaitUntil
  requires std::is_invocable_r_v<bool, Predicate&> WaitUntil(
      Predicate&& predicate)  // NOLINT(google-explicit-constructor): reads as a wait
      : ticket_(Park(std::function<bool()>(std::forward<Predicate>(predicate)))) {
    static_assert(std::is_trivially_destructible_v<std::remove_cvref_t<Predicate>>,
                  "WaitUntil: capture by reference; an owning predicate is destroyed twice");
  }

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const;
  void await_resume() const noexcept {}

 private:
  // The predicate is parked in the routine's task, keeping this type trivially destructible.
  static std::uint64_t Park(std::function<bool()> predicate);
  std::uint64_t ticket_;
};
static_assert(std::is_trivially_destructible_v<WaitUntil>);

/// Runs the routines of all components. Owned by the Engine; main thread only.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  /// Starts `routine` for `owner` and runs it up to its first wait.
  RoutineHandle Start(Component& owner, Routine routine);
  /// Stops one routine; its frame is destroyed now, or after its current step when it is running.
  void Stop(RoutineHandle handle);
  /// Stops every routine `owner` started.
  void StopAll(const Component& owner);
  bool IsRunning(RoutineHandle handle) const;

  /// Resumes the routines whose wait (next frame, times, predicates) is over.
  void ResumeWaiting(std::int64_t frame, double gameTime, double realTime);
  /// Resumes the routines waiting for this frame's end.
  void ResumeFrameEnd(std::int64_t frame);
  /// Frees the finished and stopped routines.
  void Collect();

  std::size_t Count() const;
  bool InFrameEnd() const { return inFrameEnd_; }

  /// The routine being resumed now; awaiters record their wait on it.
  static detail::RoutineTask* Current();

 private:
  void Resume(detail::RoutineTask& task);
  void Destroy(detail::RoutineTask& task);

  std::vector<std::unique_ptr<detail::RoutineTask>> tasks_;
  std::uint64_t nextId_ = 1;
  bool inFrameEnd_ = false;
};

}  // namespace engine
