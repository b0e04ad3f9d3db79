#include "game/game_data_loader.h"

#include "engine/json_data.h"
#include "engine/log.h"
#include "engine/resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

namespace {

using Json = nlohmann::json;
using engine::JsonRange;
using engine::JsonType;
using Settings = StagesGeneratorSettings;

// The ranges of the numbers in the data, beside their readings below.
// Any move type is read: the ball factory reports and skips one outside the seven.
constexpr JsonRange<int> kMoveTypes{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
// Speeds, magnitudes, peaks and ratios are small numbers; the generator's blending of two of them
// stays finite well inside this.
constexpr JsonRange<float> kAttributeValues{-1.0e6f, 1.0e6f};
// Zones rank from 1 (outermost) to 5 (innermost); the hit effects are keyed by the rank.
constexpr JsonRange<int> kZoneOrders{1, 5};
// In pitch units, where the release point is 1 from the sweet spot.
constexpr JsonRange<float> kZoneRadii{0.0f, 10.0f};
constexpr JsonRange<float> kScoreMultipliers{0.0f, 1000.0f};
constexpr JsonRange<int> kZoneCoins{0, 1000};
constexpr JsonRange<float> kZoneDamage{0.0f, static_cast<float>(Settings::kMaxBossHP)};
constexpr JsonRange<int> kStages{0, Settings::kMaxStage};
constexpr JsonRange<int> kBossPowerOffsets{0, Settings::kMaxBossPowerOffset};
constexpr JsonRange<int> kBossHP{1, Settings::kMaxBossHP};
constexpr JsonRange<int> kSubStages{1, Settings::kMaxSubStagesPerStage};
// Scene units; the court is a few hundred across.
constexpr JsonRange<float> kCourtCoordinates{-1.0e6f, 1.0e6f};

// "where" + "key[i]": the path of an element, as errors name it.
std::string indexed(const std::string& where, const char* key, std::size_t i) {
  return where + key + "[" + std::to_string(i) + "]";
}

// One reading of one document: keeps the first fault, so the log gets a single clear error.
class Reading {
 public:
  explicit Reading(std::string_view origin) : origin_(origin) {}

  bool failed() const { return !fault_.empty(); }
  /// Keeps `rule` unless a fault was found before.
  void fail(std::string rule) {
    if (fault_.empty()) fault_ = std::move(rule);
  }
  /// Logs the fault and answers none, or answers `value`.
  template <typename T>
  std::optional<T> result(T value) const {
    if (!failed()) return value;
    engine::Log::Error("Game data \"" + origin_ + "\": " + fault_);
    return std::nullopt;
  }

  /// The parsed document, which must be an object; null after a fault.
  Json parse(std::string_view text) {
    engine::JsonDocument document = engine::ParseJson(text, engine::JsonTop::Object);
    if (document.fault == engine::JsonFault::Syntax) fail("it is not valid JSON");
    if (document.fault == engine::JsonFault::NotObject) fail("it must be a JSON object");
    return std::move(document.json);
  }

  /// `object[key]` when it has `type`; none when missing, and none with a fault otherwise.
  const Json* member(const Json& object, const char* key, const std::string& where, JsonType type) {
    std::string error;
    const Json* value = engine::JsonField(object, key, type, where + key, error);
    if (!error.empty()) fail(std::move(error));
    return value;
  }

  /// `object[key]` into `out` when it is a number within `range`; a fault otherwise.
  template <typename T>
  void number(const Json& object, const char* key, const std::string& where, engine::JsonRange<T> range, T& out) {
    std::string error;
    T value = out;
    switch (engine::JsonNumber(object, key, range, where + key, value, error)) {
      case engine::JsonRead::Missing:
        return;
      case engine::JsonRead::Ok:
        out = value;
        return;
      case engine::JsonRead::Wrong:
        fail(where + key + (std::is_integral_v<T> ? " must be a whole number that fits 32 bits" : " must be a number"));
        return;
      case engine::JsonRead::OutOfRange:
        fail(std::move(error));
        return;
    }
  }

  void text(const Json& object, const char* key, const std::string& where, std::string& out) {
    if (const Json* value = member(object, key, where, JsonType::Text)) {
      out = value->get<std::string>();
    }
  }

  /// Calls `read(element, path + ".")` for each element of the array `object[key]`, which must all
  /// be objects; a missing array reads as empty. Stops at the first fault.
  template <typename Read>
  void objects(const Json& object, const char* key, const std::string& where, Read read) {
    const Json* list = member(object, key, where, JsonType::Array);
    for (std::size_t i = 0; list != nullptr && i < list->size() && !failed(); i++) {
      const std::string at = indexed(where, key, i);
      if (!(*list)[i].is_object()) {
        fail(at + " must be an object");
        return;
      }
      read((*list)[i], at + ".");
    }
  }

  static bool isInt(const Json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::numeric_limits<int>::max();
    if (!value.is_number_integer()) return false;
    const auto v = value.get<std::int64_t>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
  }

 private:
  std::string origin_;
  std::string fault_;
};

// Fills `out` from the Wave object `object`; `where` is its path followed by a dot, or empty.
void readWaveObject(Reading& reading, const Json& object, const std::string& where, Wave& out) {
  const Json* ball = reading.member(object, "ballBlueprint", where, JsonType::Object);
  if (ball == nullptr) return;
  reading.objects(*ball, "dynamicsBlueprints", where + "ballBlueprint.", [&](const Json& entry, const std::string& at) {
    DynamicsBlueprint& blueprint = out.ballBlueprint.dynamicsBlueprints.emplace_back();
    int moveType = static_cast<int>(blueprint.moveType);
    reading.number(entry, "moveType", at, kMoveTypes, moveType);
    // A value outside the seven move types is kept: the ball factory reports and skips it.
    blueprint.moveType = static_cast<BallMoveType>(moveType);
    reading.objects(entry, "attributes", at, [&](const Json& attributeJson, const std::string& attributeAt) {
      DynamicsAttribute& attribute = blueprint.attributes.emplace_back();
      reading.text(attributeJson, "key", attributeAt, attribute.key);
      reading.number(attributeJson, "value", attributeAt, kAttributeValues, attribute.value);
    });
  });
}

void readKinds(Reading& reading, const Json& list, const std::string& where, std::vector<CombinedBallDynamics>& out) {
  for (std::size_t i = 0; i < list.size(); i++) {
    const Json& kind = list[i];
    const std::string at = indexed(where, "combinedBallDynamics", i);
    if (kind.is_string()) {
      if (auto named = combinedBallDynamicsFromName(kind.get<std::string>())) {
        out.push_back(*named);
        continue;
      }
    } else if (Reading::isInt(kind) && isCombinedBallDynamics(kind.get<int>())) {
      out.push_back(static_cast<CombinedBallDynamics>(kind.get<int>()));
      continue;
    }
    reading.fail(at + " is not a kind of pitch: " + kind.dump());
    return;
  }
}

void readSettings(Reading& reading, const Json& document, StagesGeneratorSettings& out) {
  reading.objects(document, "stagesBlueprint", "", [&](const Json& entry, const std::string& at) {
    StagesBlueprint& blueprint = out.stagesBlueprint.emplace_back();
    reading.number(entry, "startStage", at, kStages, blueprint.startStage);
    reading.number(entry, "endStage", at, kStages, blueprint.endStage);
    if (const Json* kinds = reading.member(entry, "combinedBallDynamics", at, JsonType::Array)) {
      readKinds(reading, *kinds, at, blueprint.combinedBallDynamics);
    }
  });
  reading.objects(document, "bossProfiles", "", [&](const Json& entry, const std::string& at) {
    reading.text(entry, "name", at, out.bossProfiles.emplace_back().name);
  });
  reading.number(document, "bossPowerOffset", "", kBossPowerOffsets, out.bossPowerOffset);
  reading.number(document, "minBossHP", "", kBossHP, out.minBossHP);
  reading.number(document, "maxBossHP", "", kBossHP, out.maxBossHP);
  reading.number(document, "numSubStagesPerStage", "", kSubStages, out.numSubStagesPerStage);
  for (const PitchTemplateSlot& slot : StagesGeneratorSettings::pitchTemplates()) {
    if (reading.failed()) return;
    const Json* wave = reading.member(document, slot.name, "", JsonType::Object);
    // Twelve templates make the twelve pitch kinds; one left out would be an empty pitch.
    if (wave == nullptr) {
      reading.fail(std::string("the pitch template \"") + slot.name + "\" is missing");
      return;
    }
    readWaveObject(reading, *wave, std::string(slot.name) + ".", out.*slot.wave);
  }
}

void readPoint(Reading& reading, const Json& document, const char* name, glm::vec3& out) {
  const auto it = document.find(name);
  if (it == document.end()) {
    reading.fail(std::string("the point \"") + name + "\" is missing");
    return;
  }
  const bool shaped = it->is_array() && (it->size() == 2 || it->size() == 3) &&
                      std::all_of(it->begin(), it->end(), [](const Json& v) { return v.is_number(); });
  if (!shaped) {
    reading.fail(std::string(name) + " must be [x, y] or [x, y, z]");
    return;
  }
  for (std::size_t i = 0; i < it->size(); i++) {
    const Json coordinate = {{"c", (*it)[i]}};
    std::string error;
    float value = 0.0f;
    if (engine::JsonNumber(coordinate, "c", kCourtCoordinates, std::string(name) + "[" + std::to_string(i) + "]", value,
                           error) != engine::JsonRead::Ok) {
      reading.fail(std::move(error));
      return;
    }
    out[static_cast<int>(i)] = value;
  }
}

// Parses `text` as a JSON object and lets `fill` read it into a new T; none after any fault.
template <typename T, typename Fill>
std::optional<T> readDocument(std::string_view text, std::string_view origin, Fill fill) {
  Reading reading(origin);
  T value;
  const Json document = reading.parse(text);
  if (!reading.failed()) fill(reading, document, value);
  return reading.result(std::move(value));
}

std::optional<std::string> loadResource(std::string_view path) {
  std::optional<std::string> text = engine::Resources::LoadText(path);
  if (!text) engine::Log::Error("Game data \"" + std::string(path) + "\": the resource is missing");
  return text;
}

}  // namespace

std::optional<Wave> readWave(std::string_view text, std::string_view origin) {
  return readDocument<Wave>(text, origin, [](Reading& reading, const Json& document, Wave& wave) {
    readWaveObject(reading, document, "", wave);
    const auto& blueprints = wave.ballBlueprint.dynamicsBlueprints;
    for (std::size_t i = 0; i < blueprints.size() && !reading.failed(); i++) {
      if (auto fault = blueprintFault(blueprints[i])) {
        reading.fail(indexed("ballBlueprint.", "dynamicsBlueprints", i) + " " + *fault);
      }
    }
  });
}

std::optional<BatProfile> readBatProfile(std::string_view text, std::string_view origin) {
  return readDocument<BatProfile>(text, origin, [](Reading& reading, const Json& document, BatProfile& profile) {
    reading.objects(document, "batHitAreas", "", [&](const Json& entry, const std::string& at) {
      BatHitArea& area = profile.batHitAreas.emplace_back();
      reading.number(entry, "order", at, kZoneOrders, area.order);
      reading.number(entry, "radius", at, kZoneRadii, area.radius);
      reading.number(entry, "scoreMultiplier", at, kScoreMultipliers, area.scoreMultiplier);
      reading.number(entry, "coins", at, kZoneCoins, area.coins);
      reading.text(entry, "tag", at, area.tag);
      reading.number(entry, "damage", at, kZoneDamage, area.damage);
    });
    const auto& areas = profile.batHitAreas;
    if (reading.failed()) return;
    // The late-hit rule reads the second-smallest area.
    if (areas.size() < 2) {
      reading.fail("a bat profile needs at least two hit areas in batHitAreas, it has " + std::to_string(areas.size()));
      return;
    }
    for (std::size_t i = 1; i < areas.size(); i++) {
      // The hit evaluation takes the first area from the inside that holds the ball.
      if (!(areas[i].radius < areas[i - 1].radius)) {
        reading.fail("the radius must shrink from the outermost hit area inwards, but " +
                     indexed("", "batHitAreas", i) + " is not smaller than " + indexed("", "batHitAreas", i - 1));
        return;
      }
    }
  });
}

std::optional<CourtLayout> readCourtLayout(std::string_view text, std::string_view origin) {
  return readDocument<CourtLayout>(text, origin, [](Reading& reading, const Json& document, CourtLayout& layout) {
    for (const CourtPoint& point : CourtLayout::points()) {
      if (!reading.failed()) readPoint(reading, document, point.name, layout.*point.position);
    }
    if (reading.failed()) return;
    // Sideways positions and the portal divide by these widths.
    if (!(layout.pt_right.x > layout.pt_left.x)) {
      reading.fail("pt_right must lie right of pt_left");
    } else if (!(layout.pt_visualRight.x > layout.pt_visualLeft.x)) {
      reading.fail("pt_visualRight must lie right of pt_visualLeft");
    }
  });
}

std::optional<StagesGeneratorSettings> readStagesGeneratorSettings(std::string_view text, std::string_view origin) {
  return readDocument<StagesGeneratorSettings>(
      text, origin, [](Reading& reading, const Json& document, StagesGeneratorSettings& settings) {
        readSettings(reading, document, settings);
        if (reading.failed()) return;
        if (std::optional<std::string> rule = settings.brokenRule()) reading.fail(*rule);
      });
}

std::optional<BatProfile> loadBatProfile(std::string_view batId) {
  const std::string path = kBatProfilesFolder + std::string(batId);
  const std::optional<std::string> text = loadResource(path);
  return text ? readBatProfile(*text, path) : std::nullopt;
}

std::optional<CourtLayout> loadCourtLayout(std::string_view resourcePath) {
  const std::optional<std::string> text = loadResource(resourcePath);
  return text ? readCourtLayout(*text, resourcePath) : std::nullopt;
}

std::optional<StagesGeneratorSettings> loadStagesGeneratorSettings(std::string_view resourcePath) {
  const std::optional<std::string> text = loadResource(resourcePath);
  return text ? readStagesGeneratorSettings(*text, resourcePath) : std::nullopt;
}
