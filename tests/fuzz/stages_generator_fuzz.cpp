// The stage generator's settings (game/stagesGenerator): settings it accepts break no rule, and
// the generator turns them into stages without a fault (checked for up to kMaxStages stages and
// kMaxWaves pitches, so that one input stays quick; how many the settings may ask for is their
// own rule).

#include "engine/scene_object.h"
#include "engine/testing/world.h"
#include "fuzz_support.h"
#include "game/game_data_loader.h"
#include "game/stages_generator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr long long kMaxStages = 200;
constexpr long long kMaxWaves = 4000;

engine::testing::World& TheWorld() {
  static engine::testing::World world;
  return world;
}

StagesGenerator& Generator() {
  TheWorld();
  static StagesGenerator* generator = engine::CreateObject("StagesGenerator")->AddComponent<StagesGenerator>();
  return *generator;
}

}  // namespace

SLUGGER_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<StagesGeneratorSettings> settings = readStagesGeneratorSettings(fuzz::Text(data, size), "fuzz");
  if (!settings) return 0;
  fuzz::Check(!settings->brokenRule().has_value(), "accepted settings break no rule");

  long long stages = 0;
  long long waves = 0;
  const auto& blueprints = settings->stagesBlueprint;
  const auto offset = static_cast<std::size_t>(settings->bossPowerOffset);
  for (std::size_t i = 0; i + offset < blueprints.size(); i++) {
    const long long span = std::max(0LL, static_cast<long long>(blueprints[i].endStage) - blueprints[i].startStage + 1);
    stages += span;
    waves += span * static_cast<long long>(blueprints[i].combinedBallDynamics.size() +
                                           blueprints[i + offset].combinedBallDynamics.size());
  }
  if (stages > kMaxStages || waves > kMaxWaves) return 0;
  StagesGenerator& generator = Generator();
  // The world keeps every log line; one run would otherwise fill the memory with them.
  TheWorld().ClearLogs();
  static_cast<StagesGeneratorSettings&>(generator) = std::move(*settings);
  const std::vector<Stage> made = generator.generateStages();
  fuzz::Check(static_cast<long long>(made.size()) == stages, "every configured stage is generated");
  return 0;
}
