#include "ads/ad_log_text.h"

#include <charconv>
#include <cmath>

std::string AdLogNumber(double value) {
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (std::isnan(value)) return "NaN";
  // The timers are floats by contract; print what a float holds, not the double's digits.
  const auto f = static_cast<float>(value);
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f, std::chars_format::general);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

const char* AdLogFlag(bool value) { return value ? "True" : "False"; }
