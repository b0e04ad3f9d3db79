#pragma once

#include <string>

namespace platform {

/// Where the save store keeps its entries.
enum class SaveLocation {
  Prefs,  // inside engine::Prefs, as on devices
  Files,  // one file per entry under <data dir>/saves, as in the editor
};

/// The save store's settings; every call of SaveStore takes one.
struct SaveConfig {
  /// Entries are written with authenticated encryption under `password`; off: plain, with a digest.
  bool encrypt = true;
  /// The encryption password. Never logged; with `encrypt` on and no password nothing is written.
  std::string password;
  SaveLocation location = SaveLocation::Prefs;
};

}  // namespace platform
