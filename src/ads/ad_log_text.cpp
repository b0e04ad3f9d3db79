#include "ads/ad_log_text.h"

#include "engine/number_text.h"

#include <cmath>

std::string AdLogNumber(double value) {
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (std::isnan(value)) return "NaN";
  // The timers are floats by contract; print what a float holds, not the double's digits.
  return engine::ShortestText(static_cast<float>(value), engine::ShortestLayout::General);
}

const char* AdLogFlag(bool value) { return value ? "True" : "False"; }
