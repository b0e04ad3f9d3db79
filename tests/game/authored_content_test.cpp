// The shipped gameplay data, read as a player meets it: gentle at first, harder later, every
// pitch readable before it arrives, and better bats better.
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/testing/world.h"
#include "engine/time.h"
#include "game/game_data_loader.h"
#include "game/stages_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using engine::testing::World;

const DynamicsBlueprint* motion(const Wave& wave, BallMoveType type) {
  for (const DynamicsBlueprint& b : wave.ballBlueprint.dynamicsBlueprints) {
    if (b.moveType == type) return &b;
  }
  return nullptr;
}

float value(const DynamicsBlueprint& blueprint, const char* key) {
  for (const DynamicsAttribute& a : blueprint.attributes) {
    if (a.key == key) return a.value;
  }
  ADD_FAILURE() << "no " << key;
  return 0.0f;
}

// What a pitch means on screen, from its numbers (the motions' set-up and formulas).
struct PitchFacts {
  float shortestFlight = 0.0f;  // seconds from release to the sweet spot, at the fastest draw
  float fastestArrival = 0.0f;  // pitch units per second at the sweet spot
  int forwardMotions = 0;
};

PitchFacts factsOf(const Wave& wave) {
  PitchFacts facts;
  for (const DynamicsBlueprint& b : wave.ballBlueprint.dynamicsBlueprints) {
    if (b.moveType == BallMoveType::ConstantSpeed) {
      facts.forwardMotions++;
      EXPECT_GT(value(b, "speed_y_min"), 0.2f);
      facts.fastestArrival = value(b, "speed_y_max");
      facts.shortestFlight = 1.0f / facts.fastestArrival;
    } else if (b.moveType == BallMoveType::Accelerated) {
      facts.forwardMotions++;
      EXPECT_GT(value(b, "speed_start_y_min"), 0.2f);
      facts.fastestArrival = value(b, "speed_final_y_max");
      // Constant acceleration over one pitch unit: time = 2 / (start + final).
      facts.shortestFlight = 2.0f / (value(b, "speed_start_y_max") + facts.fastestArrival);
    }
  }
  if (const DynamicsBlueprint* sway = motion(wave, BallMoveType::BackForth)) {
    // The sway adds magnitude x peaks x pi x speed at the sweet spot, at most.
    const float peaks = std::nearbyint(value(*sway, "peaks_max"));
    facts.fastestArrival *= 1.0f + value(*sway, "magnitude_max") * peaks * std::numbers::pi_v<float>;
  }
  return facts;
}

class AuthoredContentTest : public ::testing::Test {
 protected:
  AuthoredContentTest() : generator(*engine::CreateObject("generator")->AddComponent<StagesGenerator>()) {
    EXPECT_TRUE(generator.loadSettings(kStagesGeneratorPath));
    stages = generator.generateStages();
    if (auto loaded = loadCourtLayout()) court = *loaded;
    for (int i = 0; i <= 8; i++) {
      if (auto bat = loadBatProfile("b" + std::to_string(i))) bats.push_back(*bat);
    }
  }

  // Every pitch template of stage s, normal and boss.
  std::vector<const Wave*> pitchesOf(std::size_t s) const {
    std::vector<const Wave*> pitches;
    for (const Wave& w : stages[s].waveSet.waves) pitches.push_back(&w);
    for (const Wave& w : stages[s].bossWaveSet.waves) pitches.push_back(&w);
    return pitches;
  }
  float shortestFlightOf(const std::vector<Wave>& waves) const {
    float shortest = 1e9f;
    for (const Wave& w : waves) shortest = std::min(shortest, factsOf(w).shortestFlight);
    return shortest;
  }

  World world;
  StagesGenerator& generator;
  std::vector<Stage> stages;
  CourtLayout court;
  std::vector<BatProfile> bats;
};

TEST_F(AuthoredContentTest, SeventyStagesWithBossesThatGrowStronger) {
  ASSERT_EQ(stages.size(), 70u);
  EXPECT_EQ(world.Logs().CountLevel(LogLevel::Error), 0u);
  for (std::size_t s = 0; s < stages.size(); s++) {
    EXPECT_EQ(stages[s].waveSet.endWave - stages[s].waveSet.startWave + 1, 12);
    EXPECT_FALSE(stages[s].boss.name.empty());
  }
  EXPECT_EQ(stages[0].bossWaveSet.pointsToComplete, 150.0f);
  EXPECT_EQ(stages[29].bossWaveSet.pointsToComplete, 1800.0f);
  // The atlas draws the bosses "c0b" ... "c7b".
  EXPECT_EQ(generator.bossProfiles.size(), 8u);
}

TEST_F(AuthoredContentTest, StageZeroIsGentleAndLaterStagesFasterAndTrickier) {
  ASSERT_EQ(stages.size(), 70u);
  for (const Wave& w : stages[0].waveSet.waves) {
    // Slow straight pitches with a curve now and then: at least 1.4 s to watch the ball come.
    EXPECT_GE(factsOf(w).shortestFlight, 1.4f);
    for (const DynamicsBlueprint& b : w.ballBlueprint.dynamicsBlueprints) {
      EXPECT_TRUE(b.moveType == BallMoveType::ConstantSpeed || b.moveType == BallMoveType::Accelerated ||
                  b.moveType == BallMoveType::Curved)
          << enumName(b.moveType);
    }
  }
  const auto& zero = stages[0].waveSet.waves;
  EXPECT_GT(std::count_if(zero.begin(), zero.end(), [](const Wave& w) { return !motion(w, BallMoveType::Curved); }),
            std::count_if(zero.begin(), zero.end(), [](const Wave& w) { return motion(w, BallMoveType::Curved); }));

  float previous = 1e9f;
  for (std::size_t s : {0u, 10u, 20u, 29u, 45u, 69u}) {
    const float shortest = shortestFlightOf(stages[s].waveSet.waves);
    EXPECT_LT(shortest, previous) << "stage " << s;
    previous = shortest;
  }
  // New tricks arrive one blueprint at a time: fades from stage 10, the side portal from 20.
  auto has = [&](std::size_t s, BallMoveType type) {
    const auto& waves = stages[s].waveSet.waves;
    return std::any_of(waves.begin(), waves.end(), [type](const Wave& w) { return motion(w, type) != nullptr; });
  };
  EXPECT_FALSE(has(9, BallMoveType::Fade));
  EXPECT_TRUE(has(10, BallMoveType::Fade));
  EXPECT_FALSE(has(19, BallMoveType::XPortal));
  EXPECT_TRUE(has(20, BallMoveType::XPortal));
}

TEST_F(AuthoredContentTest, EveryPitchIsReadableBeforeItArrives) {
  ASSERT_EQ(stages.size(), 70u);
  const float fieldHalf = (court.pt_right.x - court.pt_left.x) * 0.5f;
  const float visualWidth = court.pt_visualRight.x - court.pt_visualLeft.x;
  // The portal and the drift land the ball on the centre line only on a symmetric court.
  EXPECT_EQ(court.pt_visualLeft.x, -court.pt_visualRight.x);
  EXPECT_EQ(court.pt_left.x, -court.pt_right.x);
  EXPECT_EQ(court.pt_ball.x, 0.0f);
  EXPECT_EQ(court.pt_strike.x, 0.0f);
  for (std::size_t s = 0; s < stages.size(); s++) {
    for (const Wave* wave : pitchesOf(s)) {
      SCOPED_TRACE("stage " + std::to_string(s));
      const PitchFacts facts = factsOf(*wave);
      EXPECT_EQ(facts.forwardMotions, 1);
      // At least 0.4 s from release to the bat even for the hardest boss: a fastball.
      EXPECT_GE(facts.shortestFlight, 0.4f);
      // The best zone of the weakest bat is at least one frame's travel deep, so a PERFECT is
      // always on some frame.
      EXPECT_GE(bats.front().batHitAreas.back().getRadius(),
                facts.fastestArrival * static_cast<float>(engine::Time::kFixedStep));
      const bool portal = motion(*wave, BallMoveType::XPortal) != nullptr;
      if (const DynamicsBlueprint* curve = motion(*wave, BallMoveType::Curved)) {
        const float widest = value(*curve, "magnitude_max") * fieldHalf;
        // On the field without a portal; with one, a single wrap brings it back into view.
        EXPECT_LE(widest, portal ? court.pt_visualRight.x + visualWidth : court.pt_visualRight.x);
        EXPECT_GT(value(*curve, "peaks_min"), 0.5f);  // rounds to at least one sway
      }
      if (const DynamicsBlueprint* fade = motion(*wave, BallMoveType::Fade)) {
        // Whole periods end fully shown at the bat: opacity there is the magnitude.
        const float peaks = value(*fade, "peaks");
        EXPECT_NEAR(peaks, std::round(peaks), 1e-5f);
        EXPECT_GE(value(*fade, "magnitude_min"), 1.0f);
      }
      if (const DynamicsBlueprint* drift = motion(*wave, BallMoveType::XPos)) {
        // Up to 3 the ratio becomes 2: one visual width of drift, one wrap, home at the centre.
        EXPECT_TRUE(portal);
        EXPECT_LE(value(*drift, "toYRatio"), 3.0f);
      }
      if (const DynamicsBlueprint* sway = motion(*wave, BallMoveType::BackForth)) {
        // Never so strong that the ball seems to fly back to the pitcher.
        const float peaks = std::nearbyint(value(*sway, "peaks_max"));
        EXPECT_LT(value(*sway, "magnitude_max") * peaks * std::numbers::pi_v<float>, 1.0f);
      }
    }
  }
}

TEST_F(AuthoredContentTest, NineBatsWithFiveRatedAreasAndBetterBatsBetter) {
  ASSERT_EQ(bats.size(), 9u);
  const std::vector<std::string> tags = {"OK", "NICE", "GREAT", "HOMERUN", "PERFECT"};
  for (std::size_t b = 0; b < bats.size(); b++) {
    SCOPED_TRACE("b" + std::to_string(b));
    const auto& areas = bats[b].batHitAreas;
    ASSERT_EQ(areas.size(), 5u);
    for (std::size_t i = 0; i < areas.size(); i++) {
      EXPECT_EQ(areas[i].order, static_cast<int>(i) + 1);
      EXPECT_EQ(areas[i].tag, tags[i]);
      if (i > 0) {
        EXPECT_GE(areas[i].scoreMultiplier, areas[i - 1].scoreMultiplier);
        EXPECT_GE(areas[i].coins, areas[i - 1].coins);
        EXPECT_GT(areas[i].damage, areas[i - 1].damage);
      }
      if (b == 0) continue;
      const BatHitArea& worse = bats[b - 1].batHitAreas[i];
      EXPECT_GE(areas[i].radius, worse.radius);
      EXPECT_GE(areas[i].coins, worse.coins);
      EXPECT_GE(areas[i].scoreMultiplier, worse.scoreMultiplier);
      EXPECT_GT(areas[i].damage, worse.damage);
    }
  }
  for (std::size_t i = 2; i < 5; i++) {
    EXPECT_GT(bats[8].batHitAreas[i].radius, bats[0].batHitAreas[i].radius);  // wider inner areas
    EXPECT_GT(bats[8].batHitAreas[i].coins, bats[0].batHitAreas[i].coins);
  }
}

// The launch speed of a pitch, the middle of its drawn range: what the timing of a swing must
// meet, so what makes a stage harder for a player who times well.
float launchSpeed(const Wave& wave) {
  for (const DynamicsBlueprint& b : wave.ballBlueprint.dynamicsBlueprints) {
    if (b.moveType == BallMoveType::ConstantSpeed) return (value(b, "speed_y_min") + value(b, "speed_y_max")) * 0.5f;
    if (b.moveType == BallMoveType::Accelerated) {
      return (value(b, "speed_start_y_min") + value(b, "speed_start_y_max")) * 0.5f;
    }
  }
  ADD_FAILURE() << "a pitch without a forward motion";
  return 0.0f;
}

TEST_F(AuthoredContentTest, StagesKeepGettingHarderThroughStageSixtyAndBeyond) {
  ASSERT_EQ(stages.size(), 70u);
  auto mean = [](const std::vector<Wave>& waves) {
    float sum = 0.0f;
    for (const Wave& w : waves) sum += launchSpeed(w);
    return sum / static_cast<float>(waves.size());
  };
  for (std::size_t s = 1; s < stages.size(); s++) {
    SCOPED_TRACE("stage " + std::to_string(s));
    // Every stage's pitches and boss pitches come faster than the stage before's, and the
    // boss's faster than its stage's.
    EXPECT_GT(mean(stages[s].waveSet.waves), mean(stages[s - 1].waveSet.waves));
    EXPECT_GT(mean(stages[s].bossWaveSet.waves), mean(stages[s - 1].bossWaveSet.waves));
    EXPECT_GT(mean(stages[s].bossWaveSet.waves), mean(stages[s].waveSet.waves));
    EXPECT_GE(stages[s].bossWaveSet.pointsToComplete, stages[s - 1].bossWaveSet.pointsToComplete);
  }
  // Not by a hair: stage 60 is well past stage 30, which is well past stage 1.
  EXPECT_GT(mean(stages[59].waveSet.waves), 1.15f * mean(stages[29].waveSet.waves));
  EXPECT_GT(mean(stages[29].waveSet.waves), 2.5f * mean(stages[0].waveSet.waves));
}

TEST_F(AuthoredContentTest, EveryBatsAreasNestAndNoLateSwingOfANinthCounts) {
  ASSERT_EQ(bats.size(), 9u);
  for (std::size_t b = 0; b < bats.size(); b++) {
    SCOPED_TRACE("b" + std::to_string(b));
    const auto& areas = bats[b].batHitAreas;
    ASSERT_EQ(areas.size(), 5u);
    for (std::size_t i = 1; i < areas.size(); i++) EXPECT_LT(areas[i].radius, areas[i - 1].radius);
    // A late swing counts only within the second-smallest area: that window stays under 0.09 of
    // the pitch for every bat, well inside the early one (which only whiffs and may swing again).
    EXPECT_LT(areas[3].getRadius(), 0.09f);
    EXPECT_LT(areas[3].getRadius(), 0.25f * areas[0].getRadius());
  }
}

}  // namespace
