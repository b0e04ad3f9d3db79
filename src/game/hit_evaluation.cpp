/*
 * Scores one swing as a pure calculation: the ball's distance from the sweet spot at position 1
 * picks one of the bat's areas, and that area's order decides the streak, rating and effects. The
 * areas must run from the largest radius to the smallest, because the search and the late-ball
 * rule go by index. No state is kept between calls, so the streak comes in as an argument and goes
 * back in the result.
 */
#include "game/hit_evaluation.h"

#include <algorithm>
#include <cmath>

HitResult evaluateHit(const std::vector<BatHitArea>& a, float position, int homerunCounts, bool bossWave,
                      int baseScore) {
  HitResult result;
  const int n = static_cast<int>(a.size());
  float p = position;
  float d = 1.0f - p;
  const BatHitArea* area = nullptr;
  if (n == 0 || d > a[0].getRadius()) {
    area = nullptr;
  } else if (d >= 0.0f) {
    // Searching from the innermost area outwards makes the smallest area that holds the ball win.
    for (int i = n - 1; i >= 0; --i) {
      if (d <= a[static_cast<std::size_t>(i)].getRadius()) {
        area = &a[static_cast<std::size_t>(i)];
        break;
      }
    }
  } else if (n >= 2 && d >= -a[static_cast<std::size_t>(n - 2)].getRadius()) {
    // A late ball still counts up to the second-smallest area's radius, mirrored about the
    // sweet spot, but one area below it: a late swing is never a homerun, so a streak (and
    // the fever) takes swings that meet the ball in front.
    area = &a[static_cast<std::size_t>(std::max(0, n - 3))];
    d = -d;
    p = 2.0f - p;
  }
  result.position = p;
  if (area == nullptr) return result;

  result.area = *area;
  result.distance = d;
  int streak = homerunCounts;
  switch (area->order) {
    case 1:
      streak = 0;
      result.homerunCount = streak;
      result.flash = StrikeEffectSize::Small;
      break;
    case 2:
    case 3:
      streak = 0;
      result.homerunCount = streak;
      result.ratingTimes = 0;
      result.flash = area->order == 2 ? StrikeEffectSize::Small : StrikeEffectSize::Medium;
      result.criticalFlash = true;
      break;
    case 4:
      streak = homerunCounts + 1;
      result.homerunCount = streak;
      result.ratingTimes = streak;
      result.flash = StrikeEffectSize::Big;
      result.criticalFlash = true;
      result.shake = true;
      break;
    case 5:
      streak = homerunCounts + 1;
      result.homerunCount = streak;
      result.ratingTimes = 0;
      result.flash = StrikeEffectSize::Huge;
      result.criticalFlash = true;
      result.sparkle = true;
      result.shake = true;
      break;
    default:
      break;
  }
  const float perfect = static_cast<float>(baseScore) * area->scoreMultiplier;
  // The streak here already includes this hit: with a streak of 2, order 4, base score 100,
  // multiplier 2 and position 0.75, the points are 3 * 10 + 150 = 180. An order outside 1 to 5
  // still earns the bonus of the incoming streak.
  result.points = streak * 10 + static_cast<int>(std::trunc(p * perfect));
  result.coins = area->coins;
  if (bossWave) result.bossDamage = area->damage;
  result.accuracy = 1.0f - d / a[0].getRadius();
  result.critical = area->order > 3;
  return result;
}
