// ConfigValue's readings in each kind and the dependency statuses' names, declared in
// online_services.h.

#include "engine/number_text.h"
#include "platform/online_services.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace platform::services {
namespace {

// The result is a view into the caller's text, so it must not outlive it.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// The whole trimmed text must be a number: "12abc" gives none, as do empty text and values beyond
// 64 bits. from_chars accepts no leading plus, so it is removed first.
std::optional<std::int64_t> WholeOf(std::string_view text) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Follows the same rules as WholeOf, but also takes fractions and exponents such as "1e3".
std::optional<double> RealOf(std::string_view text) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// A double read as a whole number: truncated, and 0 when it has no 64-bit whole part.
std::int64_t Truncated(double value) {
  // Casting a double outside the 64-bit range is undefined, so the range is tested first. The
  // upper test includes 2^63, the first value too large, while -2^63 itself still fits.
  if (!std::isfinite(value) || value >= 9223372036854775808.0 || value < -9223372036854775808.0) return 0;
  return static_cast<std::int64_t>(value);
}

std::string Lowered(std::string_view text) {
  std::string out(Trimmed(text));
  // The lambda takes unsigned char because tolower is undefined for negative char values, which
  // bytes above 127 may be.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

const char* Name(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired:
      return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached only by a value that matches none of the enumerators.
  return "UnavailableOther";
}

// A config value without content reads as empty text here, and as 0 or false in the other
// readings.
std::string ConfigValue::StringValue() const {
  if (!value_) return {};
  struct Visitor {
    std::string operator()(const std::string& v) const { return v; }
    std::string operator()(std::int64_t v) const { return std::to_string(v); }
    std::string operator()(double v) const { return engine::ShortestText(v); }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
  };
  return std::visit(Visitor{}, *value_);
}

std::int64_t ConfigValue::LongValue() const {
  if (!value_) return 0;
  struct Visitor {
    std::int64_t operator()(const std::string& v) const {
      // Whole numbers are tried first because a double cannot hold each 64-bit value:
      // "9007199254740993" would come back as 9007199254740992. Text too large for 64 bits fails
      // here, is read as a double and ends as 0 in Truncated.
      if (const auto whole = WholeOf(v)) return *whole;
      // "2.5" reads as 2, like the number 2.5 does.
      if (const auto real = RealOf(v)) return Truncated(*real);
      return 0;
    }
    std::int64_t operator()(std::int64_t v) const { return v; }
    std::int64_t operator()(double v) const { return Truncated(v); }
    std::int64_t operator()(bool v) const { return v ? 1 : 0; }
  };
  return std::visit(Visitor{}, *value_);
}

double ConfigValue::DoubleValue() const {
  if (!value_) return 0.0;
  struct Visitor {
    // Text that is not entirely a number reads as 0.
    double operator()(const std::string& v) const { return RealOf(v).value_or(0.0); }
    double operator()(std::int64_t v) const { return static_cast<double>(v); }
    double operator()(double v) const { return v; }
    double operator()(bool v) const { return v ? 1.0 : 0.0; }
  };
  return std::visit(Visitor{}, *value_);
}

bool ConfigValue::BooleanValue() const {
  if (!value_) return false;
  struct Visitor {
    bool operator()(const std::string& v) const {
      // Text counts as true only as "true", in whatever letter case, or "1", with outer white
      // space ignored. So "2" is false although the number 2 is true.
      const std::string text = Lowered(v);
      return text == "true" || text == "1";
    }
    bool operator()(std::int64_t v) const { return v != 0; }
    // NaN compares unequal to 0, so without its own test it would read as true.
    bool operator()(double v) const { return v != 0.0 && !std::isnan(v); }
    bool operator()(bool v) const { return v; }
  };
  return std::visit(Visitor{}, *value_);
}

// Changes the source on a copy, so the value it is called on keeps its own.
ConfigValue ConfigValue::WithSource(Source source) const {
  ConfigValue copy = *this;
  copy.source_ = source;
  return copy;
}

}  // namespace platform::services
