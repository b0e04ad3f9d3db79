#pragma once

// The save store's sealing: an entry's bytes as stored, encrypted or digested, with the header
// and the entry name bound in.

#include "platform/save_backend.h"
#include "platform/save_keys.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform::save_detail {

enum class Kind : std::uint8_t { Text = 1, Texture = 2 };

/// The bytes to store for `data` under `name`: sealed with `key`, or plain with a digest when
/// there is none; none, with `reason`, on failure.
std::optional<Bytes> Seal(Kind kind, std::string_view name, std::span<const std::uint8_t> data, const Key* key,
                          std::string& reason);

/// The data of the entry `name` of kind `kind` read from `backend`.
SaveRead<Bytes> Open(Backend& backend, Kind kind, std::string_view name, const SaveConfig& config);

}  // namespace platform::save_detail
