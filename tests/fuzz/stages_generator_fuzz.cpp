// The stage generator's settings (game/stagesGenerator): settings it accepts break no rule.

#include "fuzz_support.h"
#include "game/game_data_loader.h"
#include "game/stages_generator.h"

#include <cstddef>
#include <cstdint>
#include <optional>

SLUGGER_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<StagesGeneratorSettings> settings = readStagesGeneratorSettings(fuzz::Text(data, size), "fuzz");
  if (!settings) return 0;
  fuzz::Check(!settings->brokenRule().has_value(), "accepted settings break no rule");
  return 0;
}
