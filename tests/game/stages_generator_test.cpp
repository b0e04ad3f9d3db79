/*
 * Checks how StagesGenerator turns stage blueprints, boss profiles and pairs of start and end
 * pitch templates into a list of stages. The fixture gives one generator templates whose values
 * are simple sums of the stage position, so a generated pitch shows both its kind and how far it
 * was tuned. A typical test changes the settings on that generator, calls generateStages() and
 * reads the pitches back with getValueFromWave(). Settings are read anew at each call, so a test
 * can change them and generate again. Errors are checked through the log as well as through the
 * results.
 */
#include "game/stages_generator.h"

#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene_object.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using engine::testing::LogCapture;
using engine::testing::World;
using K = CombinedBallDynamics;

// Every kind's templates are one straight motion: speed_y_min runs 1 -> 20 and speed_y_max
// 1 -> 39, so with L = 19 a pitch at position p has min 1 + p and max 1 + 2p, exactly; "kind"
// marks which kind a generated pitch came from.
Wave straight(float speedMin, float speedMax, int kind) {
  // The braces lead from the wave through its ballBlueprint and the list of dynamicsBlueprints to
  // the attributes. speed_y_min comes first, which the tests that use attributes[0] or erase the
  // first attribute rely on.
  return Wave{{{{BallMoveType::ConstantSpeed,
                 {{"speed_y_min", speedMin}, {"speed_y_max", speedMax}, {"kind", static_cast<float>(kind)}}}}}};
}

// Looks at ConstantSpeed alone, the move type straight() makes. A missing key reads as 0, the same
// as the kind of a normal pitch.
float valueOf(const Wave& wave, const std::string& key) {
  return StagesGenerator::getValueFromWave(wave, BallMoveType::ConstantSpeed, key);
}

// Holds a generator with sound settings; a test that needs others changes them before it
// generates.
class StagesGeneratorTest : public ::testing::Test {
 protected:
  StagesGeneratorTest() : generator(*engine::CreateObject("generator")->AddComponent<StagesGenerator>()) {
    const auto slots = StagesGeneratorSettings::pitchTemplates();
    // The slots alternate start and end template, kind by kind: slots 0 and 1 are the pair of kind
    // 0, slots 2 and 3 that of kind 1. Each slot holds a pointer to a member, so this fills the
    // generator's own fields.
    for (std::size_t i = 0; i < slots.size(); i++) {
      const int kind = static_cast<int>(i / 2);
      generator.*slots[i].wave = i % 2 == 0 ? straight(1.0f, 1.0f, kind) : straight(20.0f, 39.0f, kind);
    }
    // The last endStage, 19, is the L that tuning divides by. With a boss offset of 1 the second
    // blueprint makes no stages of its own: it supplies the boss pitches of the first.
    generator.stagesBlueprint = {{0, 9, {K::normal}}, {10, 19, {K::normal_curved, K::normal_fade}}};
    generator.bossProfiles = {{"Ace"}, {"Bruiser"}, {"Chopper"}};
  }

  // Must stay declared before the generator: members are built in this order, so the world is up
  // when the constructor creates the object.
  World world;
  StagesGenerator& generator;
};

// Follows stage 3 through both wave sets. Its normal pitch is tuned at position 3, its boss at the
// same place in the next blueprint, 10 + 3 = 13.
TEST_F(StagesGeneratorTest, TwoBlueprintsMakeTenStagesWithTheBossPitchesOfTheNext) {
  const std::vector<Stage> stages = generator.generateStages();
  ASSERT_EQ(stages.size(), 10u);
  const Stage& stage = stages[3];
  EXPECT_EQ(stage.boss, (Character{"c0b", "Ace"}));

  EXPECT_EQ(stage.waveSet.startWave, 0);
  EXPECT_EQ(stage.waveSet.endWave, 11);
  EXPECT_EQ(stage.waveSet.pointsToComplete, -1.0f);
  ASSERT_EQ(stage.waveSet.waves.size(), 1u);
  EXPECT_EQ(valueOf(stage.waveSet.waves[0], "kind"), 0.0f);
  EXPECT_EQ(valueOf(stage.waveSet.waves[0], "speed_y_min"), 4.0f);  // p = 3
  EXPECT_EQ(valueOf(stage.waveSet.waves[0], "speed_y_max"), 7.0f);

  // The boss takes the one wave index right after the normal waves 0 to 11.
  EXPECT_EQ(stage.bossWaveSet.startWave, 12);
  EXPECT_EQ(stage.bossWaveSet.endWave, 12);
  // 300 points at stage 0 plus 60 for each later stage: 300 + 3 * 60.
  EXPECT_EQ(stage.bossWaveSet.pointsToComplete, 480.0f);
  ASSERT_EQ(stage.bossWaveSet.waves.size(), 2u);
  // One boss wave for each kind the second blueprint lists, in its order: normal_curved is kind 1
  // and normal_fade kind 2.
  for (int i = 0; i < 2; i++) {
    const Wave& wave = stage.bossWaveSet.waves[static_cast<std::size_t>(i)];
    EXPECT_EQ(valueOf(wave, "kind"), static_cast<float>(i + 1));
    EXPECT_EQ(valueOf(wave, "speed_y_min"), 14.0f);  // p = 13, tuned as for the next blueprint
    EXPECT_EQ(valueOf(wave, "speed_y_max"), 27.0f);
  }
  // A lookup that misses its key gives 0 and logs an error, so this also shows that no value above
  // came from a miss.
  EXPECT_EQ(world.Logs().CountLevel(LogLevel::Error), 0u);
}

// Pins both ends of the tuning and shows that it is not clamped: past L the values keep growing at
// the same rate.
TEST_F(StagesGeneratorTest, PitchValuesRunFromTheStartToTheEndTemplateAndBeyond) {
  std::vector<Stage> stages = generator.generateStages();
  // Stage 0 has the start values; stage 9's boss, at p = 19 = L, the end values.
  EXPECT_EQ(valueOf(stages[0].waveSet.waves[0], "speed_y_min"), 1.0f);
  EXPECT_EQ(valueOf(stages[0].waveSet.waves[0], "speed_y_max"), 1.0f);
  EXPECT_EQ(valueOf(stages[9].bossWaveSet.waves[0], "speed_y_min"), 20.0f);
  EXPECT_EQ(valueOf(stages[9].bossWaveSet.waves[0], "speed_y_max"), 39.0f);

  // A longer first blueprint tunes its last bosses past L: stage 14's boss sits at p = 15 + 14.
  generator.stagesBlueprint = {{0, 14, {K::normal}}, {15, 19, {K::normal}}};
  // Stage 14's boss is tuned at 29 although the second blueprint ends at 19. The values follow the
  // straight line on, 1 + 29 = 30 and 1 + 2 * 29 = 59, beyond the end template's 20 and 39.
  stages = generator.generateStages();
  ASSERT_EQ(stages.size(), 15u);
  EXPECT_EQ(valueOf(stages[14].bossWaveSet.waves[0], "speed_y_min"), 30.0f);
  EXPECT_EQ(valueOf(stages[14].bossWaveSet.waves[0], "speed_y_max"), 59.0f);
}

// The profile index is the stage modulo the number of profiles, and the id is built from that
// index, not from the stage.
TEST_F(StagesGeneratorTest, BossesRotateThroughTheProfiles) {
  // Negative stages count backwards through the list: -1 gives index 2, where a plain C++
  // remainder would give -1. 1000001 leaves 2 when divided by 3.
  const std::vector<std::pair<int, Character>> cases = {
      {0, {"c0b", "Ace"}},     {3, {"c0b", "Ace"}},      {6, {"c0b", "Ace"}},  {4, {"c1b", "Bruiser"}},
      {8, {"c2b", "Chopper"}}, {-1, {"c2b", "Chopper"}}, {-3, {"c0b", "Ace"}}, {1000001, {"c2b", "Chopper"}},
  };
  for (const auto& [stage, boss] : cases) EXPECT_EQ(generator.getBossCharacter(stage), boss) << stage;
  // The generated stages must name the same bosses as the direct call.
  const std::vector<Stage> stages = generator.generateStages();
  for (int s = 0; s < 10; s++) EXPECT_EQ(stages[static_cast<std::size_t>(s)].boss, generator.getBossCharacter(s));
}

// Boss points are minBossHP + 60 * stage, cut off at maxBossHP.
TEST_F(StagesGeneratorTest, BossHitPointsGrowBySixtyAStageWithinTheirRange) {
  // Fifteen stages are needed because the table asks for stage 12, past the point where 300..900
  // reaches its maximum.
  generator.stagesBlueprint = {{0, 14, {K::normal}}, {15, 19, {K::normal}}};
  struct Case {
    int minHP, maxHP, stage;
    float points;
  };
  // 300..900 meets its maximum exactly at stage 10 and stays there: stage 12 would otherwise have
  // 1020. 500..600 is cut at stage 2, where the sum is 620, and 700..700 has no room to grow.
  const std::vector<Case> cases = {
      {300, 900, 0, 300.0f},  {300, 900, 1, 360.0f},  {300, 900, 9, 840.0f},
      {300, 900, 10, 900.0f}, {300, 900, 12, 900.0f}, {500, 600, 0, 500.0f},
      {500, 600, 1, 560.0f},  {500, 600, 2, 600.0f},  {700, 700, 5, 700.0f},
  };
  for (const Case& c : cases) {
    generator.minBossHP = c.minHP;
    generator.maxBossHP = c.maxHP;
    const std::vector<Stage> stages = generator.generateStages();
    ASSERT_EQ(stages.size(), 15u);
    EXPECT_EQ(stages[static_cast<std::size_t>(c.stage)].bossWaveSet.pointsToComplete, c.points)
        << c.minHP << ".." << c.maxHP << " stage " << c.stage;
  }
}

// A kind listed twice gives two equal waves, not one. Writing to one of them must not reach its
// twin, the templates or a later generation.
TEST_F(StagesGeneratorTest, RepeatedKindsGiveIndependentCopies) {
  generator.stagesBlueprint[0].combinedBallDynamics = {K::normal, K::normal, K::normal_curved};
  std::vector<Stage> stages = generator.generateStages();
  // A reference into this list of stages, so the write below changes the generated stage itself.
  std::vector<Wave>& waves = stages[2].waveSet.waves;
  ASSERT_EQ(waves.size(), 3u);
  EXPECT_EQ(valueOf(waves[0], "kind"), 0.0f);
  EXPECT_EQ(valueOf(waves[1], "kind"), 0.0f);
  EXPECT_EQ(valueOf(waves[2], "kind"), 1.0f);
  EXPECT_EQ(waves[0], waves[1]);

  // attributes[0] is speed_y_min. The twin must keep its 1 + 2 = 3 and the end template its 20.
  waves[0].ballBlueprint.dynamicsBlueprints[0].attributes[0].value = 99.0f;
  EXPECT_EQ(valueOf(waves[1], "speed_y_min"), 3.0f);
  EXPECT_EQ(valueOf(generator.normal_end, "speed_y_min"), 20.0f);
  // Compared with waves[1], the copy left untouched, since waves[0] now holds the 99.
  EXPECT_EQ(generator.generateStages()[2].waveSet.waves[0], waves[1]);
}

// A generated pitch takes its move types and keys from the end template; the start template only
// supplies values for keys it also has.
TEST_F(StagesGeneratorTest, TheEndTemplateShapesThePitchAndMissingStartValuesCountFromZero) {
  // The end template has a sway and a carried-along key the start template lacks.
  generator.normal_end.ballBlueprint.dynamicsBlueprints[0].attributes.push_back({"note", 19.0f});
  // These four attributes and the note make five values without a start.
  generator.normal_end.ballBlueprint.dynamicsBlueprints.push_back(
      {BallMoveType::Curved,
       {{"magnitude_min", 38.0f}, {"magnitude_max", 38.0f}, {"peaks_min", 1.0f}, {"peaks_max", 1.0f}}});
  const std::vector<Stage> stages = generator.generateStages();
  const Wave& wave = stages[3].waveSet.waves[0];
  ASSERT_EQ(wave.ballBlueprint.dynamicsBlueprints.size(), 2u);
  // From 0 towards 19 over L = 19 gives 1 a stage, so 3 at stage 3; the magnitude, from 0 towards
  // 38, gives 2 a stage, so 6.
  EXPECT_EQ(valueOf(wave, "note"), 3.0f);
  EXPECT_EQ(StagesGenerator::getValueFromWave(wave, BallMoveType::Curved, "magnitude_min"), 6.0f);
  // Written in this order because the comparison is exact: the step per stage is rounded first and
  // then multiplied by the position. 3 / 19 computed directly could differ in the last bit.
  EXPECT_EQ(StagesGenerator::getValueFromWave(wave, BallMoveType::Curved, "peaks_min"), (1.0f / 19.0f) * 3.0f);
  // Five values lacked a start in each of the ten stages' normal pitches (the bosses throw other kinds).
  EXPECT_EQ(world.Logs().Count(LogLevel::Error, "No value is found"), 5u * 10u);
}

// The lookup walks the sections in order, passes over other move types and goes on to the next
// section when one of the right type lacks the key.
TEST(StagesGeneratorValueTest, TheFirstMatchingAttributeOfTheMoveTypeWins) {
  const Wave wave{{{{BallMoveType::ConstantSpeed, {{"a", 1.0f}}},
                    {BallMoveType::Curved, {{"b", 2.0f}, {"a", 5.0f}}},
                    {BallMoveType::ConstantSpeed, {{"a", 3.0f}, {"c", 4.0f}}}}}};
  struct Case {
    BallMoveType type;
    const char* key;
    float value;
    bool found;
  };
  // "c" is found in the third section, as the first ConstantSpeed one lacks it. Keys are
  // case-sensitive, and a move type absent from the wave counts as a miss, which gives 0 and one
  // error.
  const std::vector<Case> cases = {
      {BallMoveType::ConstantSpeed, "a", 1.0f, true},  {BallMoveType::ConstantSpeed, "c", 4.0f, true},
      {BallMoveType::Curved, "a", 5.0f, true},         {BallMoveType::Curved, "c", 0.0f, false},
      {BallMoveType::ConstantSpeed, "A", 0.0f, false}, {BallMoveType::Fade, "a", 0.0f, false},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so the count starts at 0.
    LogCapture log;
    EXPECT_EQ(StagesGenerator::getValueFromWave(wave, c.type, c.key), c.value) << c.key;
    EXPECT_EQ(log->Count(LogLevel::Error, "No value is found"), c.found ? 0u : 1u) << c.key;
  }
}

// Each case starts from sound settings and makes one change. A broken rule must give an empty list
// and a single error with the rule's text; a change at the edge of a rule must still give stages.
TEST_F(StagesGeneratorTest, UnsoundSettingsGenerateNoStages) {
  struct Case {
    std::function<void(StagesGeneratorSettings&)> change;
    std::string rule;  // empty: the settings are sound, at the edge of a rule
  };
  const std::vector<Case> cases = {
      {[](auto& s) { s.bossPowerOffset = 2; },
       "there must be more stage blueprints than the boss offset (2 blueprints, bossPowerOffset 2)"},
      {[](auto& s) { s.stagesBlueprint.resize(1); },
       "there must be more stage blueprints than the boss offset (1 blueprints, bossPowerOffset 1)"},
      {[](auto& s) { s.bossPowerOffset = -1; }, "the boss offset (bossPowerOffset) must not be negative"},
      {[](auto& s) { s.bossProfiles.clear(); }, "there must be at least one boss profile"},
      {[](auto& s) {
         // 0 is within the range for a stage number, so the separate rule for the last endStage
         // has to catch it: tuning divides by that value.
         s.stagesBlueprint = {{0, 0, {K::normal}}, {0, 0, {K::normal}}};
       },
       "the last stage (endStage of the last blueprint) must not be 0"},
      {[](auto& s) { s.minBossHP = 901; }, "minBossHP must not be greater than maxBossHP"},
      {[](auto& s) { s.stagesBlueprint[1].combinedBallDynamics.clear(); },
       "stagesBlueprint[1] must list at least one kind of pitch"},
      {[](auto& s) { s.stagesBlueprint[0].combinedBallDynamics.push_back(static_cast<K>(6)); },
       "stagesBlueprint[0].combinedBallDynamics[1] is not a kind of pitch"},
      {[](auto& s) {
         // Removes speed_y_min, the first attribute. The fixture's blueprints do not use
         // normal_xportal, so this shows that templates are checked even when no stage needs them.
         s.normal_xportal_start.ballBlueprint.dynamicsBlueprints[0].attributes.erase(
             s.normal_xportal_start.ballBlueprint.dynamicsBlueprints[0].attributes.begin());
       },
       "normal_xportal_start.ballBlueprint.dynamicsBlueprints[0] lacks the key \"speed_y_min\" that ConstantSpeed "
       "reads"},
      // Numbers past their ranges: each overflowed an int or asked for gigabytes of stages.
      {[](auto& s) {
         // The distance between these two does not fit in an int.
         s.stagesBlueprint[0] = {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), {K::normal}};
       },
       "stagesBlueprint[0] must have startStage and endStage from 0 to 9999"},
      {[](auto& s) { s.stagesBlueprint[1].endStage = 20000000; },
       "stagesBlueprint[1] must have startStage and endStage from 0 to 9999"},
      {[](auto& s) {
         // Each blueprint is within its own limits; the sum breaks the rule, 9999 + 2 = 10001.
         s.stagesBlueprint = {{0, 9998, {K::normal}}, {0, 1, {K::normal}}};
       },
       "the stage blueprints cover 10001 stages in all, more than 10000"},
      {[](auto& s) {
         // 102 blueprints keep the rule that there are more of them than the offset of 101, so the
         // upper bound on the offset is what fails.
         s.stagesBlueprint.assign(102, {1, 1, {K::normal}});
         s.bossPowerOffset = 101;
       },
       "bossPowerOffset must be at most 100"},
      {[](auto& s) { s.minBossHP = 0; }, "minBossHP and maxBossHP must be from 1 to 1000000"},
      {[](auto& s) { s.maxBossHP = 1000001; }, "minBossHP and maxBossHP must be from 1 to 1000000"},
      {[](auto& s) { s.numSubStagesPerStage = 0; }, "numSubStagesPerStage must be from 1 to 1000"},
      {[](auto& s) { s.numSubStagesPerStage = 1000; }, ""},
      {[](auto& s) {
         // 9999 + 1 stages, exactly the 10000 allowed, with the last endStage at its own limit.
         s.stagesBlueprint = {{0, 9998, {K::normal}}, {9999, 9999, {K::normal}}};
       },
       ""},
      {[](auto& s) { s.bossPowerOffset = 0; }, ""},
      {[](auto& s) {
         // The smallest last stage that tuning can divide by, 1.
         s.stagesBlueprint = {{0, 0, {K::normal}}, {1, 1, {K::normal}}};
       },
       ""},
      {[](auto& s) { s.minBossHP = s.maxBossHP; }, ""},
  };
  // Copies just the settings part of the generator.
  const StagesGeneratorSettings sound = generator;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // Assigning through the base restores the settings and leaves the component itself alone, so
    // no case sees the change of the one before.
    static_cast<StagesGeneratorSettings&>(generator) = sound;
    c.change(generator);
    LogCapture log;
    const std::vector<Stage> stages = generator.generateStages();
    if (c.rule.empty()) {
      EXPECT_FALSE(stages.empty());
      EXPECT_EQ(log->CountLevel(LogLevel::Error), 0u);
    } else {
      EXPECT_TRUE(stages.empty());
      EXPECT_EQ(log->CountLevel(LogLevel::Error), 1u);
      EXPECT_TRUE(log->Contains("StagesGenerator: no stages generated: " + c.rule));
    }
  }
}

// With an empty list there is no count to take the stage modulo, so the call falls back to index 0
// with an empty name. generateStages() refuses the same settings.
TEST_F(StagesGeneratorTest, WithoutBossProfilesABossIsStillNamedAndTheFaultLogged) {
  generator.bossProfiles.clear();
  EXPECT_EQ(generator.getBossCharacter(4), (Character{"c0b", ""}));
  EXPECT_TRUE(world.Logged("StagesGenerator: there is no boss profile for stage 4"));
}

TEST_F(StagesGeneratorTest, GenerationIsTheSameEveryTimeAndDrawsNoRandomNumbers) {
  // The pitch draws belong to the run; generating first must not shift them.
  engine::Random::Seed(7);
  // A copy of the state, not a reference; otherwise the comparison below would compare the
  // generator with itself.
  const engine::Random::Generator before = engine::Random::Shared();
  const std::vector<Stage> first = generator.generateStages();
  EXPECT_EQ(engine::Random::Shared(), before);
  EXPECT_EQ(generator.generateStages(), first);
}

// templatesOf() gives pointers to the generator's own fields, start template first, and nothing
// for a value that is no kind.
TEST_F(StagesGeneratorTest, EachKindPicksItsOwnTemplatePair) {
  const auto pair = generator.templatesOf(K::normal_xportal);
  ASSERT_TRUE(pair.has_value());
  EXPECT_EQ(pair->first, &generator.normal_xportal_start);
  EXPECT_EQ(pair->second, &generator.normal_xportal_end);
  EXPECT_EQ(generator.templatesOf(K::normal_curved_fade)->second, &generator.normal_curved_fade_end);
  EXPECT_FALSE(generator.templatesOf(static_cast<K>(6)).has_value());
}

}  // namespace
