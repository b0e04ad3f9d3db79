// The simulated in-house ads plug-in's profile (resources/sim/inhouse.json): a profile it accepts
// has times and rates in their ranges, and named apps with unique, well-formed packages.

#include "fuzz_support.h"
#include "platform/in_house_profile.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <variant>

// Each input takes one of two paths, by which alternative of the variant the parser returns: an
// error text is checked and ends the run, while a profile has its fields held against limits
// written out here, so a limit changed in the parser must be changed here too.
SLUGGER_FUZZ_QUIET_INIT

namespace {

// NaN fails both comparisons, so it counts as out of range here and in Seconds.
bool Chance(double rate) { return rate >= 0.0 && rate <= 1.0; }
bool Seconds(double seconds) { return seconds >= 0.0 && seconds <= 3600.0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parsed = platform::InHouseProfile::Parse(fuzz::Text(data, size), "fuzz");
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    // The "fuzz" handed to Parse stands in as the file name, so the message must contain it.
    fuzz::Check(error->find("fuzz") != std::string::npos, "a refusal names the file");
    return 0;
  }
  const platform::InHouseProfile& p = std::get<platform::InHouseProfile>(parsed);
  fuzz::Check(Seconds(p.initLatency) && Seconds(p.showLatency), "latencies are in range");
  fuzz::Check(Chance(p.initFailRate) && Chance(p.interstitial.failRate) && Chance(p.rewarded.failRate) &&
                  Chance(p.banner.failRate),
              "rates are chances");
  fuzz::Check(p.interstitial.showLength >= 0.1 && p.rewarded.showLength >= 0.1, "a shown ad lasts");
  fuzz::Check(!p.errorText.empty(), "an error has details");
  std::set<std::string> packages;
  for (const platform::PromotedApp& app : p.apps) {
    // size() counts bytes: twenty two-byte UTF-8 letters already reach 40.
    fuzz::Check(!app.name.empty() && app.name.size() <= 40, "an app has a name");
    fuzz::Check(app.packageName.find('.') != std::string::npos, "a package has parts");
    // insert gives false in second for a package already in the set, which starts empty for each
    // input.
    fuzz::Check(packages.insert(app.packageName).second, "packages are unique");
    fuzz::Check(app.colour.r >= 0.0f && app.colour.r <= 1.0f && app.colour.a == 1.0f, "a colour is opaque");
  }
  return 0;
}
