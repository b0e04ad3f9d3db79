#pragma once

namespace engine {

/// The processor cores this process may run on (its affinity, not the machine's count), at least 1.
int UsableCores();

/// Lowers the calling thread's priority, and that of the threads it starts from now on, so
/// background work (sound synthesis, the save key) takes only what the main thread and the
/// renderer leave of the cores. Any thread; best effort.
void LowerThisThreadsPriority();

/// Lower still (the lowest nice value), for long work nothing waits on (the window's sound
/// synthesis): it gives way to the other background work too, yet still moves on a machine
/// that is busy with other programs. Any thread; best effort.
void RunThisThreadLast();

}  // namespace engine
