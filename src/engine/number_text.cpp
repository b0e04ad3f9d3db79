#include "engine/number_text.h"

#include <charconv>
#include <system_error>

namespace engine {
namespace {

template <typename T>
std::string Shortest(T value, ShortestLayout layout) {
  // 64 bytes hold any double's shortest form, so to_chars cannot run out of room.
  char buffer[64];
  const auto result = layout == ShortestLayout::General
                          ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general)
                          : std::to_chars(buffer, buffer + sizeof buffer, value);
  return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("?");
}

}  // namespace

std::string ShortestText(float value, ShortestLayout layout) { return Shortest(value, layout); }
std::string ShortestText(double value, ShortestLayout layout) { return Shortest(value, layout); }

}  // namespace engine
