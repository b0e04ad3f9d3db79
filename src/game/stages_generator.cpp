/*
 * Expands authored blueprints into a list of stages, each with a set of normal waves and a boss
 * set. generateStages first runs brokenRule, then walks the blueprints and asks genWavesForStage
 * for both sets, the boss's from a blueprint further down the list. A wave is a copy of its kind's
 * end template, with each attribute moved back towards the start template according to the stage's
 * position. The settings are the only state, and generation leaves them unchanged.
 */
#include "game/stages_generator.h"

#include "engine/log.h"
#include "game/game_data_loader.h"

#include <algorithm>
#include <array>

namespace {

using S = StagesGeneratorSettings;

// Kind order, start before end: the kind's value times two is its start template's index.
constexpr std::array<PitchTemplateSlot, 12> kPitchTemplates{{
    {"normal_start", &S::normal_start},
    {"normal_end", &S::normal_end},
    {"normal_curved_start", &S::normal_curved_start},
    {"normal_curved_end", &S::normal_curved_end},
    {"normal_fade_start", &S::normal_fade_start},
    {"normal_fade_end", &S::normal_fade_end},
    {"normal_curved_fade_start", &S::normal_curved_fade_start},
    {"normal_curved_fade_end", &S::normal_curved_fade_end},
    {"normal_xportal_start", &S::normal_xportal_start},
    {"normal_xportal_end", &S::normal_xportal_end},
    {"normal_xportal_curved_start", &S::normal_xportal_curved_start},
    {"normal_xportal_curved_end", &S::normal_xportal_curved_end},
}};

}  // namespace

std::span<const PitchTemplateSlot> StagesGeneratorSettings::pitchTemplates() { return kPitchTemplates; }

// The pointers lead into this settings object, so they are good only while it lives, and a later
// load changes the waves they point at.
std::optional<std::pair<const Wave*, const Wave*>> StagesGeneratorSettings::templatesOf(
    CombinedBallDynamics kind) const {
  const int value = static_cast<int>(kind);
  if (!isCombinedBallDynamics(value)) return std::nullopt;
  // Each kind owns two neighbouring table entries: value 3 gives index 6 for the start and 7 for
  // the end. Reordering the table or the enum alone would pair kinds with the wrong templates.
  const auto index = static_cast<std::size_t>(value) * 2;
  return std::pair{&(this->*kPitchTemplates[index].wave), &(this->*kPitchTemplates[index + 1].wave)};
}

// Takes the last entry's endStage, not the largest one, so it relies on the blueprints being in
// increasing order.
int StagesGeneratorSettings::lastStage() const { return stagesBlueprint.empty() ? 0 : stagesBlueprint.back().endStage; }

// Checks run one after another and the first broken rule is returned, so later checks may build on
// earlier ones. The negative offset goes first because the count comparison after it would let
// such an offset through.
std::optional<std::string> StagesGeneratorSettings::brokenRule() const {
  const auto count = static_cast<long long>(stagesBlueprint.size());
  if (bossPowerOffset < 0) return "the boss offset (bossPowerOffset) must not be negative";
  if (count <= bossPowerOffset) {
    return "there must be more stage blueprints than the boss offset (" + std::to_string(count) + " blueprints, " +
           "bossPowerOffset " + std::to_string(bossPowerOffset) + ")";
  }
  if (bossProfiles.empty()) return "there must be at least one boss profile";
  if (lastStage() == 0) return "the last stage (endStage of the last blueprint) must not be 0";
  // The boss's hit points are clamped into [minBossHP, maxBossHP], which must be a range.
  if (minBossHP > maxBossHP) return "minBossHP must not be greater than maxBossHP";
  for (std::size_t i = 0; i < stagesBlueprint.size(); i++) {
    const std::string where = "stagesBlueprint[" + std::to_string(i) + "]";
    const auto& kinds = stagesBlueprint[i].combinedBallDynamics;
    // Every pitch of a stage is drawn from this list, so it may not be empty.
    if (kinds.empty()) return where + " must list at least one kind of pitch";
    for (std::size_t k = 0; k < kinds.size(); k++) {
      if (!isCombinedBallDynamics(static_cast<int>(kinds[k]))) {
        return where + ".combinedBallDynamics[" + std::to_string(k) + "] is not a kind of pitch";
      }
    }
  }
  if (bossPowerOffset > kMaxBossPowerOffset) {
    return "bossPowerOffset must be at most " + std::to_string(kMaxBossPowerOffset);
  }
  if (minBossHP < 1 || maxBossHP > kMaxBossHP) {
    return "minBossHP and maxBossHP must be from 1 to " + std::to_string(kMaxBossHP);
  }
  if (numSubStagesPerStage < 1 || numSubStagesPerStage > kMaxSubStagesPerStage) {
    return "numSubStagesPerStage must be from 1 to " + std::to_string(kMaxSubStagesPerStage);
  }
  // Each stage is generated and kept, so the stages of all blueprints together are bounded too.
  long long stages = 0;
  for (std::size_t i = 0; i < stagesBlueprint.size(); i++) {
    const StagesBlueprint& bp = stagesBlueprint[i];
    const std::string where = "stagesBlueprint[" + std::to_string(i) + "]";
    if (bp.startStage < 0 || bp.startStage > kMaxStage || bp.endStage < 0 || bp.endStage > kMaxStage) {
      return where + " must have startStage and endStage from 0 to " + std::to_string(kMaxStage);
    }
    // Counts what generateStages would loop over: 10 to 19 adds 10 stages, and a range whose end
    // lies before its start adds none. The bounds check just above keeps each term small.
    stages += std::max(0, bp.endStage - bp.startStage + 1);
  }
  // Stage numbers run from 0 to kMaxStage, hence the one extra. Blueprints that serve only as boss
  // sources are counted too.
  if (stages > kMaxStage + 1) {
    return "the stage blueprints cover " + std::to_string(stages) + " stages in all, more than " +
           std::to_string(kMaxStage + 1);
  }
  // Going through the table covers both templates of each kind, and the slot's name tells the
  // author which one to mend.
  for (const PitchTemplateSlot& slot : kPitchTemplates) {
    const auto& blueprints = (this->*slot.wave).ballBlueprint.dynamicsBlueprints;
    for (std::size_t i = 0; i < blueprints.size(); i++) {
      if (auto fault = blueprintFault(blueprints[i])) {
        return std::string(slot.name) + ".ballBlueprint.dynamicsBlueprints[" + std::to_string(i) + "] " + *fault;
      }
    }
  }
  return std::nullopt;
}

bool StagesGenerator::loadSettings(std::string_view resourcePath) {
  std::optional<StagesGeneratorSettings> settings = loadStagesGeneratorSettings(resourcePath);
  if (!settings) return false;
  // Assigning through the base reference replaces the settings part alone and leaves the Component
  // part of the generator as it was. It comes after the failure return, so a failed load changes
  // nothing.
  static_cast<StagesGeneratorSettings&>(*this) = std::move(*settings);
  return true;
}

std::vector<Stage> StagesGenerator::generateStages() const {
  std::vector<Stage> stages;
  if (std::optional<std::string> rule = brokenRule()) {
    engine::Log::Error("StagesGenerator: no stages generated: " + *rule);
    return stages;
  }
  const int count = static_cast<int>(stagesBlueprint.size());
  // The last bossPowerOffset blueprints are left out because the boss lookup below would run past
  // the end for them. With 8 blueprints and an offset of 1, indexes 0 to 6 generate stages and
  // index 7 only supplies boss pitches.
  for (int i = 0; i < count - bossPowerOffset; i++) {
    const StagesBlueprint& bp = stagesBlueprint[static_cast<std::size_t>(i)];
    const StagesBlueprint& bossBp =
        stagesBlueprint[static_cast<std::size_t>(i) + static_cast<std::size_t>(bossPowerOffset)];
    for (int k = 0; k <= bp.endStage - bp.startStage; k++) {
      const int s = bp.startStage + k;
      Stage& stage = stages.emplace_back();
      stage.boss = getBossCharacter(s);

      // The boss wave follows the normal ones: with 12 normal pitches they are waves 0 to 11 and
      // the boss is wave 12. Its hit points rise by 60 a stage, so the default limits give 300 at
      // stage 0, 600 at stage 5 and 900 from stage 10 on.
      stage.bossWaveSet.startWave = numSubStagesPerStage;
      stage.bossWaveSet.endWave = numSubStagesPerStage;
      // In 64 bits: sixty a stage leaves an int's range long before a stage number does.
      stage.bossWaveSet.pointsToComplete = static_cast<float>(std::clamp<long long>(
          minBossHP + 60LL * s, static_cast<long long>(minBossHP), static_cast<long long>(maxBossHP)));
      // The same k is applied to the later blueprint. If this one starts at 0 and the boss one at
      // 10, stage 3 has normal pitches tuned for position 3 and boss pitches for 13.
      stage.bossWaveSet.waves = genWavesForStage(bossBp, k);

      stage.waveSet.startWave = 0;
      stage.waveSet.endWave = numSubStagesPerStage - 1;
      stage.waveSet.pointsToComplete = -1.0f;
      stage.waveSet.waves = genWavesForStage(bp, k);
    }
  }
  return stages;
}

// The empty check also keeps the modulo below from dividing by zero.
Character StagesGenerator::getBossCharacter(int stageNum) const {
  if (bossProfiles.empty()) {
    engine::Log::Error("StagesGenerator: there is no boss profile for stage " + std::to_string(stageNum));
    return Character{"c0b", ""};
  }
  const int count = static_cast<int>(bossProfiles.size());
  // A negative stage (a damaged save) still names a boss of the rotation instead of indexing
  // before the list.
  const int r = ((stageNum % count) + count) % count;
  // With 3 profiles, stage 4 gives r = 1 and stage -1 gives r = 2, so the ID and the name come
  // from the same index.
  return Character{"c" + std::to_string(r) + "b", bossProfiles[static_cast<std::size_t>(r)].name};
}

std::vector<Wave> StagesGenerator::genWavesForStage(const StagesBlueprint& sBlueprint, int sBlueprintIndex) const {
  std::vector<Wave> waves;
  // A boss's position can lie one blueprint's length past the last int.
  const auto p = static_cast<float>(static_cast<long long>(sBlueprint.startStage) + sBlueprintIndex);
  // This is the divisor below, so it must not be 0. generateStages has that checked by brokenRule,
  // but a direct caller has to see to it.
  const auto last = static_cast<float>(lastStage());
  for (CombinedBallDynamics kind : sBlueprint.combinedBallDynamics) {
    const auto templates = templatesOf(kind);
    if (!templates) {
      engine::Log::Error("StagesGenerator: unknown kind of pitch " + enumName(kind));
      continue;
    }
    const auto [start, end] = *templates;
    // The copy lets the loop overwrite attribute values without touching the shared template.
    Wave& wave = waves.emplace_back(*end);
    for (DynamicsBlueprint& blueprint : wave.ballBlueprint.dynamicsBlueprints) {
      for (DynamicsAttribute& attribute : blueprint.attributes) {
        // Matched by move type and key, not by index, so the two templates may list their
        // attributes in different orders. A key the start template lacks counts as 0 there, and
        // the value then grows from 0.
        const float from = getValueFromWave(*start, blueprint.moveType, attribute.key);
        const float difference = attribute.value - from;
        const float perStage = difference / last;
        // From 10 at the start to 20 at the end, with a last stage of 80, position 40 gives 10 +
        // 0.125 * 40 = 15. Nothing clamps the position, so one beyond the last stage goes past the
        // end template's value.
        attribute.value = from + perStage * p;
      }
    }
  }
  return waves;
}

// A blueprint of the right type without the key does not end the search; the next one of that type
// is tried.
float StagesGenerator::getValueFromWave(const Wave& wave, BallMoveType moveType, const std::string& key) {
  for (const DynamicsBlueprint& blueprint : wave.ballBlueprint.dynamicsBlueprints) {
    if (blueprint.moveType != moveType) continue;
    for (const DynamicsAttribute& attribute : blueprint.attributes) {
      if (attribute.key == key) return attribute.value;
    }
  }
  engine::Log::Error("No value is found");
  return 0.0f;
}
