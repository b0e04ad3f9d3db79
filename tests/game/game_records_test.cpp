/*
 * Checks the game's plain records without a scene: their defaults, the effective radius of a hit
 * area, the names and numbers of the enumerations, and the keys a movement blueprint must carry.
 * Names and numbers are both pinned because logs print the names, while data files store a move
 * type as its number and a kind of pitch as its name. For the blueprint cases, blueprintOf turns a
 * type and a list of keys into the record that blueprintFault judges.
 */
#include "game/game_records.h"

#include "game/game_enums.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(GameRecordsTest, FreshRecordsHoldTheirDefaults) {
  EXPECT_EQ(WaveSet{}.pointsToComplete, -1.0f);
  const BatHitArea area;
  EXPECT_EQ(area.scoreMultiplier, 1.0f);
  EXPECT_EQ(area.coins, 1);
  // The number counts, not only the name: in the hit tests the strike sprite is 400 wide for a
  // small flash and 1000 for a huge one.
  EXPECT_EQ(static_cast<int>(StrikeEffectSize::Huge), 1000);
  EXPECT_EQ(static_cast<int>(StrikeEffectSize::Small), 400);
}

TEST(GameRecordsTest, EffectiveRadiusIsOneAndAHalfTimesTheRadius) {
  for (const auto& [radius, effective] :
       std::vector<std::pair<float, float>>{{0.1f, 0.15f}, {0.0f, 0.0f}, {0.3f, 0.45f}}) {
    BatHitArea area;
    area.radius = radius;
    // Compared with a tolerance, as 0.1 times 1.5 need not round to the same float as 0.15.
    EXPECT_FLOAT_EQ(area.getRadius(), effective) << radius;
  }
}

TEST(GameRecordsTest, EnumerationNamesAreTheLoggedTexts) {
  EXPECT_EQ(enumName(GameState::ThrowPhase), "ThrowPhase");
  EXPECT_EQ(enumName(GameState::ShopBat), "ShopBat");
  EXPECT_EQ(static_cast<int>(GameState::ShopBat), 8);
  EXPECT_EQ(enumName(BallMoveType::XPos), "XPos");
  EXPECT_EQ(static_cast<int>(BallMoveType::XPos), 6);
  EXPECT_EQ(enumName(FlightType::Output), "Output");
  EXPECT_EQ(enumName(StrikeEffectSize::Medium), "Medium");
  // A value outside an enumeration is named by its number, so a log line stays readable.
  EXPECT_EQ(enumName(static_cast<BallMoveType>(9)), "9");

  // Takes the six kinds from number to name and back, so two kinds sharing a name would fail. The
  // numbers 6 and -1 below lie just outside the range.
  for (int value = 0; value <= 5; value++) {
    const auto kind = static_cast<CombinedBallDynamics>(value);
    EXPECT_EQ(combinedBallDynamicsFromName(enumName(kind)), kind);
    EXPECT_TRUE(isCombinedBallDynamics(value));
  }
  EXPECT_EQ(enumName(CombinedBallDynamics::normal_xportal_curved), "normal_xportal_curved");
  EXPECT_FALSE(combinedBallDynamicsFromName("Normal").has_value());
  EXPECT_FALSE(isCombinedBallDynamics(6));
  EXPECT_FALSE(isCombinedBallDynamics(-1));
}

DynamicsBlueprint blueprintOf(BallMoveType type, const std::vector<std::string>& keys) {
  DynamicsBlueprint blueprint{type, {}};
  for (const std::string& key : keys) blueprint.attributes.push_back({key, 1.0f});
  return blueprint;
}

TEST(GameRecordsTest, BlueprintFaultsNameTheMissingOrRepeatedKey) {
  struct Case {
    BallMoveType type;
    std::vector<std::string> keys;
    std::optional<std::string> fault;
  };
  // The texts start with a verb so that the loader can put the blueprint's path in front of them.
  // Keys match by exact case, so "Peaks" does not stand in for "peaks". Fade reads a single peaks
  // key, where Curved and BackForth need peaks_min and peaks_max.
  const std::vector<Case> cases = {
      {BallMoveType::ConstantSpeed, {"speed_y_min", "speed_y_max"}, std::nullopt},
      {BallMoveType::ConstantSpeed, {"speed_y_min"}, "lacks the key \"speed_y_max\" that ConstantSpeed reads"},
      {BallMoveType::Accelerated,
       {"speed_start_y_min", "speed_start_y_max", "speed_final_y_min", "speed_final_y_max"},
       std::nullopt},
      {BallMoveType::Accelerated,
       {"speed_start_y_min", "speed_start_y_max", "speed_final_y_max"},
       "lacks the key \"speed_final_y_min\" that Accelerated reads"},
      {BallMoveType::Curved, {"magnitude_min", "magnitude_max", "peaks_min", "peaks_max"}, std::nullopt},
      {BallMoveType::BackForth,
       {"magnitude_min", "magnitude_max", "peaks_min"},
       "lacks the key \"peaks_max\" that BackForth reads"},
      {BallMoveType::Fade, {"magnitude_min", "magnitude_max", "peaks"}, std::nullopt},
      {BallMoveType::Fade, {"magnitude_min", "magnitude_max", "Peaks"}, "lacks the key \"peaks\" that Fade reads"},
      {BallMoveType::XPortal, {}, std::nullopt},
      {BallMoveType::XPos, {"toYRatio", "note"}, std::nullopt},  // other keys are carried along
      {BallMoveType::XPos, {}, "lacks the key \"toYRatio\" that XPos reads"},
      {BallMoveType::XPos, {"toYRatio", "note", "toYRatio"}, "repeats the key \"toYRatio\""},
      {static_cast<BallMoveType>(7), {}, std::nullopt},  // the ball factory reports it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(blueprintFault(blueprintOf(c.type, c.keys)), c.fault) << enumName(c.type);
  }
}

}  // namespace
