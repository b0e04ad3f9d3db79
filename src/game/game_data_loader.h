#pragma once

#include "game/court_layout.h"
#include "game/game_records.h"
#include "game/stages_generator.h"

#include <optional>
#include <string>
#include <string_view>

// Readers of the authored gameplay data, JSON text resources read by path without extension:
//   "game/court"            CourtLayout: the court's points, each [x, y] or [x, y, z]
//   "game/stagesGenerator"  StagesGeneratorSettings: "stagesBlueprint", "bossProfiles",
//                           "bossPowerOffset", "minBossHP", "maxBossHP", "numSubStagesPerStage"
//                           and the twelve pitch templates by name ("normal_start", ...)
//   "batProfiles/" + ID     BatProfile of the bats "b0" ... "b8": "batHitAreas"
// A pitch template is a Wave: {"ballBlueprint": {"dynamicsBlueprints": [{"moveType": 0,
// "attributes": [{"key": "speed_y_min", "value": 0.5}, ...]}, ...]}}. A blueprint's kinds of
// pitch are given by name ("normal_curved") or by value.
//
// A missing key keeps the record's value when created. Every number has a range (beside its
// reading in the .cpp: zone order 1..5, stages 0..9999, boss HP 1..1000000, ...); one outside is
// refused as "<key> must be a whole number from <min> to <max>, not <value>". Data that cannot be
// read, or breaks a rule the game relies on, is logged as one error, "Game data \"<path>\": <rule>",
// and answers none.

inline constexpr const char* kCourtLayoutPath = "game/court";
inline constexpr const char* kStagesGeneratorPath = "game/stagesGenerator";
inline constexpr const char* kBatProfilesFolder = "batProfiles/";

/// The bat profile of `batId`, from "batProfiles/" + batId; at least two areas, radii shrinking.
std::optional<BatProfile> loadBatProfile(std::string_view batId);
std::optional<CourtLayout> loadCourtLayout(std::string_view resourcePath = kCourtLayoutPath);
/// Settings that pass StagesGeneratorSettings::brokenRule().
std::optional<StagesGeneratorSettings> loadStagesGeneratorSettings(
    std::string_view resourcePath = kStagesGeneratorPath);

// The same from JSON text; `origin` names the data in the error.
std::optional<BatProfile> readBatProfile(std::string_view text, std::string_view origin);
std::optional<CourtLayout> readCourtLayout(std::string_view text, std::string_view origin);
std::optional<StagesGeneratorSettings> readStagesGeneratorSettings(std::string_view text, std::string_view origin);
std::optional<Wave> readWave(std::string_view text, std::string_view origin);
