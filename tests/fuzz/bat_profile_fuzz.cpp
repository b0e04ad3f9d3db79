// A bat profile (batProfiles/b0 ...): one it accepts has at least two areas whose radii shrink
// inwards, as the hit evaluation relies on.

#include "fuzz_support.h"
#include "game/game_data_loader.h"

#include <cstddef>
#include <cstdint>
#include <optional>

SLUGGER_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<BatProfile> profile = readBatProfile(fuzz::Text(data, size), "fuzz");
  if (!profile) return 0;
  const auto& areas = profile->batHitAreas;
  fuzz::Check(areas.size() >= 2, "an accepted bat has two areas or more");
  for (std::size_t i = 1; i < areas.size(); i++) {
    fuzz::Check(areas[i].radius < areas[i - 1].radius, "an accepted bat's radii shrink inwards");
  }
  return 0;
}
