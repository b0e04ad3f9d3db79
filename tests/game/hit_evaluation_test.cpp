/*
 * Checks how a swing is graded by the ball's distance from the sweet spot at pitch position 1, and
 * what the grade does to score, streak, coins, effects and the ball. The tests on a GameRig play
 * it through: a run is started, the ball is set to a position, the tap is stepped through the
 * game, and then logs, state and widgets are read. The last test calls evaluateHit directly and
 * needs no scene. exampleBat supplies the numbers for the first and the last test.
 */
#include "game/hit_evaluation.h"

#include "foundation/xml_io.h"
#include "game/ball_controller.h"
#include "game/bat_controller.h"
#include "game/game_controller.h"
#include "game_rig.h"
#include "progression/game_save.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

using game_testing::atStage;
using game_testing::GameRig;

struct HitCase {
  const char* name;
  float p;
  std::optional<int> order;  // none: a whiff
  int score;
  // 1 on the sweet spot, falling to 0 at the outermost effective radius, 0.45; it splits the speed
  // of the struck ball between the two axes.
  float accuracy;
};

// A bat with radii 0.3, 0.2, 0.12, 0.06, 0.02 (effective 0.45, 0.3, 0.18, 0.09, 0.03),
// multipliers 1, 1, 1.5, 2, 3, base score 100, no streak before the swing.
BatProfile exampleBat() {
  BatProfile bat;
  const float radii[] = {0.3f, 0.2f, 0.12f, 0.06f, 0.02f};
  const float multipliers[] = {1.0f, 1.0f, 1.5f, 2.0f, 3.0f};
  const char* tags[] = {"OK", "NICE", "GREAT", "HOMERUN", "PERFECT"};
  for (int i = 0; i < 5; i++)
    bat.batHitAreas.push_back({i + 1, radii[i], multipliers[i], i + 1, tags[i], 10.0f * (i + 1)});
  return bat;
}

TEST(HitEvaluation, TheDistanceFromTheSweetSpotPicksTheArea) {
  // Points are base 100 times multiplier times position, cut to a whole number, plus 10 per
  // homerun in the streak. At 15/16 the distance 0.0625 lies between 0.03 and 0.09, so order 4
  // gives 100 * 2 * 0.9375 = 187.5, cut to 187, plus 10. A late 17/16 is mirrored to 15/16 but
  // graded order 3: 100 * 1.5 * 0.9375 = 140.6, cut to 140, with no bonus. At 9/8 the distance
  // 0.125 is over 0.09, the limit for late swings, and it misses.
  const HitCase cases[] = {
      {"order 4 before the spot", 15.0f / 16.0f, 4, 187 + 10, 1.0f - (1.0f / 16.0f) / 0.45f},
      {"order 5", 63.0f / 64.0f, 5, 295 + 10, 1.0f - (1.0f / 64.0f) / 0.45f},
      // A late swing is graded one area below the second-smallest: never a homerun, no streak.
      {"late: order 3 mirrored", 17.0f / 16.0f, 3, 140, 1.0f - (1.0f / 16.0f) / 0.45f},
      {"late never reaches order 4", 65.0f / 64.0f, 3, 147, 1.0f - (1.0f / 64.0f) / 0.45f},
      {"too late", 9.0f / 8.0f, std::nullopt, 0, 0.0f},
      {"too early", 0.5f, std::nullopt, 0, 0.0f},
      {"outermost", 0.6f, 1, 60, 1.0f - 0.4f / 0.45f},
      {"exactly on the sweet spot", 1.0f, 5, 300 + 10, 1.0f},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameRig rig(atStage(1));
    rig.bat->batProfile = exampleBat();
    rig.startRun();
    // Kept because rig.ball() asks the game for its current ball, and a hit already moves the game
    // on to the next pitch.
    BallController* ball = rig.ball();
    rig.swingAt(c.p);
    EXPECT_TRUE(rig.world.Logged("Change State To: EvaluationPhase"));
    if (!c.order) {
      EXPECT_TRUE(rig.world.Logged("!!! Hit Area: null (" + xml::FloatText(c.p, true) + ")"));
      EXPECT_EQ(rig.game->state, GameState::BallInFlight);
      EXPECT_EQ(rig.world.LogCount("Change State To: BallInFlight"), 1u) << "a whiff has no entry action";
      EXPECT_EQ(ball->flightStatus, FlightType::Input) << "the ball keeps flying";
      EXPECT_EQ(rig.game->getScore(), 0);
      continue;
    }
    const BatHitArea& area = rig.bat->batProfile.batHitAreas[static_cast<std::size_t>(*c.order - 1)];
    // The log gives a late position mirrored about 1, so 17/16 reads as 0.9375.
    const float shown = c.p > 1.0f ? 2.0f - c.p : c.p;
    EXPECT_TRUE(rig.world.Logged("!!! Hit Area: " + area.tag + " (" + xml::FloatText(shown, true) + ")"));
    EXPECT_EQ(rig.game->getScore(), c.score);
    EXPECT_EQ(ball->flightStatus, FlightType::Output);
    // At 15/16 the accuracy is 1 - 0.0625 / 0.45, about 0.861, so the ball leaves at about -4.31
    // in y and 0.69 in x. The side is left open, hence the absolute value for x.
    EXPECT_NEAR(ball->speed_y, c.accuracy * -5.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(ball->speed_x), (1.0f - c.accuracy) * 5.0f, 1e-5f);
    EXPECT_EQ(rig.game->coins, area.coins);
    EXPECT_GE(rig.flyingCoins(), 1u);
    EXPECT_EQ(rig.game->wave(), 1) << "the next pitch is sequenced at once";
  }
}

// Effective radii that floats hold exactly, so a distance equal to a radius is tested as such.
TEST(HitEvaluation, ADistanceEqualToAnAreasRadiusCountsAsInside) {
  BatProfile exact;
  const float radii[] = {0.25f, 0.125f, 0.0625f, 0.03125f, 0.015625f};
  for (int i = 0; i < 5; i++)
    exact.batHitAreas.push_back({i + 1, radii[i], 1.0f, 1, "A" + std::to_string(i + 1), 1.0f});
  for (int i = 0; i < 5; i++) {
    const float edge = radii[i] * 1.5f;
    for (bool late : {false, true}) {
      SCOPED_TRACE("area " + std::to_string(i + 1) + (late ? " late" : ""));
      GameRig rig(atStage(1));
      rig.bat->batProfile = exact;
      rig.startRun();
      rig.swingAt(late ? 1.0f + edge : 1.0f - edge);
      // Late balls within the second-smallest area's radius count one area below it, else nowhere.
      std::string expected = "null";
      if (!late) expected = "A" + std::to_string(i + 1);
      // Index 3 has the edge 0.03125 * 1.5 = 0.046875, which equals the late limit, and index 4
      // lies within it, so both become A3. Index 2 at 0.09375 is past it and misses.
      if (late && i >= 3) expected = "A3";
      EXPECT_EQ(rig.world.Logs().CountContaining("!!! Hit Area: " + expected + " ("), 1u);
    }
  }
}

TEST(HitEvaluation, TheHomerunStreakTurnsFeverOnAtTheThirdAndAWeakHitEndsIt) {
  GameRig rig(atStage(1));
  rig.game->requestStartGame();
  int score = 0;
  for (int streak = 1; streak <= 3; streak++) {
    rig.hitNext(15.0f / 16.0f);
    // The bonus grows with the streak: 197, 207 and 217 points, 621 together.
    score += 187 + 10 * streak;
    EXPECT_EQ(rig.game->homerunCounts, streak);
    EXPECT_EQ(rig.text(rig.view->l_bat_count), streak > 1 ? "X " + std::to_string(streak) : "");
    EXPECT_EQ(rig.view->s_strike->Width(), 800.0f);
    EXPECT_EQ(view_testing::shown(rig.view->uiTweenerAnimation_fever.Get(), "fever"), streak == 3);
  }
  EXPECT_EQ(rig.game->getScore(), score);
  EXPECT_EQ(view_testing::playing(rig.view->camShaker.Get()), 1) << "the last homerun shakes the camera";
  rig.hitNext(1.0f - 0.25f);  // order 2: NICE, no streak bonus
  EXPECT_EQ(rig.game->homerunCounts, 0);
  EXPECT_FALSE(view_testing::shown(rig.view->uiTweenerAnimation_fever.Get(), "fever"));
  EXPECT_EQ(rig.text(rig.view->l_bat), "NICE");
  EXPECT_EQ(rig.view->s_strike->Width(), 400.0f);
  EXPECT_EQ(rig.game->getScore(), score + 75);
  EXPECT_EQ(GameSave::CurrentGameData().bestScore, score + 75);

  rig.hitNext(63.0f / 64.0f);  // order 5: sparkle, streak 1
  EXPECT_TRUE(rig.ui.sparkles->IsPlaying());
  EXPECT_EQ(rig.view->s_strike->Width(), 1000.0f);
  EXPECT_EQ(view_testing::playing(rig.view->t_fullWhite.Get()), 1);
}

TEST(HitEvaluation, CoinsNeverGoBelowZeroAndAreSavedAtOnce) {
  GameRig rig(atStage(1));
  rig.game->setCoins(100);
  // 100 - 170 stops at 0, so adding the price next reaches exactly the price, which is enough to
  // bring the button back to full alpha.
  rig.game->addCoins(-170);
  EXPECT_EQ(rig.game->coins, 0);
  EXPECT_EQ(GameSave::CurrentGameData().coins, 0);
  EXPECT_FLOAT_EQ(rig.view->uw_bat_unlockRandom->Alpha(), 0.4f);
  rig.game->addCoins(rig.game->batPrice);
  EXPECT_FLOAT_EQ(rig.view->uw_bat_unlockRandom->Alpha(), 1.0f);
  EXPECT_EQ(rig.text(rig.view->l_coins), std::to_string(rig.game->batPrice));
}

}  // namespace

// The decision alone, without a scene: what each area does to the streak, the show, the score
// and the boss, for a swing two homeruns into a streak in a boss wave.
TEST(HitEvaluation, EachAreaDecidesTheStreakTheShowTheScoreAndTheDamage) {
  struct ResultCase {
    const char* name;
    float p;
    int order;
    int streak;
    // Empty means no rating, 0 a rating without a count, and a larger number the streak.
    std::optional<int> ratingTimes;
    StrikeEffectSize flash;
    bool criticalFlash, sparkle, shake;
    int points;
  };
  const ResultCase cases[] = {
      {"order 1 breaks the streak, no rating", 0.6f, 1, 0, std::nullopt, StrikeEffectSize::Small, false, false, false,
       60},
      {"order 2", 0.72f, 2, 0, 0, StrikeEffectSize::Small, true, false, false, 72},
      {"order 3", 0.86f, 3, 0, 0, StrikeEffectSize::Medium, true, false, false, 129},
      {"order 4 counts the streak", 15.0f / 16.0f, 4, 3, 3, StrikeEffectSize::Big, true, false, true, 187 + 30},
      {"order 5 sparkles, no count", 63.0f / 64.0f, 5, 3, 0, StrikeEffectSize::Huge, true, true, true, 295 + 30},
  };
  const BatProfile bat = exampleBat();
  for (const ResultCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The arguments after the position are the streak before the swing, whether it is a boss wave,
    // and the base score.
    const HitResult hit = evaluateHit(bat.batHitAreas, c.p, 2, true, 100);
    ASSERT_TRUE(hit.area);
    EXPECT_EQ(hit.area->order, c.order);
    EXPECT_EQ(hit.homerunCount, c.streak);
    EXPECT_EQ(hit.ratingTimes, c.ratingTimes);
    EXPECT_EQ(hit.flash, c.flash);
    EXPECT_EQ(hit.criticalFlash, c.criticalFlash);
    EXPECT_EQ(hit.sparkle, c.sparkle);
    EXPECT_EQ(hit.shake, c.shake);
    EXPECT_EQ(hit.points, c.points);
    EXPECT_EQ(hit.coins, c.order);
    EXPECT_EQ(hit.bossDamage, 10.0f * static_cast<float>(c.order));
    EXPECT_EQ(hit.critical, c.order > 3);
  }
  // Outside a boss wave nothing is taken off a boss; an area of an unknown order still scores
  // and pays, and leaves the streak and the show alone.
  EXPECT_FALSE(evaluateHit(bat.batHitAreas, 0.6f, 0, false, 100).bossDamage);
  // The distance 0.2 is within 0.3 * 1.5 = 0.45, so the area is hit. An empty homerunCount leaves
  // the streak at 2, and its bonus still counts: 2 * 10 plus 100 * 0.8 makes 100.
  const HitResult odd = evaluateHit({{7, 0.3f, 1.0f, 4, "ODD", 1.0f}}, 0.8f, 2, false, 100);
  ASSERT_TRUE(odd.area);
  EXPECT_FALSE(odd.homerunCount);
  EXPECT_FALSE(odd.ratingTimes);
  EXPECT_FALSE(odd.flash);
  EXPECT_EQ(odd.points, 20 + 80);
  EXPECT_EQ(odd.coins, 4);
  // A whiff decides nothing but where the ball was.
  const HitResult whiff = evaluateHit(bat.batHitAreas, 0.5f, 2, true, 100);
  EXPECT_FALSE(whiff.area);
  EXPECT_EQ(whiff.position, 0.5f);
  EXPECT_EQ(whiff.points, 0);
}
