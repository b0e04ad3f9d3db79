// The simulated phone's profile (resources/sim/device.json, --device-profile): a profile it
// accepts has named, unique packages and contacts that can be found again, and a country that is
// empty or two capital letters.

#include "fuzz_support.h"
#include "platform/device_profile.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <variant>

SLUGGER_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parsed = platform::DeviceProfile::Parse(fuzz::Text(data, size), "fuzz");
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    fuzz::Check(error->find("fuzz") != std::string::npos, "a refusal names the file");
    return 0;
  }
  const platform::DeviceProfile& profile = std::get<platform::DeviceProfile>(parsed);
  fuzz::Check(profile.country.empty() ||
                  (profile.country.size() == 2 && std::isupper(profile.country[0]) && std::isupper(profile.country[1])),
              "an accepted country is two capital letters");
  std::set<std::string> names;
  for (const platform::InstalledPackage& package : profile.packages) {
    fuzz::Check(!package.name.empty(), "an accepted package has a name");
    fuzz::Check(names.insert(package.name).second, "package names are unique");
    fuzz::Check(profile.FindPackage(package.name) == &package, "each package is found by its name");
  }
  std::set<std::string> ids;
  for (const platform::Contact& contact : profile.contacts) {
    fuzz::Check(!contact.id.empty(), "an accepted contact has an id");
    fuzz::Check(ids.insert(contact.id).second, "contact ids are unique");
  }
  return 0;
}
