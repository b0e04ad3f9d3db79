/*
 * Turns a number into text under a format string, or answers none when the value or format is not
 * handled. FormatNumber picks the path: the shortest text for an empty format, Standard for one
 * known letter followed only by digits, and Custom for the rest. Fixed-point output goes through
 * FixedDigits, which gives unsigned digits, and Signed puts the minus back last, so grouping and
 * zero padding work on digits alone.
 */
#include "ui_animation/number_format.h"

#include "engine/number_text.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int kMaxPrecision = 15;

// The digits of |value| rounded to `decimals` places, half away from zero: whole and fraction.
void FixedDigits(double value, int decimals, std::string& whole, std::string& fraction) {
  // Rounding happens before printing because printf may round an exact half to even: 0.125 at 2
  // decimals becomes 12.5, then 13, and prints as 0.13, not 0.12.
  const double scale = std::pow(10.0, decimals);
  const double rounded = std::round(std::fabs(value) * scale) / scale;
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
  const std::string text(buffer);
  const std::size_t point = text.find('.');
  // Without a point the position is npos, so the whole text is taken and the fraction stays empty.
  whole = text.substr(0, point);
  fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
}

std::string Grouped(const std::string& whole) {
  std::string out;
  const std::size_t n = whole.size();
  for (std::size_t i = 0; i < n; i++) {
    // A comma goes in wherever the digits still to come are a multiple of three: 1234567 gets one
    // with 6 left and one with 3 left, giving 1,234,567.
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(whole[i]);
  }
  return out;
}

// An empty string counts as zero, so a number without fraction digits is judged by its whole part.
bool AllZero(const std::string& digits) { return digits.find_first_not_of('0') == std::string::npos; }

// The sign is dropped when every shown digit is zero: -0.001 as F2 reads 0.00.
std::string Signed(double value, bool zero, const std::string& body) {
  return value < 0.0 && !zero ? "-" + body : body;
}

std::string Shortest(double value) {
  const auto f = static_cast<float>(value);
  // Catches negative zero, and doubles too small for a float, before they reach ShortestText.
  if (f == 0.0f) return "0";
  return engine::ShortestText(f);
}

std::optional<std::string> Standard(double value, char kind, std::string_view precisionText) {
  // -1 marks a missing precision, which differs from an explicit 0: F shows two decimals, F0 none.
  int precision = -1;
  if (!precisionText.empty()) {
    precision = 0;
    for (char c : precisionText) {
      if (c < '0' || c > '9') return std::nullopt;
      precision = precision * 10 + (c - '0');
      // Checked after each digit, so a long run of digits is refused before the int can overflow.
      if (precision > kMaxPrecision) return std::nullopt;
    }
  }
  std::string whole;
  std::string fraction;
  switch (kind) {
    case 'F':
    case 'N': {
      FixedDigits(value, precision < 0 ? 2 : precision, whole, fraction);
      const bool zero = AllZero(whole) && AllZero(fraction);
      std::string body = kind == 'N' ? Grouped(whole) : whole;
      if (!fraction.empty()) body += "." + fraction;
      return Signed(value, zero, body);
    }
    case 'D': {
      if (value != std::trunc(value)) return std::nullopt;
      FixedDigits(value, 0, whole, fraction);
      // Padding counts digits only, so -42 as D5 is -00042.
      if (precision > 0 && static_cast<int>(whole.size()) < precision) {
        whole.insert(0, static_cast<std::size_t>(precision) - whole.size(), '0');
      }
      return Signed(value, AllZero(whole), whole);
    }
    case 'G': {
      if (precision <= 0) return Shortest(value);
      char buffer[64];
      // This form may switch to an exponent: 12345 as G2 gives 1.2E+04.
      std::snprintf(buffer, sizeof buffer, "%.*G", precision, value);
      return std::string(buffer);
    }
    default:
      return std::nullopt;
  }
}

bool IsPatternChar(char c) { return c == '0' || c == '#' || c == ',' || c == '.'; }

std::optional<std::string> Custom(double value, std::string_view format) {
  const std::size_t start = format.find_first_of("0#");
  if (start == std::string_view::npos) return std::nullopt;
  std::size_t end = start;
  while (end < format.size() && IsPatternChar(format[end])) end++;
  const std::string_view pattern = format.substr(start, end - start);
  if (pattern.find('.') != pattern.rfind('.')) return std::nullopt;

  const std::size_t point = pattern.find('.');
  const std::string_view integerPart = pattern.substr(0, point);
  const std::string_view fractionPart =
      point == std::string_view::npos ? std::string_view() : pattern.substr(point + 1);
  int minWhole = 0;
  for (char c : integerPart) minWhole += c == '0' ? 1 : 0;
  int minFraction = 0;
  int maxFraction = 0;
  for (char c : fractionPart) {
    // In 0.0# the minimum is 1 and the maximum 2, so 1.5 stays 1.5 and 1.25 keeps both digits.
    if (c == '0' && maxFraction == minFraction) minFraction++;
    if (c == '0' || c == '#') maxFraction++;
  }
  const bool group = integerPart.find(',') != std::string_view::npos;

  std::string whole;
  std::string fraction;
  FixedDigits(value, maxFraction, whole, fraction);
  const bool zero = AllZero(whole) && AllZero(fraction);
  while (static_cast<int>(fraction.size()) > minFraction && fraction.back() == '0') fraction.pop_back();
  // A pattern without a whole 0 drops a lone zero: 0.5 as #.## reads .5.
  if (whole == "0" && minWhole == 0) whole.clear();
  if (static_cast<int>(whole.size()) < minWhole)
    whole.insert(0, static_cast<std::size_t>(minWhole) - whole.size(), '0');
  // Grouping follows the padding, so padded zeros are grouped too: 42 as 0,000 reads 0,042.
  std::string body = group ? Grouped(whole) : whole;
  if (!fraction.empty()) body += "." + fraction;
  // Restores one digit when trimming removed them all, as for 0 under #.
  if (body.empty()) body = "0";
  // The minus stands after the literal prefix: -7 as x000 reads x-007.
  return std::string(format.substr(0, start)) + Signed(value, zero, body) + std::string(format.substr(end));
}

}  // namespace

std::optional<std::string> FormatNumber(double value, std::string_view format) {
  if (!std::isfinite(value)) return std::nullopt;
  if (format.empty()) return Shortest(value);
  const char first = format[0];
  if (std::string_view("FfNnDdGg").find(first) != std::string_view::npos &&
      format.substr(1).find_first_not_of("0123456789") == std::string_view::npos) {
    // Clearing bit 0x20 turns an ASCII lower-case letter into its capital, so Standard handles
    // capitals only.
    return Standard(value, static_cast<char>(first & ~0x20), format.substr(1));
  }
  return Custom(value, format);
}
