#pragma once

#include "engine/ref.h"
#include "engine/transform.h"
#include "game/game_enums.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

// The plain records every gameplay class shares. They hold data only and copy deeply, so a
// copied pitch template is independent of the one it came from.

/// One named number of a ball motion.
struct DynamicsAttribute {
  std::string key;
  float value = 0.0f;

  bool operator==(const DynamicsAttribute&) const = default;
};

/// One motion component of a pitch. Each key occurs at most once in `attributes`.
struct DynamicsBlueprint {
  BallMoveType moveType = BallMoveType::ConstantSpeed;
  std::vector<DynamicsAttribute> attributes;

  bool operator==(const DynamicsBlueprint&) const = default;
};

/// One pitch: the ball gets one motion per entry and runs them in this order.
struct BallBlueprint {
  std::vector<DynamicsBlueprint> dynamicsBlueprints;

  bool operator==(const BallBlueprint&) const = default;
};

/// One pitch template.
struct Wave {
  BallBlueprint ballBlueprint;

  bool operator==(const Wave&) const = default;
};

/// A run of pitch indices within a stage and the templates its pitches are drawn from.
struct WaveSet {
  std::string tag;
  int startWave = 0;
  int endWave = 0;
  /// The boss's hit points for a boss wave set; -1 otherwise.
  float pointsToComplete = -1.0f;
  /// Drawn uniformly: a template listed twice is twice as likely.
  std::vector<Wave> waves;

  bool operator==(const WaveSet&) const = default;
};

/// A boss.
struct Character {
  /// The sprite of the boss's ball: "c" + number + "b".
  std::string ID;
  std::string name;

  bool operator==(const Character&) const = default;
};

/// One stage of play: twelve normal pitches, then the boss.
struct Stage {
  WaveSet waveSet;
  WaveSet bossWaveSet;
  Character boss;

  bool operator==(const Stage&) const = default;
};

/// One entry of the stage generator's boss rotation.
struct BossProfile {
  std::string name;

  bool operator==(const BossProfile&) const = default;
};

/// The stage generator's configuration of the stages startStage ... endStage (inclusive).
struct StagesBlueprint {
  int startStage = 0;
  int endStage = 0;
  /// One pitch template per entry; repetitions weight the draw.
  std::vector<CombinedBallDynamics> combinedBallDynamics;

  bool operator==(const StagesBlueprint&) const = default;
};

/// One concentric zone of a bat around its sweet spot.
struct BatHitArea {
  /// 1 (outermost, weakest) to 5 (innermost, best).
  int order = 0;
  /// Half-width in pitch units (release point to sweet spot is 1).
  float radius = 0.0f;
  float scoreMultiplier = 1.0f;
  int coins = 1;
  /// The rating shown to the player.
  std::string tag;
  /// Boss hit points a hit in this zone removes.
  float damage = 0.0f;

  /// The effective radius every hit test and ring uses: radius x 1.5.
  float getRadius() const { return radius * 1.5f; }

  bool operator==(const BatHitArea&) const = default;
};

/// A bat's zones, outermost (largest) first; the radius shrinks along the list.
struct BatProfile {
  std::vector<BatHitArea> batHitAreas;

  bool operator==(const BatProfile&) const = default;
};

/// The scene points of the playing field; only their world positions are read.
struct Court {
  /// The sweet spot: pitch position 1.
  engine::Ref<engine::Transform> pt_strike;
  engine::Ref<engine::Transform> pt_bat;
  engine::Ref<engine::Transform> pt_bat_game;
  /// The pitcher's release point: pitch position 0; new balls are placed under it.
  engine::Ref<engine::Transform> pt_ball;
  /// The field's edges: their horizontal distance maps the sideways position -1 ... 1.
  engine::Ref<engine::Transform> pt_left;
  engine::Ref<engine::Transform> pt_right;
  /// The visible playfield's edges, where the side portal wraps.
  engine::Ref<engine::Transform> pt_visualLeft;
  engine::Ref<engine::Transform> pt_visualRight;
};

/// The first data rule `blueprint` breaks, in words (a repeated key, or a key its move type
/// reads that is missing); none when it is sound.
std::optional<std::string> blueprintFault(const DynamicsBlueprint& blueprint);

/// The attribute keys a move type reads when its motion is set up; each must be present in a
/// blueprint of that type. Empty for XPortal and for a value outside the enumeration.
std::span<const char* const> requiredAttributeKeys(BallMoveType moveType);
