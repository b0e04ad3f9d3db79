/*
 * Builds zip bundles in memory from a folder and a JSON descriptor, and builds tables that list
 * finished bundles with their versions and checksums. A descriptor is parsed, given the folder's
 * files if it names no assets, and packed as the main asset ahead of them. Collecting a table
 * reads that main asset back from each bundle, so what the descriptor writer emits must stay
 * readable by the descriptor parser. A failure comes back as an empty optional or false, with the
 * reason in the caller's error string.
 */
#include "make_bundle/bundle_maker.h"

#include "engine/bounded_read.h"
#include "engine/content_bundle.h"
#include "engine/json_data.h"
#include "engine/storage.h"

#include <zip.h>

#include <algorithm>
#include <set>

namespace bundle_maker {
namespace {

// 2020-01-01 00:00 UTC: one stamp for every entry, so a bundle's bytes depend on its files only.
constexpr time_t kStamp = 1577836800;
// An authored asset larger than this is a mistake, not content.
constexpr std::uint64_t kAssetFileLimit = 64ull << 20;

// The size test must come first: with a text of 3 characters and an ending of 4, the subtraction
// would wrap around and substr would throw.
bool EndsWith(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

bool IsPng(std::string_view name) {
  std::string lowered(name);
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char of a UTF-8 name can have.
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return std::tolower(c); });
  return EndsWith(lowered, ".png");
}

std::string LibzipError(zip_error_t* error) {
  // The message belongs to the error object, so it is copied before zip_error_fini releases it.
  // The caller must not finish the same error again.
  std::string text = zip_error_strerror(error);
  zip_error_fini(error);
  return text;
}

// The integer at `key` within `range`; false with `error` when it is there and wrong.
template <typename T>
bool ReadInteger(const engine::Json& object, std::string_view key, engine::JsonRange<T> range, const std::string& path,
                 T& out, std::string& error) {
  const engine::JsonRead read = engine::JsonNumber(object, key, range, path, out, error);
  // A missing key passes just like a good value, which makes every integer read through here
  // optional.
  return read == engine::JsonRead::Ok || read == engine::JsonRead::Missing;
}

bool ReadText(const engine::Json& object, std::string_view key, const std::string& path, std::string& out,
              std::string& error) {
  const engine::Json* value = engine::JsonField(object, key, engine::JsonType::Text, path, error);
  // Null with an empty error counts as a missing key and passes, leaving `out` as it was; null
  // with a message is a failure. This relies on `error` holding no text from an earlier step.
  if (value == nullptr) return error.empty();
  out = value->get<std::string>();
  return true;
}

}  // namespace

// Entries are added in the order of `files`. Their bytes are not copied when added: libzip reads
// them during zip_close, so `files` must stay alive and unchanged until then.
std::optional<std::vector<std::uint8_t>> PackZip(const std::vector<PackedFile>& files, std::string& error) {
  zip_error_t zipError;
  zip_error_init(&zipError);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &zipError);
  if (target == nullptr) {
    error = "cannot make a zip: " + LibzipError(&zipError);
    return std::nullopt;
  }
  // On success the archive takes over `target`; on failure it is still ours, hence the free in the
  // branch below.
  zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &zipError);
  if (archive == nullptr) {
    zip_source_free(target);
    error = "cannot make a zip: " + LibzipError(&zipError);
    return std::nullopt;
  }
  zip_error_fini(&zipError);
  // The archive frees the source when it closes; we still read the bytes out of it afterwards.
  zip_source_keep(target);
  for (const PackedFile& file : files) {
    zip_source_t* source = zip_source_buffer(archive, file.bytes.data(), file.bytes.size(), 0);
    // A successful add hands `source` to the archive. After a failed add it is still ours and has
    // to be freed, and the message has to be read before zip_discard destroys the archive.
    const zip_int64_t index =
        source == nullptr ? -1 : zip_file_add(archive, file.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      if (source != nullptr) zip_source_free(source);
      error = "cannot add '" + file.name + "' to the zip: " + zip_strerror(archive);
      zip_discard(archive);
      zip_source_free(target);
      return std::nullopt;
    }
    const auto at = static_cast<zip_uint64_t>(index);
    // PNG data is already deflated, so packing it again would cost time and save next to nothing.
    zip_set_file_compression(archive, at, IsPng(file.name) ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    zip_file_set_mtime(archive, at, kStamp, 0);
  }
  // The entries are compressed and written here, so a problem with their data can first show at
  // this point. A failed close leaves the archive open, which is why it still has to be discarded.
  if (zip_close(archive) != 0) {
    error = std::string("cannot write the zip: ") + zip_strerror(archive);
    zip_discard(archive);
    zip_source_free(target);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  zip_stat_t stat;
  zip_stat_init(&stat);
  // The archive is gone by now, but the kept source holds the finished zip. Its size comes from
  // the stat, and it must be opened before it can be read.
  if (zip_source_stat(target, &stat) != 0 || zip_source_open(target) != 0) {
    zip_source_free(target);
    error = "cannot read the zip back";
    return std::nullopt;
  }
  bytes.resize(static_cast<std::size_t>(stat.size));
  const zip_int64_t read = zip_source_read(target, bytes.data(), bytes.size());
  zip_source_close(target);
  zip_source_free(target);
  // A short read counts as a failure, so a returned vector holds the whole zip.
  if (read < 0 || static_cast<std::size_t>(read) != bytes.size()) {
    error = "cannot read the zip back";
    return std::nullopt;
  }
  return bytes;
}

std::optional<Descriptor> ParseDescriptor(std::string_view json, std::string& error) {
  const engine::JsonDocument document = engine::ParseJson(json, engine::JsonTop::Object);
  if (!document) {
    error = "the descriptor is " + document.error;
    return std::nullopt;
  }
  Descriptor descriptor;
  const engine::Json& top = document.json;
  // Both keys may be missing; only a value that is present and wrong stops the parse.
  if (!ReadInteger<int>(top, "i_version", {INT32_MIN, INT32_MAX}, "i_version", descriptor.version, error) ||
      !ReadText(top, "s_relativePath", "s_relativePath", descriptor.relativePath, error)) {
    return std::nullopt;
  }
  const engine::Json* assets = engine::JsonField(top, "l_assets", engine::JsonType::Array, "l_assets", error);
  // A missing list is no error. The asset list then stays as it was, and MakeBundle fills an empty
  // one from the folder.
  if (assets == nullptr && !error.empty()) return std::nullopt;
  if (assets != nullptr) {
    std::set<std::string> seen;
    for (std::size_t i = 0; i < assets->size(); ++i) {
      const std::string path = "l_assets[" + std::to_string(i) + "]";
      if (!(*assets)[i].is_string()) {
        error = path + " must be a text";
        return std::nullopt;
      }
      std::string name = (*assets)[i].get<std::string>();
      if (const std::string fault = engine::ContentBundle::EntryNameFault(name); !fault.empty()) {
        error = path + " " + engine::QuotedForLog(name) + " " + fault;
        return std::nullopt;
      }
      // A name ending in '/' stands for a folder, and the main asset's name is reserved for the
      // descriptor itself, which MakeBundle packs as the first entry.
      if (name.back() == '/' || name == engine::ContentBundle::kMainAssetName) {
        error = path + " " + engine::QuotedForLog(name) + " cannot be an asset";
        return std::nullopt;
      }
      // The comparison is exact, so "a.png" and "A.png" count as two assets.
      if (!seen.insert(name).second) {
        error = path + " " + engine::QuotedForLog(name) + " is listed twice";
        return std::nullopt;
      }
      descriptor.assets.push_back(std::move(name));
    }
  }
  return descriptor;
}

// Writes the same three keys that ParseDescriptor reads; a key renamed in one must be renamed in
// the other, or CollectTable will miss it in new bundles.
std::string DescriptorJson(const Descriptor& descriptor) {
  engine::Json json = {
      {"i_version", descriptor.version}, {"s_relativePath", descriptor.relativePath}, {"l_assets", descriptor.assets}};
  return json.dump(2) + "\n";
}

// The answer is worded to follow a quoted path in a message; an empty answer means the path is
// acceptable.
std::string RelativePathFault(std::string_view path) {
  if (const std::string fault = engine::ContentBundle::EntryNameFault(path); !fault.empty()) return fault;
  // The size comparison refuses a path that is nothing but the ending, with no name before it.
  if (!EndsWith(path, kBundleEnding) || path.size() == kBundleEnding.size()) return "does not end in '.assetbundle'";
  if (path == kTableName) return "is the table's own name";
  return {};
}

std::optional<Table> ParseTable(std::string_view json, std::string& error) {
  const engine::JsonDocument document = engine::ParseJson(json, engine::JsonTop::Object);
  if (!document) {
    error = "the table is " + document.error;
    return std::nullopt;
  }
  Table table;
  const engine::Json& top = document.json;
  if (!ReadInteger<int>(top, "i_version", {INT32_MIN, INT32_MAX}, "i_version", table.version, error)) {
    return std::nullopt;
  }
  const engine::Json* entries = engine::JsonField(top, "l_entries", engine::JsonType::Array, "l_entries", error);
  if (entries == nullptr && !error.empty()) return std::nullopt;
  // A table without l_entries is valid and has no entries.
  if (entries == nullptr) return table;
  std::set<std::string> seen;
  for (std::size_t i = 0; i < entries->size(); ++i) {
    const std::string path = "l_entries[" + std::to_string(i) + "]";
    const engine::Json& item = (*entries)[i];
    if (!item.is_object()) {
      error = path + " must be an object";
      return std::nullopt;
    }
    TableEntry entry;
    // Read as a signed 64-bit number so that the range can refuse -1 and 4294967296 alike; what
    // remains, 0 to 4294967295, narrows to 32 bits without loss.
    std::int64_t crc = 0;
    // A missing s_relativePath gets through this step, but an entry left with an empty path is
    // refused by the check below, which requires the bundle ending.
    if (!ReadInteger<int>(item, "i_version", {INT32_MIN, INT32_MAX}, path + ".i_version", entry.version, error) ||
        !ReadText(item, "s_relativePath", path + ".s_relativePath", entry.relativePath, error) ||
        !ReadInteger<std::int64_t>(item, "u_crc", {0, UINT32_MAX}, path + ".u_crc", crc, error)) {
      return std::nullopt;
    }
    entry.crc = static_cast<std::uint32_t>(crc);
    if (const std::string fault = RelativePathFault(entry.relativePath); !fault.empty()) {
      error = path + ".s_relativePath " + engine::QuotedForLog(entry.relativePath) + " " + fault;
      return std::nullopt;
    }
    if (!seen.insert(entry.relativePath).second) {
      error = path + ".s_relativePath " + engine::QuotedForLog(entry.relativePath) + " is listed twice";
      return std::nullopt;
    }
    table.entries.push_back(std::move(entry));
  }
  return table;
}

std::string TableJson(const Table& table) {
  // Made an array from the start, so a table with no entries is written as [] rather than null.
  engine::Json entries = engine::Json::array();
  for (const TableEntry& entry : table.entries) {
    entries.push_back({{"i_version", entry.version}, {"s_relativePath", entry.relativePath}, {"u_crc", entry.crc}});
  }
  engine::Json json = {{"i_version", table.version}, {"l_entries", entries}};
  return json.dump(2) + "\n";
}

std::optional<std::vector<std::uint8_t>> MakeBundle(const std::filesystem::path& folder,
                                                    const std::filesystem::path& descriptorFile, std::string& error) {
  std::error_code fault;
  if (!std::filesystem::is_directory(folder, fault)) {
    error = "'" + folder.string() + "' is not a folder";
    return std::nullopt;
  }
  const engine::FileRead read = engine::ReadWholeFile(descriptorFile, engine::kDataFileLimit);
  if (!read) {
    error = "cannot read the descriptor: " + read.error;
    return std::nullopt;
  }
  std::optional<Descriptor> descriptor = ParseDescriptor(read.bytes, error);
  if (!descriptor) {
    // ParseDescriptor knows only the text, so the file's name is put in front of its message here.
    error = "'" + descriptorFile.string() + "': " + error;
    return std::nullopt;
  }
  // Both paths are resolved so that a descriptor lying inside the folder is recognised in the walk
  // below, however the caller spelled either path.
  const std::filesystem::path base = std::filesystem::weakly_canonical(folder, fault);
  const std::filesystem::path descriptorPath = std::filesystem::weakly_canonical(descriptorFile, fault);
  // Only an empty list is filled from the folder. A list given by the author keeps its own order
  // and is not sorted.
  if (descriptor->assets.empty()) {
    // The walk steps with an error code because ++ would throw. A failed step ends the loop, and
    // the test after it keeps a partial listing from being packed as if it were whole.
    for (std::filesystem::recursive_directory_iterator it(base, fault), end; !fault && it != end; it.increment(fault)) {
      // symlink_status looks at the link and not its target, so links are skipped here along with
      // folders.
      if (it->symlink_status(fault).type() != std::filesystem::file_type::regular) continue;
      if (std::filesystem::weakly_canonical(it->path(), fault) == descriptorPath) continue;
      // Names are relative to the folder and use '/', so img/a.png below the base is listed as
      // "img/a.png" on any platform.
      descriptor->assets.push_back(std::filesystem::relative(it->path(), base, fault).generic_string());
    }
    if (fault) {
      error = "cannot list '" + folder.string() + "': " + fault.message();
      return std::nullopt;
    }
    // The order of a directory walk is unspecified; sorting makes the same folder give the same
    // list and the same entry order.
    std::sort(descriptor->assets.begin(), descriptor->assets.end());
  }
  std::vector<PackedFile> files;
  // Takes the first place in the zip for the main asset; its bytes are filled in after the loop.
  files.push_back({std::string(engine::ContentBundle::kMainAssetName), {}});
  for (const std::string& asset : descriptor->assets) {
    // Names found by the walk have not been through ParseDescriptor, so they are checked here. A
    // walked file that bears the main asset's name is stopped later, when zip_file_add refuses a
    // second entry of the same name.
    if (const std::string nameFault = engine::ContentBundle::EntryNameFault(asset); !nameFault.empty()) {
      error = "the asset " + engine::QuotedForLog(asset) + " " + nameFault;
      return std::nullopt;
    }
    const std::filesystem::path file = base / asset;
    // A link could lead out of the folder; only real files inside it are packed.
    if (std::filesystem::symlink_status(file, fault).type() != std::filesystem::file_type::regular) {
      error = "the asset " + engine::QuotedForLog(asset) + " is not a regular file in '" + folder.string() + "'";
      return std::nullopt;
    }
    const engine::FileRead assetRead = engine::ReadWholeFile(file, kAssetFileLimit);
    if (!assetRead) {
      error = "the asset " + engine::QuotedForLog(asset) + ": " + assetRead.error;
      return std::nullopt;
    }
    files.push_back({asset, std::vector<std::uint8_t>(assetRead.bytes.begin(), assetRead.bytes.end())});
  }
  // The descriptor is written anew from the parsed values, not copied from its file. Keys the
  // parser does not read are dropped, and assets found by the walk are listed by name.
  const std::string main = DescriptorJson(*descriptor);
  files.front().bytes.assign(main.begin(), main.end());
  return PackZip(files, error);
}

// One bad bundle fails the whole table rather than being left out of it.
std::optional<Table> CollectTable(const std::filesystem::path& folder, int tableVersion, std::string& error) {
  std::error_code fault;
  if (!std::filesystem::is_directory(folder, fault)) {
    error = "'" + folder.string() + "' is not a folder";
    return std::nullopt;
  }
  std::vector<std::string> paths;
  for (std::filesystem::recursive_directory_iterator it(folder, fault), end; !fault && it != end; it.increment(fault)) {
    if (it->symlink_status(fault).type() != std::filesystem::file_type::regular) continue;
    const std::string relative = std::filesystem::relative(it->path(), folder, fault).generic_string();
    // The table's own bundle is passed over because its main asset is a table, not a descriptor.
    if (EndsWith(relative, kBundleEnding) && relative != kTableName) paths.push_back(relative);
  }
  if (fault) {
    error = "cannot list '" + folder.string() + "': " + fault.message();
    return std::nullopt;
  }
  std::sort(paths.begin(), paths.end());
  Table table;
  table.version = tableVersion;
  for (const std::string& relative : paths) {
    // Catches what the filter above lets through, such as a file whose whole name is the bundle
    // ending.
    if (const std::string pathFault = RelativePathFault(relative); !pathFault.empty()) {
      error = "the bundle " + engine::QuotedForLog(relative) + " " + pathFault;
      return std::nullopt;
    }
    std::string loadError;
    const auto bundle = engine::ContentBundle::LoadFromFile(folder / relative, 0, loadError);
    if (bundle == nullptr) {
      error = "the bundle " + engine::QuotedForLog(relative) + ": " + loadError;
      return std::nullopt;
    }
    const std::optional<Descriptor> descriptor = ParseDescriptor(bundle->MainAssetText(), loadError);
    if (!descriptor) {
      error = "the bundle " + engine::QuotedForLog(relative) + ": " + loadError;
      return std::nullopt;
    }
    // The version comes from the descriptor inside the bundle, but the path is where the file lies
    // in the folder; the descriptor's own s_relativePath is not compared with it.
    table.entries.push_back({descriptor->version, relative, bundle->Crc()});
  }
  return table;
}

// The table travels as a zip with a single entry, its JSON under the main asset's name, the same
// place where a bundle keeps its descriptor.
std::optional<std::vector<std::uint8_t>> MakeTableBundle(const Table& table, std::string& error) {
  const std::string json = TableJson(table);
  return PackZip({{std::string(engine::ContentBundle::kMainAssetName), {json.begin(), json.end()}}}, error);
}

bool WriteOutput(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes, std::string& error) {
  std::error_code fault;
  // A bare file name has an empty parent, which cannot be created as a folder, so the current one
  // stands in.
  const std::filesystem::path parent = file.has_parent_path() ? file.parent_path() : ".";
  std::filesystem::create_directories(parent, fault);
  // The error code is tested and not the return value, since create_directories also returns false
  // when the folder already exists.
  if (fault) {
    error = "cannot make '" + parent.string() + "': " + fault.message();
    return false;
  }
  // Served to players: readable by the server, whoever runs it.
  return engine::WriteFileAtomically(file, bytes, error, 0644);
}

}  // namespace bundle_maker
