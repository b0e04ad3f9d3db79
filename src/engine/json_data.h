#pragma once

#include "engine/bounded_read.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The checked reading of the JSON data files (profiles, tunings, sound sets, configuration):
// the document or a clear reason, for the caller to log in its own words.
namespace engine {

using Json = nlohmann::json;

/// What was wrong with a JSON document.
enum class JsonFault {
  None,
  Missing,    // no such resource or file, or it cannot be read
  Syntax,     // not JSON at all
  NotObject,  // JSON, but its top is not an object when one was asked for
};

/// The document read, or its fault with a reason such as "not valid JSON at line 2, column 7:
/// syntax error while parsing object - unexpected end of input; expected '}'".
struct JsonDocument {
  Json json;
  JsonFault fault = JsonFault::None;
  std::string error;

  explicit operator bool() const { return fault == JsonFault::None; }
};

/// What the top of a document must be.
enum class JsonTop { Any, Object };

/// Parses `text`; never throws.
JsonDocument ParseJson(std::string_view text, JsonTop top = JsonTop::Any);
/// The resource at `path` (see Resources::LoadText) parsed; Missing with "the resource is missing".
JsonDocument ReadJsonResource(std::string_view path, JsonTop top = JsonTop::Any);
/// The file parsed; Missing with "cannot be read" when there is no such file, and with "cannot be
/// read: <why>" when it is not a regular file or is larger than `limit` bytes.
JsonDocument ReadJsonFile(const std::filesystem::path& file, JsonTop top = JsonTop::Any,
                          std::uint64_t limit = kDataFileLimit);

/// The kinds of value a field may be asked to hold.
enum class JsonType { Object, Array, Text, Number, Bool };

/// How a field's fault names its kind: "an object", "an array", "a text", "a number", "true or false".
const char* JsonTypeName(JsonType type);
/// True when `value` is of `type`; any number counts as a Number.
bool JsonIs(const Json& value, JsonType type);
/// `object[key]` when it is there and of `type`; nullptr when it is not there, and nullptr with
/// `error` set to "<path> must be <JsonTypeName>" when it is of another type.
const Json* JsonField(const Json& object, std::string_view key, JsonType type, const std::string& path,
                      std::string& error);

/// The values a number read from outside may take, stated beside its reading.
template <typename T>
struct JsonRange {
  T min;
  T max;
};

/// How a ranged read went.
enum class JsonRead {
  Missing,     // no such key: `out` is untouched
  Ok,          // `out` holds the value
  Wrong,       // not a number (or not a whole one for an integer): `error` says so
  OutOfRange,  // a number of the right kind outside the range: `error` says so, and `out` holds
               // the nearest bound for a caller that falls back to it
};

/// Reads `object[key]` into `out` when it is a number within `range` (a whole number for an
/// integer T). The error names the path and the range: "<path> must be a whole number from 0 to
/// 9999, not 20000000", "<path> must be a number from 0 to 1, not 1.5".
template <typename T>
JsonRead JsonNumber(const Json& object, std::string_view key, JsonRange<T> range, const std::string& path, T& out,
                    std::string& error);

extern template JsonRead JsonNumber<int>(const Json&, std::string_view, JsonRange<int>, const std::string&, int&,
                                         std::string&);
extern template JsonRead JsonNumber<std::int64_t>(const Json&, std::string_view, JsonRange<std::int64_t>,
                                                  const std::string&, std::int64_t&, std::string&);
extern template JsonRead JsonNumber<float>(const Json&, std::string_view, JsonRange<float>, const std::string&, float&,
                                           std::string&);
extern template JsonRead JsonNumber<double>(const Json&, std::string_view, JsonRange<double>, const std::string&,
                                            double&, std::string&);

}  // namespace engine
