#include "services/dlc_data.h"

#include "engine/content_bundle.h"
#include "engine/json_data.h"

#include <limits>
#include <set>

namespace {

using engine::Json;
using engine::JsonType;

bool ReadVersion(const Json& object, const std::string& path, int& out, std::string& error) {
  const engine::JsonRead read =
      engine::JsonNumber<int>(object, "i_version", {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
                              path + ".i_version", out, error);
  return read == engine::JsonRead::Missing || read == engine::JsonRead::Ok;
}

bool ReadText(const Json& object, std::string_view key, const std::string& path, std::string& out, std::string& error) {
  const Json* value = engine::JsonField(object, key, JsonType::Text, path + "." + std::string(key), error);
  if (value != nullptr) out = value->get<std::string>();
  return error.empty();
}

std::optional<Json> ReadObject(std::string_view json, std::string& error) {
  engine::JsonDocument document = engine::ParseJson(json, engine::JsonTop::Object);
  if (!document) {
    error = document.error;
    return std::nullopt;
  }
  return std::move(document.json);
}

}  // namespace

std::string DLCRelativePathFault(std::string_view path) {
  if (path.empty()) return "is empty";
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') return std::string("holds '") + c + "'";
  }
  if (path.back() == '/') return "names a folder";
  // The engine's rule for names that stay inside a bundle: no "..", no root, no scheme.
  if (std::string fault = engine::ContentBundle::EntryNameFault(path); !fault.empty()) return fault;
  return {};
}

std::optional<DLCTable> ReadDLCTable(std::string_view json, std::string& error) {
  error.clear();
  const std::optional<Json> top = ReadObject(json, error);
  if (!top) return std::nullopt;
  DLCTable table;
  if (!ReadVersion(*top, "table", table.i_version, error)) return std::nullopt;
  const Json* entries = engine::JsonField(*top, "l_entries", JsonType::Array, "table.l_entries", error);
  if (!error.empty()) return std::nullopt;
  if (entries == nullptr) return table;
  std::set<std::string, std::less<>> seen;
  for (std::size_t i = 0; i < entries->size(); ++i) {
    const Json& item = (*entries)[i];
    const std::string path = "table.l_entries[" + std::to_string(i) + "]";
    if (!item.is_object()) {
      error = path + " must be an object";
      return std::nullopt;
    }
    DLCEntry entry;
    if (!ReadVersion(item, path, entry.i_version, error)) return std::nullopt;
    if (!ReadText(item, "s_relativePath", path, entry.s_relativePath, error)) return std::nullopt;
    std::int64_t crc = 0;
    const engine::JsonRead read = engine::JsonNumber<std::int64_t>(
        item, "u_crc", {0, std::numeric_limits<std::uint32_t>::max()}, path + ".u_crc", crc, error);
    if (read != engine::JsonRead::Missing && read != engine::JsonRead::Ok) return std::nullopt;
    entry.u_crc = static_cast<std::uint32_t>(crc);
    if (const std::string fault = DLCRelativePathFault(entry.s_relativePath); !fault.empty()) {
      error = path + ".s_relativePath \"" + entry.s_relativePath + "\" " + fault;
      return std::nullopt;
    }
    if (!seen.insert(entry.s_relativePath).second) {
      error = path + ".s_relativePath \"" + entry.s_relativePath + "\" is listed twice";
      return std::nullopt;
    }
    table.l_entries.push_back(std::move(entry));
  }
  return table;
}

std::optional<DLCBundle> ReadDLCBundle(std::string_view json, std::string& error) {
  error.clear();
  const std::optional<Json> top = ReadObject(json, error);
  if (!top) return std::nullopt;
  DLCBundle bundle;
  if (!ReadVersion(*top, "bundle", bundle.i_version, error)) return std::nullopt;
  if (!ReadText(*top, "s_relativePath", "bundle", bundle.s_relativePath, error)) return std::nullopt;
  const Json* assets = engine::JsonField(*top, "l_assets", JsonType::Array, "bundle.l_assets", error);
  if (!error.empty()) return std::nullopt;
  if (assets == nullptr) return bundle;
  for (std::size_t i = 0; i < assets->size(); ++i) {
    const Json& item = (*assets)[i];
    if (!item.is_string()) {
      error = "bundle.l_assets[" + std::to_string(i) + "] must be a text";
      return std::nullopt;
    }
    bundle.l_assets.push_back(item.get<std::string>());
  }
  return bundle;
}

std::string DLCAssetName(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}
