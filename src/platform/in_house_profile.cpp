/*
 * Reads the JSON settings that steer the simulated in-house ads: delays, failure rates, an error
 * text and the apps to promote. Parse starts from the built-in profile and lets a Reader overwrite
 * just the keys that are present, stopping at the first fault. A faulty text yields an error
 * message and no profile. LoadFile passes that on as an empty result, whereas LoadDefault replaces
 * it with the built-in profile.
 */
#include "platform/in_house_profile.h"

#include "engine/bounded_read.h"
#include "engine/json_data.h"
#include "engine/log.h"
#include "engine/number_text.h"
#include "engine/resources.h"

#include <cctype>
#include <set>

namespace platform {
namespace {

using engine::Json;

// Upper limit, in seconds, shared by the latencies and the show lengths.
constexpr double kLongest = 3600.0;
constexpr std::size_t kLongestName = 40;
constexpr std::size_t kLongestErrorText = 200;

struct Reader {
  std::string origin;
  std::optional<std::string> error;

  void Fail(const std::string& what) {
    if (!error) error = "In-house ads profile " + origin + ": " + what;
  }

  // Whole and fractional numbers are both accepted, and `out` keeps its default unless the value
  // is in range.
  void Number(const Json& value, const std::string& at, double min, double max, double& out) {
    if (!value.is_number()) return Fail(at + " must be a number");
    const double v = value.get<double>();
    // Written as a negated range so that a NaN, for which both comparisons are false, would be
    // refused too.
    if (!(v >= min && v <= max)) {
      return Fail(at + " must be from " + engine::ShortestText(min) + " to " + engine::ShortestText(max));
    }
    out = v;
  }

  // Edits `kind` in place, so a key left out keeps the value it had. With `fullScreen` false,
  // "showLength" falls through to the unknown-key fault, because a banner has no length to set.
  void Kind(const Json& json, const std::string& at, bool fullScreen, InHouseProfile::Kind& kind) {
    if (!json.is_object()) return Fail(at + " must be an object");
    for (const auto& [key, value] : json.items()) {
      if (key == "failRate") {
        Number(value, at + "." + key, 0.0, 1.0, kind.failRate);
      } else if (key == "showLength" && fullScreen) {
        Number(value, at + "." + key, 0.1, kLongest, kind.showLength);
      } else {
        Fail("unknown key \"" + at + "." + key + "\"");
      }
      if (error) return;
    }
  }

  // An empty text is refused, not taken as a wish for the default; leaving the key out does that.
  // `out` is written before the length test, which is harmless because a fault discards the
  // profile.
  void Text(const Json& value, const std::string& at, std::size_t longest, std::string& out) {
    if (!value.is_string()) return Fail(at + " must be a text");
    out = value.get<std::string>();
    if (out.empty() || out.size() > longest) {
      Fail(at + " must have 1 to " + std::to_string(longest) + " characters");
    }
  }

  // A dot is legal only after a finished part, and the name must not end on one. "com.my_app"
  // passes, while "com.9app" fails because the 9 stands where a letter must open the part.
  static bool ValidPackageName(const std::string& name) {
    // Java's rule: dot-separated parts of letters, digits and '_', each starting with a letter.
    if (name.empty() || name.size() > 255) return false;
    bool partStart = true;
    int parts = 1;
    for (const char ch : name) {
      const auto c = static_cast<unsigned char>(ch);
      if (c == '.') {
        if (partStart) return false;
        partStart = true;
        parts++;
        continue;
      }
      if (partStart ? !std::isalpha(c) : !(std::isalnum(c) || c == '_')) return false;
      partStart = false;
    }
    return !partStart && parts >= 2;
  }

  // Takes exactly '#' and six hex digits of either case, and makes the colour opaque. In
  // "#E8553D", E8 is 14 * 16 + 8 = 232, and 232 / 255 is about 0.91 for red; 55 gives 0.33 and 3D
  // gives 0.24.
  static std::optional<engine::Color> Colour(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    float parts[3];
    for (int i = 0; i < 3; i++) {
      int value = 0;
      for (int j = 0; j < 2; j++) {
        // Channel i takes the characters at 1 + 2i and 2 + 2i, so green (i = 1) reads 3 and 4.
        const auto c = static_cast<unsigned char>(text[1 + i * 2 + j]);
        if (!std::isxdigit(c)) return std::nullopt;
        value = value * 16 + (std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
      }
      parts[i] = static_cast<float>(value) / 255.0f;
    }
    return engine::Color{parts[0], parts[1], parts[2], 1.0f};
  }

  void App(const Json& json, const std::string& at, PromotedApp& app) {
    if (!json.is_object()) return Fail(at + " must be an object");
    // Unlike the top-level keys, all three keys of an app are required. The flags record that a
    // key was seen, which an untouched default in `app` could not show, least of all for the
    // colour.
    bool hasName = false;
    bool hasPackage = false;
    bool hasColour = false;
    for (const auto& [key, value] : json.items()) {
      if (key == "name") {
        Text(value, at + ".name", kLongestName, app.name);
        hasName = true;
      } else if (key == "package") {
        // The type is tested first, so the value is read as a text only when it is one.
        if (!value.is_string() || !ValidPackageName(value.get<std::string>())) {
          Fail(at + ".package must be a package name such as \"com.example.app\"");
        } else {
          app.packageName = value.get<std::string>();
        }
        hasPackage = true;
      } else if (key == "colour") {
        const std::optional<engine::Color> colour =
            value.is_string() ? Colour(value.get<std::string>()) : std::optional<engine::Color>();
        if (!colour) {
          Fail(at + ".colour must be a colour such as \"#E8553D\"");
        } else {
          app.colour = *colour;
        }
        hasColour = true;
      } else {
        Fail("unknown key \"" + at + "." + key + "\"");
      }
      // Returning here keeps a bad value from being followed by the missing-key checks below.
      if (error) return;
    }
    if (!hasName) return Fail(at + " has no name");
    if (!hasPackage) return Fail(at + " has no package");
    if (!hasColour) Fail(at + " has no colour");
  }
};

}  // namespace

// Besides being the fallback, this is the base that Parse builds on, so a file without "apps"
// still promotes this one.
InHouseProfile InHouseProfile::BuiltIn() {
  InHouseProfile profile;
  profile.apps.push_back({"Dunk Star", "com.quorvel.dunkstar", {0.91f, 0.33f, 0.24f, 1.0f}});
  return profile;
}

std::variant<InHouseProfile, std::string> InHouseProfile::Parse(std::string_view text, std::string_view origin) {
  Reader reader{std::string(origin), std::nullopt};
  const engine::JsonDocument document = engine::ParseJson(text, engine::JsonTop::Object);
  if (!document) {
    reader.Fail(document.fault == engine::JsonFault::Syntax ? "not a JSON object: " + document.error
                                                            : std::string("not a JSON object"));
    return *reader.error;
  }
  InHouseProfile profile = BuiltIn();
  for (const auto& [key, value] : document.json.items()) {
    if (key == "initLatency") {
      reader.Number(value, key, 0.0, kLongest, profile.initLatency);
    } else if (key == "initFailRate") {
      reader.Number(value, key, 0.0, 1.0, profile.initFailRate);
    } else if (key == "showLatency") {
      reader.Number(value, key, 0.0, kLongest, profile.showLatency);
    } else if (key == "interstitial") {
      reader.Kind(value, key, true, profile.interstitial);
    } else if (key == "rewarded") {
      reader.Kind(value, key, true, profile.rewarded);
    } else if (key == "banner") {
      reader.Kind(value, key, false, profile.banner);
    } else if (key == "errorText") {
      reader.Text(value, key, kLongestErrorText, profile.errorText);
    } else if (key == "apps") {
      if (!value.is_array()) {
        reader.Fail("apps must be an array");
        break;
      }
      // A given list replaces the built-in one and does not add to it; an empty array therefore
      // leaves nothing to promote.
      profile.apps.clear();
      std::set<std::string> seen;
      for (std::size_t i = 0; i < value.size() && !reader.error; i++) {
        const std::string at = "apps[" + std::to_string(i) + "]";
        PromotedApp app;
        reader.App(value[i], at, app);
        // Only the package must be unique; two apps may carry the same name.
        if (!reader.error && !seen.insert(app.packageName).second) {
          reader.Fail(at + ".package \"" + app.packageName + "\" is listed twice");
        }
        profile.apps.push_back(std::move(app));
      }
    } else {
      reader.Fail("unknown key \"" + key + "\"");
    }
    if (reader.error) break;
  }
  // A fault anywhere drops the settings read before it, so a caller does not get a mixture of file
  // and defaults.
  if (reader.error) return *reader.error;
  return profile;
}

// Read and parse failures are both logged here and look alike to the caller.
std::optional<InHouseProfile> InHouseProfile::LoadFile(const std::filesystem::path& file) {
  const engine::FileRead read = engine::ReadWholeFile(file, engine::kDataFileLimit);
  if (!read) {
    engine::Log::Error("In-house ads profile " + file.string() + ": cannot be read: " + read.error);
    return std::nullopt;
  }
  auto parsed = Parse(read.bytes, file.string());
  if (auto* error = std::get_if<std::string>(&parsed)) {
    engine::Log::Error(*error);
    return std::nullopt;
  }
  return std::get<InHouseProfile>(std::move(parsed));
}

// Does not fail: a missing or faulty resource is logged and the built-in profile is returned.
InHouseProfile InHouseProfile::LoadDefault() {
  const std::optional<std::string> text = engine::Resources::LoadText("sim/inhouse");
  if (!text) {
    engine::Log::Error("In-house ads profile sim/inhouse: missing; the built-in one is used");
    return BuiltIn();
  }
  auto parsed = Parse(*text, "sim/inhouse");
  if (auto* error = std::get_if<std::string>(&parsed)) {
    engine::Log::Error(*error + "; the built-in one is used");
    return BuiltIn();
  }
  return std::get<InHouseProfile>(std::move(parsed));
}

}  // namespace platform
