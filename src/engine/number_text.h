#pragma once

#include <string>

namespace engine {

/// How ShortestText lays out the digits; both give the fewest digits that read back.
enum class ShortestLayout {
  /// Fixed or scientific, whichever is shorter ("123456792", "1e-04"): data files and messages.
  Compact,
  /// printf's %g rule ("1.2345679e+08", "0.0001"): log lines that mirror the C# runtime's.
  General,
};

/// The shortest text that reads back to exactly `value` ("65", "0.5", "65.01667"). Non-finite
/// values come out as "inf", "-inf" and "nan"; formats that spell them otherwise check first.
std::string ShortestText(float value, ShortestLayout layout = ShortestLayout::Compact);
std::string ShortestText(double value, ShortestLayout layout = ShortestLayout::Compact);

}  // namespace engine
