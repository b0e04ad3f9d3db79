// The simulated ad networks' profile (resources/sim/ads.json, --ads-profile): a profile it
// accepts keeps every chance within 0 to 1 and every latency range in order.

#include "fuzz_support.h"
#include "platform/ad_profile.h"

#include <cstddef>
#include <cstdint>
#include <optional>

SLUGGER_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<platform::AdProfile> profile = platform::AdProfile::FromJson(fuzz::Text(data, size), "fuzz");
  if (!profile) return 0;
  for (const auto& row : profile->kinds) {
    for (const platform::AdKindProfile& kind : row) {
      for (float rate : {kind.fillRate, kind.loadHangRate, kind.showFailRate, kind.showHangRate, kind.showLateRate}) {
        fuzz::Check(rate >= 0.0f && rate <= 1.0f, "an accepted rate lies within 0 to 1");
      }
      fuzz::Check(kind.loadLatencyMin <= kind.loadLatencyMax, "an accepted latency range is in order");
      fuzz::Check(kind.showFailRate + kind.showHangRate + kind.showLateRate <= 1.0f,
                  "show chances add up to 1 at most");
    }
  }
  return 0;
}
