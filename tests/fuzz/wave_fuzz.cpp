// One pitch template (a Wave): any text answers a wave or none; an accepted wave's blueprints
// break no rule.

#include "fuzz_support.h"
#include "game/game_data_loader.h"
#include "game/game_records.h"

#include <cstddef>
#include <cstdint>
#include <optional>

SLUGGER_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<Wave> wave = readWave(fuzz::Text(data, size), "fuzz");
  if (!wave) return 0;
  for (const DynamicsBlueprint& blueprint : wave->ballBlueprint.dynamicsBlueprints) {
    fuzz::Check(!blueprintFault(blueprint).has_value(), "an accepted blueprint breaks no rule");
  }
  return 0;
}
