// The court's points (game/court): a layout it accepts has its edges in order, as the sideways
// positions divide by their widths.

#include "fuzz_support.h"
#include "game/game_data_loader.h"

#include <cstddef>
#include <cstdint>
#include <optional>

SLUGGER_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<CourtLayout> layout = readCourtLayout(fuzz::Text(data, size), "fuzz");
  if (!layout) return 0;
  fuzz::Check(layout->pt_right.x > layout->pt_left.x, "an accepted court's edges are in order");
  fuzz::Check(layout->pt_visualRight.x > layout->pt_visualLeft.x, "an accepted court's visible edges are in order");
  return 0;
}
