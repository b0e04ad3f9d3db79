// The device id file (<data dir>/device_id): a well-formed id is answered as it is; anything else
// is kept aside byte for byte and a new, well-formed id is made.

#include "engine/device.h"
#include "engine/testing/temp_folder.h"
#include "engine/testing/world.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Wants 36 characters, with dashes at 8, 13, 18 and 23 and lower-case hex digits elsewhere, so
// groups of 8-4-4-4-12. Capital letters fail.
bool WellFormed(const std::string& id) {
  if (id.size() != 36) return false;
  for (std::size_t i = 0; i < id.size(); i++) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = id[i];
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Binary mode keeps line ends as they are, which the byte for byte comparison needs. A file that
// cannot be opened reads as empty text.
std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

SLUGGER_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Folder and world are static, so they are built on the first input and shared by later ones.
  // The folder comes first because the world takes its path.
  static engine::testing::TempFolder folder("slugger-fuzz-device");
  static engine::testing::World world([] {
    engine::testing::World::Options options;
    options.dataPath = folder.Path();
    return options;
  }());
  world.ClearLogs();
  // Clears what the previous input left, or an old kept copy could satisfy the search below.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path())) fs::remove_all(entry.path());
  const fs::path file = folder / "device_id";
  {
    // The inner scope closes the stream, so the bytes are written out before the id is read.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  const std::optional<std::string> id = engine::Device::UniqueIdentifier();
  fuzz::Check(id && WellFormed(*id), "the device always has a well-formed id");
  // Only trailing blanks are dropped, so an id ending in a newline counts as well-formed, but one
  // after a leading space does not.
  std::string text(fuzz::Text(data, size));
  while (!text.empty() && (text.back() == ' ' || (text.back() >= '\t' && text.back() <= '\r'))) text.pop_back();
  if (WellFormed(text)) {
    fuzz::Check(*id == text, "a well-formed id is kept");
    return 0;
  }
  bool kept = false;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path())) {
    // Compares with the raw input, not the trimmed text, and accepts a copy under any other name.
    // Empty input needs an empty copy too.
    if (entry.path() != file && FileText(entry.path()) == fuzz::Text(data, size)) kept = true;
  }
  fuzz::Check(kept, "an unreadable id file is kept byte for byte");
  fuzz::Check(FileText(file) == *id + "\n", "the new id is in place");
  return 0;
}
