/*
 * Reads single fields of a parsed JSON object into values the caller has preset. Each reader looks
 * up the key, checks the type and writes `out` only on success, so the preset value serves as the
 * default.
 */
#include "services/config_reader.h"

#include "engine/log.h"

// The parser's message is added only for a syntax fault; text that parses as, say, a list gets the
// short line.
std::string NotAnObject(std::string_view origin, const engine::JsonDocument& document) {
  std::string line = std::string(origin) + ": not a JSON object";
  if (document.fault == engine::JsonFault::Syntax) line += ": " + document.error;
  return line;
}

// The ending is fixed, so `what` should be a clause without a full stop.
void ConfigReader::Error(const std::string& what) {
  engine::Log::Error(origin_ + ": " + what + "; the default is kept");
}

void ConfigReader::Int(const Json& object, std::string_view key, const std::string& path, engine::JsonRange<int> range,
                       int& out) {
  std::string error;
  // A scratch value keeps `out` untouched whatever JsonNumber does with it before reporting a
  // failure.
  int value = out;
  switch (engine::JsonNumber(object, key, range, path, value, error)) {
    case engine::JsonRead::Missing:
      return;
    case engine::JsonRead::Ok:
      out = value;
      return;
    case engine::JsonRead::Wrong:
      Error(path + " must be a whole number");
      return;
    case engine::JsonRead::OutOfRange:
      Error(error);
      return;
  }
}

void ConfigReader::Bool(const Json& object, std::string_view key, const std::string& path, bool& out) {
  const auto it = object.find(key);
  // An explicit null counts as missing: {"bannerAds": null} keeps the default without an error.
  if (it == object.end() || it->is_null()) return;
  if (!it->is_boolean()) {
    Error(path + " must be true or false");
    return;
  }
  out = it->get<bool>();
}

void ConfigReader::Text(const Json& object, std::string_view key, const std::string& path, std::string& out) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return;
  if (!it->is_string()) {
    Error(path + " must be text");
    return;
  }
  out = it->get<std::string>();
}

// The result points into `object`, not to a copy, so it must not be used once that JSON value is
// changed or gone.
const ConfigReader::Json* ConfigReader::Member(const Json& object, std::string_view key, const std::string& path,
                                               Json::value_t type) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  if (it->type() != type) {
    Error(path + (type == Json::value_t::array ? " must be a list" : " must be an object"));
    return nullptr;
  }
  return &*it;
}
