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

// On Linux the nice value belongs to the thread, and threads it starts inherit it. Raising it
// needs no privilege; failing only leaves the thread as it was.
void LowerThisThreadsPriority() {
  constexpr int kBackgroundNice = 10;
  const auto thread = static_cast<id_t>(gettid());
  const int now = getpriority(PRIO_PROCESS, thread);
  if (now < kBackgroundNice) setpriority(PRIO_PROCESS, thread, kBackgroundNice);
}

void RunThisThreadLast() {
  constexpr int kLastNice = 19;
  const auto thread = static_cast<id_t>(gettid());
  if (getpriority(PRIO_PROCESS, thread) < kLastNice) setpriority(PRIO_PROCESS, thread, kLastNice);
}

}  // namespace engine
