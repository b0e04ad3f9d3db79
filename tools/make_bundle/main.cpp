// make_bundle: makes content bundles and the table that lists them.
//   make_bundle bundle <folder> <descriptor.json> <out.assetbundle>
//   make_bundle table <folder> [--version N]
//   make_bundle set <sources> <out folder> [--version N]
#include "engine/json_data.h"
#include "make_bundle/bundle_maker.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Turns the command line into one of three jobs built on bundle_maker: packing one folder, listing
// the bundles of a folder in a table, or doing both for a whole set of source folders. main picks
// the job, and WriteSet reuses WriteBundle for each source folder and then WriteTable for the
// output folder. The table is made from the bundle files on disk, so they have to be written
// first. The job functions return the process exit code: 0 when done, 1 through Fail when the work
// failed, 2 through Usage for a wrong command line.
constexpr const char* kUsage =
    "usage:\n"
    "  make_bundle bundle <folder> <descriptor.json> <out.assetbundle>\n"
    "      packs the assets the descriptor lists (every file of <folder> when it lists none)\n"
    "      with the descriptor as the main asset\n"
    "  make_bundle table <folder> [--version N]\n"
    "      writes <folder>/table.assetbundle listing every *.assetbundle below <folder>\n"
    "      with its descriptor's version and its CRC-32 (the table's own version N, default 1)\n"
    "  make_bundle set <sources> <out folder> [--version N]\n"
    "      makes a bundle of every folder in <sources> that holds a bundle.json descriptor\n"
    "      (named by its s_relativePath, else <folder name>.assetbundle), then the table\n";

int Fail(const std::string& text) {
  std::fprintf(stderr, "make_bundle: %s\n", text.c_str());
  return 1;
}

int Usage(const std::string& text) {
  std::fprintf(stderr, "make_bundle: %s\n%s", text.c_str(), kUsage);
  return 2;
}

// "--version N" at args[at], if there; false when it is there but wrong.
bool ReadVersion(const std::vector<std::string>& args, std::size_t at, int& version, std::string& error) {
  // Nothing after the fixed arguments keeps the caller's default. Otherwise exactly two more are
  // needed: with at = 2, "table out --version 7" has four arguments and passes, while a lone
  // "--version" is refused as unexpected.
  if (args.size() == at) return true;
  if (args.size() != at + 2 || args[at] != "--version") {
    error = "unexpected '" + args[at] + "'";
    return false;
  }
  const std::string& text = args[at + 1];
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), version);
  // from_chars stops at the first character that doesn't fit, so "3x" parses as 3 with `end` on
  // the x. Comparing `end` with the end of the text refuses that, and `fault` catches empty text
  // and numbers too large for an int.
  if (fault != std::errc() || end != text.data() + text.size()) {
    error = "the version must be a whole number, not '" + text + "'";
    return false;
  }
  return true;
}

int WriteTable(const std::filesystem::path& folder, int version) {
  std::string error;
  const auto table = bundle_maker::CollectTable(folder, version, error);
  if (!table) return Fail(error);
  const auto bytes = bundle_maker::MakeTableBundle(*table, error);
  if (!bytes) return Fail(error);
  // The table lands in the folder it describes. CollectTable leaves that file out, so a second run
  // doesn't list the table in itself.
  const std::filesystem::path out = folder / bundle_maker::kTableName;
  if (!bundle_maker::WriteOutput(out, *bytes, error)) return Fail(error);
  std::printf("%s: version %d, %zu bundles\n", out.string().c_str(), version, table->entries.size());
  for (const auto& entry : table->entries) {
    std::printf("  %s  version %d  crc %u\n", entry.relativePath.c_str(), entry.version, entry.crc);
  }
  return 0;
}

int WriteBundle(const std::filesystem::path& folder, const std::filesystem::path& descriptor,
                const std::filesystem::path& out) {
  std::string error;
  const auto bytes = bundle_maker::MakeBundle(folder, descriptor, error);
  if (!bytes) return Fail(error);
  if (!bundle_maker::WriteOutput(out, *bytes, error)) return Fail(error);
  std::printf("%s: %zu bytes\n", out.string().c_str(), bytes->size());
  return 0;
}

int WriteSet(const std::filesystem::path& sources, const std::filesystem::path& out, int version) {
  std::error_code fault;
  std::vector<std::filesystem::path> folders;
  // is_regular_file may set `fault` for a folder without bundle.json. A successful increment
  // clears it again before the loop test, so only a failed listing ends the loop early and is
  // reported below.
  for (std::filesystem::directory_iterator it(sources, fault), end; !fault && it != end; it.increment(fault)) {
    if (it->is_directory(fault) && std::filesystem::is_regular_file(it->path() / "bundle.json", fault)) {
      folders.push_back(it->path());
    }
  }
  if (fault) return Fail("cannot list '" + sources.string() + "': " + fault.message());
  // Directory order is unspecified; sorting fixes the order of the work and which bad folder is
  // reported first.
  std::sort(folders.begin(), folders.end());
  for (const auto& folder : folders) {
    const engine::JsonDocument document = engine::ReadJsonFile(folder / "bundle.json", engine::JsonTop::Object);
    std::string error;
    // ParseDescriptor takes text, so the parsed document is dumped back to JSON for it. A file
    // that could not be read skips this step and reports document.error instead.
    const auto descriptor = document ? bundle_maker::ParseDescriptor(document.json.dump(), error) : std::nullopt;
    if (!descriptor) {
      return Fail("'" + (folder / "bundle.json").string() + "': " + (document ? error : document.error));
    }
    const std::string name = descriptor->relativePath.empty()
                                 ? folder.filename().string() + std::string(bundle_maker::kBundleEnding)
                                 : descriptor->relativePath;
    // The check also covers a name made from the folder, such as "season.assetbundle" for the
    // folder "season", before it is joined to the output folder.
    if (const std::string pathFault = bundle_maker::RelativePathFault(name); !pathFault.empty()) {
      return Fail("'" + (folder / "bundle.json").string() + "': s_relativePath '" + name + "' " + pathFault);
    }
    if (const int code = WriteBundle(folder, folder / "bundle.json", out / name); code != 0) return code;
  }
  return WriteTable(out, version);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Asking for help is a success and prints to stdout; giving no arguments is an error, with the
  // same text on stderr.
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    std::fputs(kUsage, args.empty() ? stderr : stdout);
    return args.empty() ? 2 : 0;
  }
  std::string error;
  int version = 1;
  if (args[0] == "bundle") {
    if (args.size() != 4) return Usage("'bundle' takes a folder, a descriptor and an output file");
    return WriteBundle(args[1], args[2], args[3]);
  }
  if (args[0] == "table") {
    if (args.size() < 2) return Usage("'table' takes a folder");
    if (!ReadVersion(args, 2, version, error)) return Usage(error);
    return WriteTable(args[1], version);
  }
  if (args[0] == "set") {
    if (args.size() < 3) return Usage("'set' takes a sources folder and an output folder");
    if (!ReadVersion(args, 3, version, error)) return Usage(error);
    return WriteSet(args[1], args[2], version);
  }
  return Usage("unknown command '" + args[0] + "'");
}
