// The local notifications file (<data dir>/notifications.json), read when the service starts: a
// file it cannot read is kept aside byte for byte; a file it reads, and what it writes back, is
// read the same by the next run.

#include "engine/testing/temp_folder.h"
#include "engine/testing/world.h"
#include "fuzz_support.h"
#include "platform/local_notifications.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::LocalNotification;
using platform::LocalNotifications;

bool Same(const std::vector<LocalNotification>& a, const std::vector<LocalNotification>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); i++) {
    if (a[i].id != b[i].id || a[i].title != b[i].title || a[i].text != b[i].text || a[i].sound != b[i].sound ||
        a[i].vibrate != b[i].vibrate || a[i].largeIcon != b[i].largeIcon || a[i].data != b[i].data ||
        a[i].fireTime != b[i].fireTime) {
      return false;
    }
  }
  return true;
}

std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Lists {
  std::vector<LocalNotification> scheduled;
  std::vector<LocalNotification> displayed;
};

// A run of the game: the service starts (reading the file) and the lists are asked for.
Lists Run(const fs::path& folder) {
  engine::testing::World::Options options;
  options.dataPath = folder;
  engine::testing::World world(options);
  return {LocalNotifications::Scheduled(), LocalNotifications::Displayed()};
}

}  // namespace

SLUGGER_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::testing::TempFolder folder("slugger-fuzz-notifications");
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path())) fs::remove_all(entry.path());
  const fs::path file = folder / "notifications.json";
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  const Lists first = Run(folder.Path());
  if (!fs::exists(file)) {
    // Unreadable: moved aside, never lost.
    std::vector<fs::path> kept;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path())) kept.push_back(entry.path());
    fuzz::Check(kept.size() == 1, "an unreadable file is kept under one other name");
    fuzz::Check(FileText(kept[0]) == fuzz::Text(data, size), "an unreadable file is kept byte for byte");
    fuzz::Check(first.scheduled.empty() && first.displayed.empty(), "an unreadable file starts empty");
    return 0;
  }
  const Lists second = Run(folder.Path());
  fuzz::Check(Same(first.scheduled, second.scheduled), "the next run reads the same scheduled notifications");
  fuzz::Check(Same(first.displayed, second.displayed), "the next run reads the same displayed notifications");
  return 0;
}
