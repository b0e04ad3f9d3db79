#pragma once

#include "engine/draw_list.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

/// One of the maker's apps that the in-house ads promote.
struct PromotedApp {
  std::string name;         // as the store shows it, 1 to 40 characters
  std::string packageName;  // "com.quorvel.dunkstar"
  engine::Color colour;     // "#RRGGBB" in the file
};

/// How the simulated in-house ads plug-in behaves. JSON form (every key optional):
///   { "initLatency": 0.8, "initFailRate": 0, "showLatency": 0.3,
///     "interstitial": { "showLength": 5, "failRate": 0 },
///     "rewarded": { "showLength": 15, "failRate": 0 },
///     "banner": { "failRate": 0 },
///     "errorText": "no promotion to show (code 204)",
///     "apps": [ { "name": "Dunk Star", "package": "com.quorvel.dunkstar", "colour": "#E8553D" } ] }
/// Times are real seconds from 0 to 3600 (a show length at least 0.1); rates are chances from 0
/// to 1. Packages are unique; an app whose package is the running game's own is never promoted.
struct InHouseProfile {
  struct Kind {
    double showLength = 5.0;
    double failRate = 0.0;
  };
  double initLatency = 0.5;
  double initFailRate = 0.0;
  double showLatency = 0.3;
  Kind interstitial{5.0, 0.0};
  Kind rewarded{15.0, 0.0};
  Kind banner{0.0, 0.0};
  /// The details a failed show reports after its error text.
  std::string errorText = "no promotion to show";
  std::vector<PromotedApp> apps;

  /// Shows promptly, never fails, promotes one app.
  static InHouseProfile BuiltIn();
  /// Parses a profile without logging: the profile, or the error naming `origin` and the key at
  /// fault. Any text is safe to give (a fuzz target feeds it anything).
  static std::variant<InHouseProfile, std::string> Parse(std::string_view text, std::string_view origin);
  /// Reads a profile file; none, with the error logged, when it is unreadable or invalid.
  static std::optional<InHouseProfile> LoadFile(const std::filesystem::path& file);
  /// The shipped profile, resources "sim/inhouse"; the built-in one, with an error logged, when
  /// it is missing or bad.
  static InHouseProfile LoadDefault();
};

}  // namespace platform
