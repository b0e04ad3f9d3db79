#pragma once

#include <optional>
#include <string>
#include <string_view>

/// `value` as text by a numeric format string of the kind scene data carries:
/// - empty: the shortest text that reads back as the same float ("345", "0.5");
/// - standard: F/f fixed, N/n with thousands separators, D/d whole digits (whole numbers only),
///   G/g general, each with an optional precision ("F2", "N0", "D5");
/// - custom: a pattern of '0' (digit), '#' (optional digit), ',' (thousands) and '.' (decimal
///   point) with literal text around it ("#,##0", "0.00", "x000").
/// Rounding of shown digits is half away from zero. None for a format it does not know.
std::optional<std::string> FormatNumber(double value, std::string_view format);
