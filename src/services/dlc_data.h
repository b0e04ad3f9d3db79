#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The records of downloadable content, as the table and every bundle's descriptor hold them in
// JSON. Missing keys keep the field's default; a key of the wrong type is an error.

/// One bundle of the table.
struct DLCEntry {
  int i_version = 0;           // with its URL, the bundle's key in the download cache
  std::string s_relativePath;  // below the base URL; also its key in the loader
  std::uint32_t u_crc = 0;     // of the whole bundle file; 0: not checked
};

/// The table: the main asset of "table.assetbundle".
struct DLCTable {
  int i_version = 0;  // not read: the caller names the version
  std::vector<DLCEntry> l_entries;
};

/// The main asset of every content bundle.
struct DLCBundle {
  int i_version = 0;                  // not read
  std::string s_relativePath;         // not read
  std::vector<std::string> l_assets;  // asset paths inside the bundle
};

/// Why `path` may not be a bundle's path below a base URL, empty when it may. A table must not
/// make the loader fetch outside its base URL: absolute paths, "..", "." or empty parts, a
/// scheme or drive ("http:", "c:"), backslashes, control characters, and '%', '?' and '#' (an
/// escaped "..", a query or a fragment) are refused.
std::string DLCRelativePathFault(std::string_view path);

/// The table in `json`. None with `error` for text that is not a JSON object, a key of the
/// wrong type or range, an entry path that DLCRelativePathFault refuses, or a relative path
/// listed twice (both would be stored under one key, and which version is meant is unknown).
std::optional<DLCTable> ReadDLCTable(std::string_view json, std::string& error);

/// A bundle's descriptor in `json`. None with `error` for text that is not a JSON object or a
/// key of the wrong type.
std::optional<DLCBundle> ReadDLCBundle(std::string_view json, std::string& error);

/// The file name without folder and extension: "images/banner.png" -> "banner".
std::string DLCAssetName(std::string_view path);
