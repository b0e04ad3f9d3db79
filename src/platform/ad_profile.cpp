/*
 * Reads the settings of the simulated ad networks from JSON into a table with one entry per
 * network and ad kind. FromJson, LoadFile and LoadDefault all end up in FromDocument, which fills
 * the table from "defaults", lays the per-network entries over it and then checks the values
 * against each other. A Reader goes along through the whole parse and remembers whether anything
 * failed, so one fault rejects the entire profile. LoadDefault alone falls back to the built-in
 * profile instead of returning nothing.
 */
#include "platform/ad_profile.h"

#include "engine/json_data.h"
#include "engine/log.h"
#include "engine/number_text.h"
#include "engine/resources.h"

namespace platform {
namespace {

using engine::Json;

// These two lists drive both the name lookup and the range check. A new enum value must be added
// here too, or its name is refused as unknown and its entry goes unchecked.
constexpr SimNetwork kNetworks[] = {SimNetwork::AppLovin, SimNetwork::IronSource, SimNetwork::Inneractive};
constexpr SimAdKind kKinds[] = {SimAdKind::Interstitial, SimAdKind::Rewarded, SimAdKind::Banner};

struct Reader {
  std::string origin;
  bool ok = true;

  // Logs the first fault only, while ok stays false from then on. Callers can therefore carry on
  // after a fault without flooding the log.
  void Fail(const std::string& what) {
    if (ok) engine::Log::Error("Ads profile " + origin + ": " + what);
    ok = false;
  }

  bool Number(const Json& value, const std::string& path, float min, float max, float& out) {
    if (!value.is_number()) {
      Fail(path + " must be a number");
      return false;
    }
    const double v = value.get<double>();
    // Written as a negated "inside" test so that a NaN, which fails both comparisons, is refused
    // as well. On failure out keeps its earlier value.
    if (!(v >= min && v <= max)) {
      Fail(path + " must be from " + engine::ShortestText(min) + " to " + engine::ShortestText(max));
      return false;
    }
    out = static_cast<float>(v);
    return true;
  }

  // Overwrites just the keys that are present; the rest keep what the entry already held. That is
  // how a network entry inherits from "defaults".
  void Kind(const Json& json, const std::string& path, AdKindProfile& kind) {
    if (!json.is_object()) {
      Fail(path + " must be an object");
      return;
    }
    constexpr float kLongest = 3600.0f;
    for (const auto& [key, value] : json.items()) {
      const std::string at = path + "." + key;
      if (key == "fillRate") {
        Number(value, at, 0.0f, 1.0f, kind.fillRate);
      } else if (key == "loadLatencyMin") {
        Number(value, at, 0.0f, kLongest, kind.loadLatencyMin);
      } else if (key == "loadLatencyMax") {
        Number(value, at, 0.0f, kLongest, kind.loadLatencyMax);
      } else if (key == "showLength") {
        Number(value, at, 0.1f, kLongest, kind.showLength);
      } else if (key == "loadHangRate") {
        Number(value, at, 0.0f, 1.0f, kind.loadHangRate);
      } else if (key == "showFailRate") {
        Number(value, at, 0.0f, 1.0f, kind.showFailRate);
      } else if (key == "showHangRate") {
        Number(value, at, 0.0f, 1.0f, kind.showHangRate);
      } else if (key == "showLateRate") {
        Number(value, at, 0.0f, 1.0f, kind.showLateRate);
      } else {
        Fail("unknown key \"" + at + "\"");
      }
    }
  }

  // Runs on the finished table rather than per object, because the two sides of a rule can come
  // from different places: a loadLatencyMax of 2 from "defaults" clashes with a network's own
  // loadLatencyMin of 3.
  void CheckRanges(const AdProfile& profile) {
    for (SimNetwork n : kNetworks) {
      for (SimAdKind k : kKinds) {
        const AdKindProfile& p = profile.Of(n, k);
        const std::string at = std::string("networks.") + SimNetworkName(n) + "." + SimAdKindKey(k);
        if (p.loadLatencyMin > p.loadLatencyMax) Fail(at + ".loadLatencyMin is above its loadLatencyMax");
        // The three rates share a total of 1: 0.5, 0.3 and 0.3 make 1.1 and are refused. The pair
        // is tested first so that the message names showLateRate only when it is what tips the
        // sum.
        if (p.showFailRate + p.showHangRate > 1.0f) {
          Fail(at + ": showFailRate and showHangRate add up beyond 1");
        } else if (p.showFailRate + p.showHangRate + p.showLateRate > 1.0f) {
          Fail(at + ": showFailRate, showHangRate and showLateRate add up beyond 1");
        }
      }
    }
  }
};

}  // namespace

// These strings are also the keys matched under "networks", including their case, so changing one
// changes which files are accepted.
const char* SimNetworkName(SimNetwork network) {
  switch (network) {
    case SimNetwork::AppLovin:
      return "AppLovin";
    case SimNetwork::IronSource:
      return "ironSource";
    case SimNetwork::Inneractive:
      return "Inneractive";
  }
  return "?";
}

// Serves as the JSON key and as part of the paths in error messages, unlike SimAdKindTitle, which
// plays no part in parsing.
const char* SimAdKindKey(SimAdKind kind) {
  switch (kind) {
    case SimAdKind::Interstitial:
      return "interstitial";
    case SimAdKind::Rewarded:
      return "rewarded";
    case SimAdKind::Banner:
      return "banner";
  }
  return "?";
}

const char* SimAdKindTitle(SimAdKind kind) {
  switch (kind) {
    case SimAdKind::Interstitial:
      return "Interstitial";
    case SimAdKind::Rewarded:
      return "Rewarded video";
    case SimAdKind::Banner:
      return "Banner";
  }
  return "?";
}

AdKindProfile& AdProfile::Of(SimNetwork network, SimAdKind kind) {
  // The enum values are used directly as row and column, so they must stay within the table's
  // size; nothing checks them here.
  return kinds[static_cast<std::size_t>(network)][static_cast<std::size_t>(kind)];
}

const AdKindProfile& AdProfile::Of(SimNetwork network, SimAdKind kind) const {
  return kinds[static_cast<std::size_t>(network)][static_cast<std::size_t>(kind)];
}

// The built-in profile is simply the default member values, which are also the starting point for
// every file that is read.
AdProfile AdProfile::BuiltIn() { return AdProfile{}; }

namespace {

std::optional<AdProfile> FromDocument(const engine::JsonDocument& document, std::string_view origin) {
  Reader reader{std::string(origin)};
  if (!document) {
    // A syntax error also says where it is.
    reader.Fail(document.fault == engine::JsonFault::Syntax ? "not a JSON object: " + document.error
                                                            : std::string("not a JSON object"));
    return std::nullopt;
  }
  const Json& json = document.json;
  AdProfile profile;
  // "defaults" first, whatever the key order, so per-network entries refine it.
  if (auto it = json.find("defaults"); it != json.end()) {
    // Keys that "defaults" leaves out keep AdKindProfile's own initial values. The result is then
    // copied to each network and kind.
    AdKindProfile defaults;
    reader.Kind(*it, "defaults", defaults);
    for (auto& row : profile.kinds) row.fill(defaults);
  }
  for (const auto& [key, value] : json.items()) {
    if (key == "defaults") continue;
    if (key == "offline") {
      if (value.is_boolean()) {
        profile.offline = value.get<bool>();
      } else {
        reader.Fail("offline must be true or false");
      }
    } else if (key == "networks") {
      if (!value.is_object()) {
        reader.Fail("networks must be an object");
        continue;
      }
      for (const auto& [networkName, kinds] : value.items()) {
        const SimNetwork* network = nullptr;
        for (const SimNetwork& n : kNetworks) {
          // The loop variable is a reference, so the pointer leads to the constant array element
          // and stays valid after the loop.
          if (networkName == SimNetworkName(n)) network = &n;
        }
        if (network == nullptr) {
          reader.Fail("unknown network \"" + networkName + "\"");
          continue;
        }
        if (!kinds.is_object()) {
          reader.Fail("networks." + networkName + " must be an object");
          continue;
        }
        for (const auto& [kindKey, kindJson] : kinds.items()) {
          const SimAdKind* kind = nullptr;
          for (const SimAdKind& k : kKinds) {
            if (kindKey == SimAdKindKey(k)) kind = &k;
          }
          if (kind == nullptr) {
            reader.Fail("unknown ad kind \"networks." + networkName + "." + kindKey + "\"");
            continue;
          }
          // Of returns a reference into the profile, so the values land directly in an entry that
          // already holds the defaults.
          reader.Kind(kindJson, "networks." + networkName + "." + kindKey, profile.Of(*network, *kind));
        }
      }
    } else {
      reader.Fail("unknown key \"" + key + "\"");
    }
  }
  // Skipped after an earlier fault, since a half-read table could not be judged. CheckRanges can
  // clear ok itself, which is why the flag is tested again on the next line.
  if (reader.ok) reader.CheckRanges(profile);
  if (!reader.ok) return std::nullopt;
  return profile;
}

}  // namespace

std::optional<AdProfile> AdProfile::FromJson(std::string_view text, std::string_view origin) {
  return FromDocument(engine::ParseJson(text, engine::JsonTop::Object), origin);
}

std::optional<AdProfile> AdProfile::LoadFile(const std::filesystem::path& file) {
  const engine::JsonDocument document = engine::ReadJsonFile(file, engine::JsonTop::Object);
  // Handled apart so that the log gives the reader's own message; FromDocument would report a
  // missing file as "not a JSON object".
  if (document.fault == engine::JsonFault::Missing) {
    engine::Log::Error("Ads profile " + file.string() + ": " + document.error);
    return std::nullopt;
  }
  return FromDocument(document, file.string());
}

AdProfile AdProfile::LoadDefault() {
  std::optional<std::string> text = engine::Resources::LoadText("sim/ads");
  if (!text) {
    engine::Log::Error("Ads profile sim/ads: missing; every simulated network fills every load");
    return BuiltIn();
  }
  // On failure the parse has already logged the exact fault, and the line below adds which profile
  // is used in its place.
  if (std::optional<AdProfile> profile = FromJson(*text, "sim/ads")) return *profile;
  engine::Log::Error("Ads profile sim/ads: using the built-in profile instead");
  return BuiltIn();
}

}  // namespace platform
