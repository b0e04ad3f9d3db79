#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Base64 with the standard alphabet and "=" padding.
class Base64 {
 public:
  /// The Base64 text of `bytes` (empty for none).
  static std::string Encode(std::span<const std::uint8_t> bytes);
  /// The bytes of `text`; white space (space, tab, CR, LF) anywhere is skipped. None for any
  /// other character outside the alphabet, a length that is not a multiple of 4 or misplaced padding.
  static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace platform
