/*
 * Reads JSON from text, a resource or a file and reports failures as values with a reason instead
 * of exceptions. The two readers fetch the text and hand it to ParseJson, where syntax and the
 * kind of the top value are checked. JsonField and JsonNumber then check single fields of the
 * parsed document, building their messages from the path the caller gives.
 */
#include "engine/json_data.h"

#include "engine/bounded_read.h"
#include "engine/resources.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>
#include <type_traits>

namespace engine {
namespace {

// nlohmann says "[json.exception.parse_error.101] parse error at line 1, column 5: <why>"; keep
// from "at line" on, which already names the place.
std::string SyntaxError(const char* what) {
  std::string_view message(what);
  if (const std::size_t at = message.find("at line "); at != std::string_view::npos) {
    return "not valid JSON " + std::string(message.substr(at));
  }
  // Messages without a place lose only their bracketed id: "[json.exception.out_of_range.406]
  // number overflow parsing '1e999'" becomes "not valid JSON: number overflow parsing '1e999'".
  if (const std::size_t head = message.find("] "); message.starts_with('[') && head != std::string_view::npos) {
    message.remove_prefix(head + 2);
  }
  return "not valid JSON: " + std::string(message);
}

// A faulty document holds null, even when the text parsed and only its top was of the wrong kind.
JsonDocument Fault(JsonFault fault, std::string error) {
  JsonDocument document;
  document.json = nullptr;
  document.fault = fault;
  document.error = std::move(error);
  return document;
}

}  // namespace

JsonDocument ParseJson(std::string_view text, JsonTop top) {
  JsonDocument document;
  try {
    document.json = Json::parse(text);
  } catch (const Json::exception& e) {
    // parse_error names the place; a number too large for a double ("1e999") is an out_of_range.
    return Fault(JsonFault::Syntax, SyntaxError(e.what()));
  }
  if (top == JsonTop::Object && !document.json.is_object()) {
    return Fault(JsonFault::NotObject, std::string("not a JSON object but ") + document.json.type_name());
  }
  return document;
}

JsonDocument ReadJsonResource(std::string_view path, JsonTop top) {
  const std::optional<std::string> text = Resources::LoadText(path);
  if (!text) return Fault(JsonFault::Missing, "the resource is missing");
  return ParseJson(*text, top);
}

JsonDocument ReadJsonFile(const std::filesystem::path& file, JsonTop top, std::uint64_t limit) {
  const FileRead read = ReadWholeFile(file, limit);
  if (read.fault == ReadFault::Missing) return Fault(JsonFault::Missing, "cannot be read");
  // Other read failures share the Missing fault, so only the error text tells them from an absent
  // file.
  if (!read) return Fault(JsonFault::Missing, "cannot be read: " + read.error);
  return ParseJson(read.bytes, top);
}

const char* JsonTypeName(JsonType type) {
  switch (type) {
    case JsonType::Object:
      return "an object";
    case JsonType::Array:
      return "an array";
    case JsonType::Text:
      return "a text";
    case JsonType::Number:
      return "a number";
    case JsonType::Bool:
      return "true or false";
  }
  return "?";
}

bool JsonIs(const Json& value, JsonType type) {
  switch (type) {
    case JsonType::Object:
      return value.is_object();
    case JsonType::Array:
      return value.is_array();
    case JsonType::Text:
      return value.is_string();
    case JsonType::Number:
      return value.is_number();
    case JsonType::Bool:
      return value.is_boolean();
  }
  return false;
}

const Json* JsonField(const Json& object, std::string_view key, JsonType type, const std::string& path,
                      std::string& error) {
  // On a value that is not an object, find gives end(), so the field counts as absent.
  const auto it = object.find(key);
  // The error is left as it was here, so a caller must pass it in empty to tell an absent field
  // from one of the wrong type.
  if (it == object.end()) return nullptr;
  if (!JsonIs(*it, type)) {
    error = path + " must be " + JsonTypeName(type);
    return nullptr;
  }
  // The pointer leads into the caller's object and is valid only while that object lives and the
  // field stays in place.
  return &*it;
}

namespace {

std::string NumberText(double value) {
  std::ostringstream text;
  // With max_digits10 the text reads back as the same double, at the price of longer numbers: a
  // float bound of 0.1 shows as 0.10000000149011612.
  text.precision(std::numeric_limits<double>::max_digits10);
  text << value;
  return text.str();
}

template <typename T>
std::string BoundText(T value) {
  if constexpr (std::is_integral_v<T>) {
    return std::to_string(value);
  } else {
    return NumberText(static_cast<double>(value));
  }
}

}  // namespace

// The key is looked up first, then the kind of number is checked, then the range. Only Ok and
// OutOfRange write to `out`; Missing leaves the error untouched as well.
template <typename T>
JsonRead JsonNumber(const Json& object, std::string_view key, JsonRange<T> range, const std::string& path, T& out,
                    std::string& error) {
  const auto it = object.find(key);
  if (it == object.end()) return JsonRead::Missing;
  const std::string rule = path +
                           (std::is_integral_v<T> ? " must be a whole number from " : " must be a number from ") +
                           BoundText(range.min) + " to " + BoundText(range.max);
  if constexpr (std::is_integral_v<T>) {
    // Compared in the widest type of its sign, so no value wraps on the way.
    bool below = false;
    bool above = false;
    // The parser stores whole numbers without a minus sign as unsigned. This test must come first,
    // because is_number_integer is true for them too.
    if (it->is_number_unsigned()) {
      const auto v = it->get<std::uint64_t>();
      // The sign of each bound is tested before its cast, since a negative bound would turn into a
      // huge unsigned one. With a range of -10 to -1, the value 5 would otherwise pass as below
      // the maximum.
      above = range.max < 0 || v > static_cast<std::uint64_t>(range.max);
      below = !above && range.min > 0 && v < static_cast<std::uint64_t>(range.min);
    } else if (it->is_number_integer()) {
      const auto v = it->get<std::int64_t>();
      below = v < static_cast<std::int64_t>(range.min);
      above = v > static_cast<std::int64_t>(range.max);
    } else {
      // A number written with a fraction or exponent is Wrong even when its value is whole: 3.0 is
      // refused with "not 3.0".
      error = rule + (it->is_number() ? ", not " + it->dump() : ", not " + std::string(it->type_name()));
      return JsonRead::Wrong;
    }
    if (below || above) {
      error = rule + ", not " + it->dump();
      // With a range of 0 to 9999, -4 leaves 0 in `out` and 20000 leaves 9999.
      out = below ? range.min : range.max;
      return JsonRead::OutOfRange;
    }
    // The value now lies within the bounds of T, so neither the read as signed nor the cast can
    // change it.
    out = static_cast<T>(it->get<std::int64_t>());
    return JsonRead::Ok;
  } else {
    if (!it->is_number()) {
      error = rule + ", not " + std::string(it->type_name());
      return JsonRead::Wrong;
    }
    const auto v = it->get<double>();
    // The comparison is made in double, before any narrowing: for a float with maximum 1,
    // 1.00000001 is refused, though it would round to 1 as a float. The negated form also refuses
    // a NaN, which fails both comparisons and leaves the maximum in `out`.
    if (!(v >= static_cast<double>(range.min) && v <= static_cast<double>(range.max))) {
      error = rule + ", not " + it->dump();
      out = v < static_cast<double>(range.min) ? range.min : range.max;
      return JsonRead::OutOfRange;
    }
    out = static_cast<T>(v);
    return JsonRead::Ok;
  }
}

// The template's body is visible only in this source file, so a further number type needs its own
// instantiation here or its callers fail to link.
template JsonRead JsonNumber<int>(const Json&, std::string_view, JsonRange<int>, const std::string&, int&,
                                  std::string&);
template JsonRead JsonNumber<std::int64_t>(const Json&, std::string_view, JsonRange<std::int64_t>, const std::string&,
                                           std::int64_t&, std::string&);
template JsonRead JsonNumber<float>(const Json&, std::string_view, JsonRange<float>, const std::string&, float&,
                                    std::string&);
template JsonRead JsonNumber<double>(const Json&, std::string_view, JsonRange<double>, const std::string&, double&,
                                     std::string&);

}  // namespace engine
