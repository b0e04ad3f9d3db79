#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The simulated ad networks.
enum class SimNetwork { AppLovin, IronSource, Inneractive };
/// The kinds of ad a simulated network serves.
enum class SimAdKind { Interstitial, Rewarded, Banner };

inline constexpr int kSimNetworkCount = 3;
inline constexpr int kSimAdKindCount = 3;

/// "AppLovin", "ironSource", "Inneractive": the names the profile and the overlay use.
const char* SimNetworkName(SimNetwork network);
/// "interstitial", "rewarded", "banner": the profile's keys.
const char* SimAdKindKey(SimAdKind kind);
/// "Interstitial", "Rewarded video", "Banner": what the overlay shows.
const char* SimAdKindTitle(SimAdKind kind);

/// How one network serves one kind. Rates are chances from 0 to 1, times are real seconds.
struct AdKindProfile {
  /// A load that answers brings an ad with this chance, else "no fill".
  float fillRate = 1.0f;
  /// A load answers after a time drawn uniformly from this range.
  float loadLatencyMin = 0.5f;
  float loadLatencyMax = 1.5f;
  /// How long a shown full-screen ad plays (a rewarded video must play all of it).
  float showLength = 5.0f;
  /// Chance that a load never answers.
  float loadHangRate = 0.0f;
  /// Chance that a show fails (ironSource reports it; an AppLovin ad expires before it can show).
  float showFailRate = 0.0f;
  /// Chance that a show is accepted and never answers.
  float showHangRate = 0.0f;
  /// Chance that a show is accepted and its ad comes on screen only kLateShowSeconds later
  /// (after the mediation has given up on it), unless the show is cancelled first.
  float showLateRate = 0.0f;
};

/// How long a late show keeps its ad off the screen.
inline constexpr double kLateShowSeconds = 45.0;

/// The behaviour of every simulated ad network. JSON form (every key optional):
///   { "offline": false,
///     "defaults": { <kind keys> },                        applied to every network and kind first
///     "networks": { "AppLovin" | "ironSource" | "Inneractive":
///                     { "interstitial" | "rewarded" | "banner": { <kind keys> } } } }
/// with the kind keys "fillRate", "loadLatencyMin", "loadLatencyMax", "showLength",
/// "loadHangRate", "showFailRate", "showHangRate", "showLateRate" as in AdKindProfile.
struct AdProfile {
  /// The simulated device has no connection: every load fails as offline, and applying the
  /// profile makes the device report no reachability.
  bool offline = false;
  std::array<std::array<AdKindProfile, kSimAdKindCount>, kSimNetworkCount> kinds{};

  AdKindProfile& Of(SimNetwork network, SimAdKind kind);
  const AdKindProfile& Of(SimNetwork network, SimAdKind kind) const;

  /// Every network fills every load after 0.5 to 1.5 s; full-screen ads play 5 s.
  static AdProfile BuiltIn();
  /// Parses a profile; none, with an error naming the bad key and `origin`, when the text is not
  /// a valid profile (bad JSON, unknown keys, wrong types, values out of range).
  static std::optional<AdProfile> FromJson(std::string_view text, std::string_view origin);
  /// Reads a profile file (the --ads-profile option); none, with an error, when it is unreadable
  /// or invalid.
  static std::optional<AdProfile> LoadFile(const std::filesystem::path& file);
  /// The shipped profile, resources "sim/ads"; the built-in one, with an error, when it is bad.
  static AdProfile LoadDefault();
};

}  // namespace platform
