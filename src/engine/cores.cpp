#include "engine/cores.h"

#include <algorithm>
#include <sched.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace engine {

int UsableCores() {
  static const int cores = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  }();
  return cores;
}

void LowerThisThreadsPriority() {
  // On Linux the nice value belongs to the thread, and threads it starts inherit it. Raising it
  // needs no privilege; failing only leaves the thread as it was.
  constexpr int kBackgroundNice = 10;
  const auto thread = static_cast<id_t>(gettid());
  const int now = getpriority(PRIO_PROCESS, thread);
  if (now < kBackgroundNice) setpriority(PRIO_PROCESS, thread, kBackgroundNice);
}

void RunThisThreadWhenIdle() {
  // SCHED_IDLE needs no privilege and is inherited by the threads started afterwards.
  sched_param none{};
  if (sched_setscheduler(0, SCHED_IDLE, &none) != 0) LowerThisThreadsPriority();
}

}  // namespace engine
