#pragma once

#include "game/game_enums.h"
#include "game/game_records.h"

#include <optional>
#include <vector>

/// What a swing did, decided from numbers alone; the gameplay controller applies it.
struct HitResult {
  /// The area the ball was in; none for a whiff (every other field is then unset).
  std::optional<BatHitArea> area;
  /// The ball's pitch position as scored: mirrored about the sweet spot for a late ball.
  float position = 0.0f;
  /// How far from the sweet spot, never negative for a hit.
  float distance = 0.0f;
  /// The streak after the hit; none when the area leaves the streak alone.
  std::optional<int> homerunCount;
  /// The rating call and its count; none when the area shows none.
  std::optional<int> ratingTimes;
  std::optional<StrikeEffectSize> flash;
  bool criticalFlash = false;
  bool sparkle = false;
  bool shake = false;
  /// Points to add to the run's score.
  int points = 0;
  int coins = 0;
  /// The damage to take off the boss; none outside a boss wave.
  std::optional<float> bossDamage;
  /// 1 at the sweet spot, 0 at the outermost edge.
  float accuracy = 0.0f;
  /// The ball carries the bat's hit effect away.
  bool critical = false;
};

/// The swing that meets a ball at pitch position `position` (the ball's y plus its offset) with
/// a bat of `areas` (outermost first, at least one), during a streak of `homerunCounts`.
HitResult evaluateHit(const std::vector<BatHitArea>& areas, float position, int homerunCounts, bool bossWave,
                      int baseScore);
