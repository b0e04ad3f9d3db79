// The ad mediation profile (JSON): any text answers a profile or none, never a crash.

#include "fuzz_support.h"
#include "services/ad_mediation_profile.h"

#include <cstddef>
#include <cstdint>
#include <optional>

SLUGGER_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<AdMediationProfile> profile = AdMediationProfile::FromJson(fuzz::Text(data, size), "fuzz");
  if (!profile) return 0;
  for (const auto* list : {&profile->adNetworkProfiles, &profile->bannerNetworkProfiles}) {
    for (const AdNetworkProfile& entry : *list) {
      fuzz::Check(AdNetworkTypeName(entry.network)[0] != '?', "an accepted network is a value of its enumeration");
    }
  }
  return 0;
}
