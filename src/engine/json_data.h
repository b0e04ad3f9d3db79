#pragma once

#include <nlohmann/json.hpp>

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
/// The file parsed; Missing with "cannot be read".
JsonDocument ReadJsonFile(const std::filesystem::path& file, JsonTop top = JsonTop::Any);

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

}  // namespace engine
