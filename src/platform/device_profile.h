#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

/// An app installed on the simulated phone.
struct InstalledPackage {
  std::string name;  // the package name, "com.example.app"
  std::string versionName;
  int versionCode = 0;
  /// When it was first installed, milliseconds since 1970 (as Android reports it).
  std::int64_t installTime = 0;
  /// Part of the system image; the package manager lists it only when asked for system packages.
  bool system = false;
};

/// Someone in the phone's address book.
struct Contact {
  std::string id;
  std::string name;
  std::string phone;
  std::string email;
};

/// The simulated phone the game's activity runs on. JSON form (every key optional):
///   { "phoneNumber": "+1 555 0100", "country": "US", "densityDpi": 420,
///     "limitAdTracking": false,
///     "packages": [ { "name": "com.x.y", "versionName": "1.2", "versionCode": 12,
///                     "installTime": 1767225600000, "system": false } ],
///     "contacts": [ { "id": "1", "name": "Ann", "phone": "+1 555 0101", "email": "ann@x.org" } ] }
/// A package needs its name; a contact its id. Names and ids are unique.
struct DeviceProfile {
  /// Empty: the phone does not tell its number.
  std::string phoneNumber;
  /// Two capital letters (ISO 3166); empty: taken from the locale.
  std::string country;
  int densityDpi = 420;
  /// The player asked apps not to track them by their advertising id.
  bool limitAdTracking = false;
  std::vector<InstalledPackage> packages;
  std::vector<Contact> contacts;

  /// The installed package of that name, or none.
  const InstalledPackage* FindPackage(std::string_view name) const;

  /// No number, the country from the locale, 420 dpi, nothing installed, nobody in the book.
  static DeviceProfile BuiltIn();
  /// Parses a profile without logging: the profile, or the error text naming `origin` and the
  /// key at fault. Any text is safe to give (a fuzz target feeds it anything).
  static std::variant<DeviceProfile, std::string> Parse(std::string_view text, std::string_view origin);
  /// Reads a profile file (the --device-profile option); none, with the error logged, when it
  /// is unreadable or invalid.
  static std::optional<DeviceProfile> LoadFile(const std::filesystem::path& file);
  /// The shipped profile, resources "sim/device"; the built-in one, with an error logged, when
  /// it is missing or bad.
  static DeviceProfile LoadDefault();
};

/// The country of a POSIX locale name ("en_US.UTF-8" gives "US"); empty when it has none.
std::string CountryOfLocale(std::string_view locale);

}  // namespace platform
