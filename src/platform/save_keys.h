#pragma once

// The save store's keys: one per store (its salt) and password, derived once per process.

#include "platform/save_backend.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace platform::save_detail {

using Key = std::array<std::uint8_t, 32>;

struct KeyResult {
  std::optional<Key> key;
  SaveStatus status = SaveStatus::Ok;
  std::string reason;
};

// Reads the store's salt (making one first when `create`) and answers the key for it and the
// password; PBKDF2 runs only when that pair was not seen before in this process.
KeyResult KeyFor(Backend& backend, const SaveConfig& config, bool create);

// Reads the store's salt (making one first when it has none) and starts deriving its key on a
// worker, which KeyFor then takes instead of deriving it again. False when nothing was started:
// no encryption or password, a key already known or on its way, or a salt that cannot be had.
// With `yieldToFrames` the worker runs at a lower priority.
bool StartDerivingKey(Backend& backend, const SaveConfig& config, bool yieldToFrames);

/// How many keys were derived in this process (those started on a worker included).
std::uint64_t KeyDerivationCount();

}  // namespace platform::save_detail
