#pragma once

namespace engine {

/// The processor cores this process may run on (its affinity, not the machine's count), at least 1.
int UsableCores();

}  // namespace engine
