#pragma once

#include "engine/component.h"
#include "game/game_enums.h"
#include "game/game_records.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct StagesGeneratorSettings;

/// One of the twelve pitch templates of the settings, by its name.
struct PitchTemplateSlot {
  const char* name;
  Wave StagesGeneratorSettings::*wave;
};

/// The stage generator's authored settings (values when created as noted).
struct StagesGeneratorSettings {
  // The ranges the reader and brokenRule() hold the numbers to. Ten thousand stages is far beyond
  // the content (80) and keeps every stage sum (minBossHP + 60 * stage, counts of stages and
  // pitches) well inside an int.
  static constexpr int kMaxStage = 9999;
  static constexpr int kMaxBossPowerOffset = 100;
  static constexpr int kMaxBossHP = 1000000;
  static constexpr int kMaxSubStagesPerStage = 1000;

  /// In increasing stage order; blueprint i covers its startStage ... endStage.
  std::vector<StagesBlueprint> stagesBlueprint;
  /// The bosses in rotation order.
  std::vector<BossProfile> bossProfiles;
  /// Boss pitches come from the blueprint this many places further on; that many blueprints at
  /// the end generate no stages of their own.
  int bossPowerOffset = 1;
  int minBossHP = 300;
  int maxBossHP = 900;
  /// Normal pitches per stage.
  int numSubStagesPerStage = 12;

  // One start (easy) and one end (hard) template per kind of pitch.
  Wave normal_start;
  Wave normal_end;
  Wave normal_curved_start;
  Wave normal_curved_end;
  Wave normal_fade_start;
  Wave normal_fade_end;
  Wave normal_curved_fade_start;
  Wave normal_curved_fade_end;
  Wave normal_xportal_start;
  Wave normal_xportal_end;
  Wave normal_xportal_curved_start;
  Wave normal_xportal_curved_end;

  /// The twelve templates in kind order, start before end ("normal_start", "normal_end", ...).
  static std::span<const PitchTemplateSlot> pitchTemplates();
  /// The start and end templates of a kind of pitch; none for a value outside the kinds.
  std::optional<std::pair<const Wave*, const Wave*>> templatesOf(CombinedBallDynamics kind) const;
  /// The endStage of the last blueprint (L), or 0 without blueprints.
  int lastStage() const;
  /// The first rule of the settings that this data breaks, in words; none when it is sound.
  /// Generation divides by the last stage and draws from every blueprint and boss list, so a
  /// broken rule would fail later in play.
  std::optional<std::string> brokenRule() const;
};

/// Turns the authored settings into the game's stages once, at start-up: twelve normal pitches
/// and a boss per stage, the pitch numbers interpolated from each kind's start template to its
/// end template by how far the stage lies along the configured range.
class StagesGenerator : public engine::Component, public StagesGeneratorSettings {
 public:
  /// Replaces the settings with the JSON resource at `resourcePath` (see game_data_loader.h).
  /// Data that is unreadable or breaks a rule is logged as one error naming the resource and the
  /// rule; the answer is false and the settings stay as they were.
  bool loadSettings(std::string_view resourcePath);

  /// Every stage the blueprints configure, in order. Empty, with the broken rule logged as an
  /// error, when the settings are not sound.
  std::vector<Stage> generateStages() const;
  /// The boss of stage `stageNum` in the rotation: ID "c" + r + "b" and profile r's name, with r
  /// the stage number modulo the number of profiles (never negative).
  Character getBossCharacter(int stageNum) const;
  /// Independent copies of the end templates of the blueprint's kinds, in list order, tuned for
  /// stage position sBlueprint.startStage + sBlueprintIndex.
  std::vector<Wave> genWavesForStage(const StagesBlueprint& sBlueprint, int sBlueprintIndex) const;
  /// The value of the first attribute named `key` (exact case) of the wave's blueprints of
  /// `moveType`, in order; 0, with the error "No value is found", when there is none.
  static float getValueFromWave(const Wave& wave, BallMoveType moveType, const std::string& key);
};
