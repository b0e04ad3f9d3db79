#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What tools/make_bundle does, as a library the tests and benchmarks share: packing files into a
// content bundle, the descriptor of a bundle and the table of a set of bundles.
//
// A bundle's descriptor (its main asset, "main.json"):
//   {"i_version": 3, "s_relativePath": "season.assetbundle", "l_assets": ["images/banner.png", ...]}
// The table (the main asset of "table.assetbundle"):
//   {"i_version": 1, "l_entries": [{"i_version": 3, "s_relativePath": "season.assetbundle", "u_crc": 123}]}
namespace bundle_maker {

/// The table's own file name below the base URL.
inline constexpr std::string_view kTableName = "table.assetbundle";
/// The ending every bundle's relative path has.
inline constexpr std::string_view kBundleEnding = ".assetbundle";

/// One file to pack.
struct PackedFile {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

/// A zip of `files` in order, names as given (nothing is checked: tests make bad bundles with it).
/// PNGs are stored, the rest deflated; every time stamp is the same, so equal input gives equal
/// bytes and equal CRCs. None with `error` when libzip refuses (a name given twice, for one).
std::optional<std::vector<std::uint8_t>> PackZip(const std::vector<PackedFile>& files, std::string& error);

struct Descriptor {
  int version = 0;
  std::string relativePath;
  std::vector<std::string> assets;
};

/// A descriptor from JSON; missing keys keep their defaults. None with `error` for text that is
/// not a JSON object, a key of the wrong type, or an asset path that is not a bundle entry name.
std::optional<Descriptor> ParseDescriptor(std::string_view json, std::string& error);
std::string DescriptorJson(const Descriptor& descriptor);

struct TableEntry {
  int version = 0;
  std::string relativePath;
  std::uint32_t crc = 0;
};

struct Table {
  int version = 0;
  std::vector<TableEntry> entries;
};

/// Why `path` cannot be a bundle's path below a base URL (absolute, "..", a scheme, backslashes,
/// not ending in ".assetbundle"); empty when it can.
std::string RelativePathFault(std::string_view path);
/// A table from JSON. None with `error` for a wrong type, a CRC outside 32 bits, a relative path
/// that RelativePathFault refuses, or a relative path listed twice.
std::optional<Table> ParseTable(std::string_view json, std::string& error);
std::string TableJson(const Table& table);

/// The bundle of `folder` described by the descriptor file `descriptorFile`: each of its
/// "l_assets" (paths below `folder`; when there are none listed, every regular file below
/// `folder` except the descriptor, in name order) becomes an entry under that path, and the
/// descriptor, with its asset list filled in, becomes the main asset.
std::optional<std::vector<std::uint8_t>> MakeBundle(const std::filesystem::path& folder,
                                                    const std::filesystem::path& descriptorFile, std::string& error);

/// The table of the bundles in `folder`: every "*.assetbundle" below it except the table, in name
/// order, each with its descriptor's version, its path relative to `folder` and its file's CRC.
/// Each bundle is loaded and checked first.
std::optional<Table> CollectTable(const std::filesystem::path& folder, int tableVersion, std::string& error);
/// The bundle "table.assetbundle" holding `table` as its main asset.
std::optional<std::vector<std::uint8_t>> MakeTableBundle(const Table& table, std::string& error);

/// Writes `bytes` to `file` atomically, making its folder if needed. False with `error`.
bool WriteOutput(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace bundle_maker
