#include "engine/json_data.h"

#include "engine/resources.h"

#include <fstream>
#include <iterator>
#include <optional>

namespace engine {
namespace {

// nlohmann says "[json.exception.parse_error.101] parse error at line 1, column 5: <why>"; keep
// from "at line" on, which already names the place.
std::string SyntaxError(const char* what) {
  std::string_view message(what);
  if (const std::size_t at = message.find("at line "); at != std::string_view::npos) {
    return "not valid JSON " + std::string(message.substr(at));
  }
  if (const std::size_t head = message.find("] "); message.starts_with('[') && head != std::string_view::npos) {
    message.remove_prefix(head + 2);
  }
  return "not valid JSON: " + std::string(message);
}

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

JsonDocument ReadJsonFile(const std::filesystem::path& file, JsonTop top) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Fault(JsonFault::Missing, "cannot be read");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return Fault(JsonFault::Missing, "cannot be read");
  return ParseJson(text, top);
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
  const auto it = object.find(key);
  if (it == object.end()) return nullptr;
  if (!JsonIs(*it, type)) {
    error = path + " must be " + JsonTypeName(type);
    return nullptr;
  }
  return &*it;
}

}  // namespace engine
