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

namespace {

// On Linux the nice value belongs to the thread, and threads it starts inherit it. Raising it
// needs no privilege; failing only leaves the thread as it was.
void RaiseThisThreadsNiceTo(int nice) {
  const auto thread = static_cast<id_t>(gettid());
  if (getpriority(PRIO_PROCESS, thread) < nice) setpriority(PRIO_PROCESS, thread, nice);
}

}  // namespace

void LowerThisThreadsPriority() { RaiseThisThreadsNiceTo(10); }

void RunThisThreadLast() { RaiseThisThreadsNiceTo(19); }

}  // namespace engine
