/*
 * Turns JSON text into the description of a simulated phone, accepting it whole or not at all.
 * Both loaders fetch text and hand it to Parse, which walks the top-level keys and passes each
 * value to a Reader. The Reader checks types and ranges, writes into the profile and remembers a
 * fault, which makes Parse return the error text in place of the profile. LoadFile then gives
 * nothing, while LoadDefault falls back to the built-in phone; both log, since Parse does not.
 */
#include "platform/device_profile.h"

#include "engine/bounded_read.h"
#include "engine/json_data.h"
#include "engine/log.h"
#include "engine/resources.h"

#include <cctype>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace platform {
namespace {

using engine::Json;

// The first fault wins: it is the one the file's author should mend first.
struct Reader {
  std::string origin;
  // Once set, the parse is lost. Helpers may carry on after a fault without harm, so callers test
  // this field as well as the returned flags.
  std::optional<std::string> error;

  void Fail(const std::string& what) {
    if (!error) error = "Device profile " + origin + ": " + what;
  }

  bool Text(const Json& value, const std::string& at, std::string& out) {
    if (!value.is_string()) {
      Fail(at + " must be a text");
      return false;
    }
    out = value.get<std::string>();
    return true;
  }
  bool Flag(const Json& value, const std::string& at, bool& out) {
    if (!value.is_boolean()) {
      Fail(at + " must be true or false");
      return false;
    }
    out = value.get<bool>();
    return true;
  }
  // Accepts integers from min to max, both included, and leaves `out` alone otherwise. With a max
  // of 2147483647, 5000000000 is stopped by the unsigned test and -1 by the signed one below; 12.0
  // is refused as not being an integer.
  template <class T>
  bool Whole(const Json& value, const std::string& at, T min, T max, T& out) {
    if (!value.is_number_integer()) {
      Fail(at + " must be a whole number");
      return false;
    }
    // Unsigned first: a huge positive number does not fit a signed read.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(max)) {
      Fail(at + " must be from " + std::to_string(min) + " to " + std::to_string(max));
      return false;
    }
    // An unsigned value that gets here is at most max, so reading it as signed cannot change it.
    const std::int64_t v = value.get<std::int64_t>();
    if (v < static_cast<std::int64_t>(min) || v > static_cast<std::int64_t>(max)) {
      Fail(at + " must be from " + std::to_string(min) + " to " + std::to_string(max));
      return false;
    }
    out = static_cast<T>(v);
    return true;
  }

  // Keys may come in any order and may be left out, in which case the field keeps its default. An
  // unknown key is a fault, so a misspelt one is reported and not silently ignored.
  void Package(const Json& json, const std::string& at, InstalledPackage& p) {
    if (!json.is_object()) return Fail(at + " must be an object");
    for (const auto& [key, value] : json.items()) {
      const std::string k = at + "." + key;
      if (key == "name") {
        Text(value, k, p.name);
      } else if (key == "versionName") {
        Text(value, k, p.versionName);
      } else if (key == "versionCode") {
        Whole(value, k, 0, std::numeric_limits<int>::max(), p.versionCode);
      } else if (key == "installTime") {
        // The type is spelled out because the plain 0 is an int and the maximum is 64-bit, which
        // would leave T ambiguous.
        Whole<std::int64_t>(value, k, 0, std::numeric_limits<std::int64_t>::max(), p.installTime);
      } else if (key == "system") {
        Flag(value, k, p.system);
      } else {
        Fail("unknown key \"" + k + "\"");
      }
    }
    // Checked after the loop so that a missing name, still empty here, is caught as well as a
    // malformed one.
    if (!error && !ValidPackageName(p.name)) Fail(at + ".name must be a package name such as \"com.example.app\"");
  }

  void Person(const Json& json, const std::string& at, Contact& c) {
    if (!json.is_object()) return Fail(at + " must be an object");
    for (const auto& [key, value] : json.items()) {
      const std::string k = at + "." + key;
      if (key == "id") {
        Text(value, k, c.id);
      } else if (key == "name") {
        Text(value, k, c.name);
      } else if (key == "phone") {
        Text(value, k, c.phone);
      } else if (key == "email") {
        Text(value, k, c.email);
      } else {
        Fail("unknown key \"" + k + "\"");
      }
    }
    // The id is the only required key of a contact; a missing one is still empty at this point.
    if (!error && c.id.empty()) Fail(at + ".id must not be empty");
  }

  // `partStart` is true while the next character must open a part. "com.example" passes with two
  // parts; "com" has only one, "com..x" meets a dot where a letter is due, and "com." ends while
  // still waiting for one.
  static bool ValidPackageName(const std::string& name) {
    // Java's rule: dot-separated parts of letters, digits and '_', each starting with a letter.
    if (name.empty() || name.size() > 255) return false;
    bool partStart = true;
    int parts = 1;
    for (const char ch : name) {
      // The character tests of <cctype> are undefined for negative values, which a plain char can
      // hold for non-ASCII bytes.
      const unsigned char c = static_cast<unsigned char>(ch);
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
};

}  // namespace

// The result points into `packages`, so it is good only while this profile lives and that vector
// is not changed.
const InstalledPackage* DeviceProfile::FindPackage(std::string_view name) const {
  for (const InstalledPackage& p : packages) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

DeviceProfile DeviceProfile::BuiltIn() { return DeviceProfile{}; }

std::variant<DeviceProfile, std::string> DeviceProfile::Parse(std::string_view text, std::string_view origin) {
  Reader reader{std::string(origin), std::nullopt};
  const engine::JsonDocument document = engine::ParseJson(text, engine::JsonTop::Object);
  if (!document) {
    reader.Fail(document.fault == engine::JsonFault::Syntax ? "not a JSON object: " + document.error
                                                            : std::string("not a JSON object"));
    return *reader.error;
  }
  DeviceProfile profile;
  for (const auto& [key, value] : document.json.items()) {
    if (key == "phoneNumber") {
      reader.Text(value, key, profile.phoneNumber);
    } else if (key == "country") {
      // The form is checked only if the value was a text. "US" and the empty text pass; "us" and
      // "USA" do not.
      if (reader.Text(value, key, profile.country) &&
          !(profile.country.empty() ||
            (profile.country.size() == 2 && std::isupper(static_cast<unsigned char>(profile.country[0])) &&
             std::isupper(static_cast<unsigned char>(profile.country[1]))))) {
        reader.Fail("country must be two capital letters, such as \"US\", or empty");
      }
    } else if (key == "densityDpi") {
      reader.Whole(value, key, 60, 1000, profile.densityDpi);
    } else if (key == "limitAdTracking") {
      reader.Flag(value, key, profile.limitAdTracking);
    } else if (key == "packages" || key == "contacts") {
      if (!value.is_array()) {
        reader.Fail(key + " must be an array");
        // This skips the test at the foot of the loop, but the fault stays recorded and the
        // profile is still refused after it.
        continue;
      }
      // The set is made anew for each list, so a package name and a contact id may be equal
      // without clashing.
      std::set<std::string> seen;
      for (std::size_t i = 0; i < value.size() && !reader.error; i++) {
        const std::string at = key + "[" + std::to_string(i) + "]";
        if (key == "packages") {
          InstalledPackage p;
          reader.Package(value[i], at, p);
          if (!reader.error && !seen.insert(p.name).second)
            reader.Fail(at + ".name \"" + p.name + "\" is listed twice");
          // After a fault this may add a half-filled entry, which does no harm because the whole
          // profile is then dropped.
          profile.packages.push_back(std::move(p));
        } else {
          Contact c;
          reader.Person(value[i], at, c);
          if (!reader.error && !seen.insert(c.id).second) reader.Fail(at + ".id \"" + c.id + "\" is listed twice");
          profile.contacts.push_back(std::move(c));
        }
      }
    } else {
      reader.Fail("unknown key \"" + key + "\"");
    }
    if (reader.error) break;
  }
  if (reader.error) return *reader.error;
  return profile;
}

std::optional<DeviceProfile> DeviceProfile::LoadFile(const std::filesystem::path& file) {
  const engine::FileRead read = engine::ReadWholeFile(file, engine::kDataFileLimit);
  if (!read) {
    // A missing path and one that is not a regular file share a short message; other read failures
    // add their own reason.
    const bool noFile = read.fault == engine::ReadFault::Missing || read.fault == engine::ReadFault::NotRegular;
    engine::Log::Error("Device profile " + file.string() +
                       (noFile ? ": not a readable file" : ": cannot be read: " + read.error));
    return std::nullopt;
  }
  auto parsed = Parse(read.bytes, file.string());
  if (auto* error = std::get_if<std::string>(&parsed)) {
    engine::Log::Error(*error);
    return std::nullopt;
  }
  return std::get<DeviceProfile>(std::move(parsed));
}

// The caller gets a usable phone in every case; a missing or faulty resource shows only in the
// log.
DeviceProfile DeviceProfile::LoadDefault() {
  std::optional<std::string> text = engine::Resources::LoadText("sim/device");
  if (!text) {
    engine::Log::Error("Device profile sim/device: missing; using the built-in phone");
    return BuiltIn();
  }
  auto parsed = Parse(*text, "sim/device");
  if (auto* error = std::get_if<std::string>(&parsed)) {
    engine::Log::Error(*error + "; using the built-in phone instead");
    return BuiltIn();
  }
  return std::get<DeviceProfile>(std::move(parsed));
}

// For "en_US.UTF-8" the underscore is at 2, the territory is "US" and the '.' at 5 ends it. "C"
// has no underscore and "es_419" has a third character after the two, so both give an empty text.
// Lower case is raised: "pt_br" gives "BR".
std::string CountryOfLocale(std::string_view locale) {
  // language[_TERRITORY][.codeset][@modifier]
  const std::size_t underscore = locale.find('_');
  if (underscore == std::string_view::npos || underscore + 3 > locale.size()) return {};
  const std::string_view territory = locale.substr(underscore + 1, 2);
  if (underscore + 3 < locale.size() && locale[underscore + 3] != '.' && locale[underscore + 3] != '@') return {};
  std::string out;
  for (const char c : territory) {
    // A non-letter gives up the whole result, so a half-built country is not returned.
    if (!std::isalpha(static_cast<unsigned char>(c))) return {};
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

}  // namespace platform
