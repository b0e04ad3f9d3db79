/*
 * Turns remote-configuration JSON into typed values and keeps the last set on disk with its fetch
 * time. Fetched text and the kept file pass through the same value checks, so a value read back
 * obeys the limits a fetched one does. Parsing gives either a complete result or a text saying why
 * not, and one bad entry refuses the whole document. Saving serializes and replaces the file;
 * loading reads, parses and reports a bad file through its error text.
 */
#include "platform/remote_config_store.h"

#include "engine/bounded_read.h"
#include "engine/json_data.h"
#include "engine/storage.h"

#include <limits>

namespace platform::services {
namespace {

using engine::Json;

std::variant<RemoteValues, std::string> ValuesOf(const Json& object) {
  if (!object.is_object()) return std::string("not a JSON object");
  // The limit itself is allowed: 3000 keys pass and 3001 are refused.
  if (object.size() > kMostRemoteKeys) {
    return "more than " + std::to_string(kMostRemoteKeys) + " keys";
  }
  RemoteValues values;
  for (const auto& [key, value] : object.items()) {
    if (key.empty() || key.size() > kLongestRemoteKey) {
      return "a key must have 1 to " + std::to_string(kLongestRemoteKey) + " bytes";
    }
    // The key may come from anywhere: only its length is told.
    if (value.is_string()) {
      values.emplace(key, value.get<std::string>());
    } else if (value.is_boolean()) {
      // Each branch names the exact type it stores, which fixes the ConfigScalar alternative that
      // readers later find.
      values.emplace(key, value.get<bool>());
    } else if (value.is_number_integer() && !value.is_number_unsigned()) {
      // is_number_integer() is also true for unsigned numbers, so those are excluded here and get
      // the range check below.
      values.emplace(key, value.get<std::int64_t>());
    } else if (value.is_number_unsigned()) {
      const std::uint64_t whole = value.get<std::uint64_t>();
      // 9223372036854775807 still fits; 9223372036854775808 would turn negative in the cast, so it
      // is refused.
      if (whole > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return std::string("a whole number does not fit in 64 bits");
      }
      values.emplace(key, static_cast<std::int64_t>(whole));
    } else if (value.is_number_float()) {
      values.emplace(key, value.get<double>());
    } else {
      return std::string("a value must be a text, a number or true or false, not ") + (value.is_null() ? "null"
                                                                                       : value.is_array()
                                                                                           ? "an array"
                                                                                           : "an object");
    }
  }
  return values;
}

}  // namespace

std::variant<RemoteValues, std::string> ParseRemoteValues(std::string_view text) {
  // Checked before parsing, so an oversized text costs no parse; exactly 1048576 bytes still pass.
  if (text.size() > kMostRemoteBytes) {
    return "larger than " + engine::ByteCountText(kMostRemoteBytes);
  }
  const engine::JsonDocument document = engine::ParseJson(text, engine::JsonTop::Object);
  if (!document) {
    return document.fault == engine::JsonFault::Syntax ? document.error : std::string("not a JSON object");
  }
  return ValuesOf(document.json);
}

std::string RemoteConfigStore::Serialize(const Kept& kept) {
  Json values = Json::object();
  for (const auto& entry : kept.values) {
    // Not a structured binding: clang 14 cannot capture one.
    const std::string& key = entry.first;
    // The held alternative decides the JSON type, so the integer 12 is written as 12 and the
    // double 12.0 as 12.0, and each reads back as its own kind.
    std::visit([&values, &key](const auto& v) { values[key] = v; }, entry.second);
  }
  Json document = Json::object();
  // Anything below a millisecond is cut off, so a reloaded fetch time can be slightly earlier than
  // the one saved.
  document["fetchTime"] =
      std::chrono::duration_cast<std::chrono::milliseconds>(kept.fetchTime.time_since_epoch()).count();
  document["values"] = std::move(values);
  // Texts from a server may hold anything: bad UTF-8 is replaced rather than refused.
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::variant<RemoteConfigStore::Kept, std::string> RemoteConfigStore::Parse(std::string_view text) {
  const engine::JsonDocument document = engine::ParseJson(text, engine::JsonTop::Object);
  if (!document) return document.fault == engine::JsonFault::Syntax ? document.error : std::string("not a JSON object");
  Kept kept;
  std::string error;
  std::int64_t millis = 0;
  // 2100-01-01: later than any real fetch, and a time the clock can hold in nanoseconds.
  constexpr std::int64_t kLatestFetchMillis = 4102444800000;
  // The upper bound is about 4.1e18 nanoseconds, under the signed 64-bit limit of about 9.2e18, so
  // building the TimePoint below cannot overflow.
  const engine::JsonRead read =
      engine::JsonNumber<std::int64_t>(document.json, "fetchTime", {0, kLatestFetchMillis}, "fetchTime", millis, error);
  if (read == engine::JsonRead::Missing) return std::string("fetchTime is missing");
  if (read != engine::JsonRead::Ok) return error;
  kept.fetchTime = TimePoint(std::chrono::milliseconds(millis));
  const auto values = document.json.find("values");
  if (values == document.json.end()) return std::string("values is missing");
  // ParseJson checked only the top level, so ValuesOf itself must refuse a "values" member that is
  // no object.
  auto parsed = ValuesOf(*values);
  if (auto* why = std::get_if<std::string>(&parsed)) return "values: " + *why;
  kept.values = std::get<RemoteValues>(std::move(parsed));
  return kept;
}

std::optional<RemoteConfigStore::Kept> RemoteConfigStore::Load(std::string& error) const {
  // Room for the largest document we accept, written out with indents.
  const engine::FileRead read = engine::ReadWholeFile(file_, 4 * kMostRemoteBytes);
  if (!read) {
    // A missing file leaves `error` untouched, so a caller must pass it in empty to tell "nothing
    // kept yet" from a bad file.
    if (read.fault != engine::ReadFault::Missing) error = read.error;
    return std::nullopt;
  }
  auto parsed = Parse(read.bytes);
  if (auto* why = std::get_if<std::string>(&parsed)) {
    error = *why;
    return std::nullopt;
  }
  return std::get<Kept>(std::move(parsed));
}

bool RemoteConfigStore::Save(const Kept& kept, std::string& reason) const {
  const std::string text = Serialize(kept);
  // This only views the characters of `text`, which must stay alive and unchanged until the write
  // returns.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  return engine::WriteFileAtomically(file_, {bytes, text.size()}, reason, 0600);
}

}  // namespace platform::services
