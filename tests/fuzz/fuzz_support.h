#pragma once

// What every fuzz target shares: the input as text, a quiet console, and a round-trip check that
// stops the run as a crash (so libFuzzer keeps the input) when a value does not come back.

#include "engine/log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// Every rejected input logs an error; printing them all would slow the run to a crawl.
inline void QuietLog() { engine::Log::SetConsole(false); }

/// Aborts, naming the broken promise, when `ok` is false.
inline void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace fuzz

// Each target quiets the log once, before the first input.
#define SLUGGER_FUZZ_QUIET_INIT                        \
  extern "C" int LLVMFuzzerInitialize(int*, char***) { \
    fuzz::QuietLog();                                  \
    return 0;                                          \
  }
