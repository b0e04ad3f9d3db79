#pragma once

namespace engine {

/// The processor cores this process may run on (its affinity, not the machine's count), at least 1.
int UsableCores();

/// Lowers the calling thread's priority, and that of the threads it starts from now on, so
/// background work (sound synthesis, the save key) takes only what the main thread and the
/// renderer leave of the cores. Any thread; best effort.
void LowerThisThreadsPriority();

/// Lower still: the calling thread (and the threads it starts) runs only on time no other
/// thread of the machine wants, for long work nothing waits on (the window's sound synthesis).
/// Any thread; best effort.
void RunThisThreadWhenIdle();

}  // namespace engine
