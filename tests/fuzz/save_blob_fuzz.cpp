// The save store's sealed entries, as found in the store (a file of dev mode, a Prefs value of a
// device): the first byte picks the store and whether it encrypts, the rest is the stored entry.
// Reading never crashes and never changes what is stored; any text saved loads back the same.

#include "engine/prefs.h"
#include "engine/testing/temp_folder.h"
#include "engine/testing/world.h"
#include "fuzz_support.h"
#include "platform/save_config.h"
#include "platform/save_store.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;
constexpr std::string_view kEntry = "fuzz.xml";
constexpr std::string_view kRoundTrip = "roundTrip.xml";

// One engine for the whole run: the store derives its key once, which is the slow part.
engine::testing::World& TheWorld() {
  static engine::testing::TempFolder folder("slugger-fuzz-saves");
  static engine::testing::World world([] {
    engine::testing::World::Options options;
    options.dataPath = folder.Path();
    return options;
  }());
  return world;
}

}  // namespace

SLUGGER_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The world keeps every log line; one run would otherwise fill the memory with them.
  TheWorld().ClearLogs();
  platform::SaveConfig config;
  config.encrypt = (data[0] & 1) != 0;
  config.password = "fuzz password";
  config.location = (data[0] & 2) != 0 ? platform::SaveLocation::Prefs : platform::SaveLocation::Files;
  const std::string_view stored = fuzz::Text(data + 1, size - 1);

  if (config.location == platform::SaveLocation::Files) {
    const fs::path file = platform::SaveStore::FilePath(kEntry);
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(stored.data(), static_cast<std::streamsize>(stored.size()));
  } else {
    engine::Prefs::SetString(platform::SaveStore::PrefsKey(kEntry), stored);
  }
  // None for an empty Prefs value, which the store counts as no text.
  const std::optional<std::string> before = platform::SaveStore::StoredBytes(kEntry, config);

  const platform::SaveRead<std::string> text = platform::SaveStore::LoadText(kEntry, config);
  fuzz::Check(text.status == platform::SaveStatus::Ok || text.status == platform::SaveStatus::Unreadable,
              "a stored entry reads or is unreadable");
  platform::SaveStore::LoadTexture(kEntry, config);
  fuzz::Check(platform::SaveStore::StoredBytes(kEntry, config) == before, "reading leaves the entry as stored");

  fuzz::Check(platform::SaveStore::SaveText(kRoundTrip, stored, config), "any text saves");
  const platform::SaveRead<std::string> back = platform::SaveStore::LoadText(kRoundTrip, config);
  fuzz::Check(back.Ok() && back.value == stored, "a saved text loads back the same");
  return 0;
}
