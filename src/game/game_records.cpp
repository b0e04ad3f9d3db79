/*
 * Checks a motion blueprint's attributes against the keys its move type needs. The check for
 * repeated keys runs first, then the key table picked by move type is searched for gaps, and the
 * first fault found ends the work. Values are not looked at, and extra keys pass.
 */
#include "game/game_records.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<const char*, 2> kConstantSpeedKeys{"speed_y_min", "speed_y_max"};
constexpr std::array<const char*, 4> kAcceleratedKeys{"speed_start_y_min", "speed_start_y_max", "speed_final_y_min",
                                                      "speed_final_y_max"};
// Curved and BackForth read the same four keys.
constexpr std::array<const char*, 4> kSwayKeys{"magnitude_min", "magnitude_max", "peaks_min", "peaks_max"};
constexpr std::array<const char*, 3> kFadeKeys{"magnitude_min", "magnitude_max", "peaks"};
constexpr std::array<const char*, 1> kXPosKeys{"toYRatio"};

}  // namespace

// The span points into constant arrays that live as long as the program, so callers may keep it.
std::span<const char* const> requiredAttributeKeys(BallMoveType moveType) {
  switch (moveType) {
    case BallMoveType::ConstantSpeed:
      return kConstantSpeedKeys;
    case BallMoveType::Accelerated:
      return kAcceleratedKeys;
    case BallMoveType::Curved:
    case BallMoveType::BackForth:
      return kSwayKeys;
    case BallMoveType::Fade:
      return kFadeKeys;
    case BallMoveType::XPos:
      return kXPosKeys;
    case BallMoveType::XPortal:
      break;
  }
  // The empty span makes the loop over required keys in blueprintFault run zero times, leaving
  // repeated keys as the only possible fault.
  return {};
}

std::optional<std::string> blueprintFault(const DynamicsBlueprint& blueprint) {
  const auto& attributes = blueprint.attributes;
  for (std::size_t i = 0; i < attributes.size(); i++) {
    // Looks only at earlier entries, so no attribute meets itself: with keys a, b, a the fault
    // comes at i = 2, j = 0.
    for (std::size_t j = 0; j < i; j++) {
      if (attributes[j].key == attributes[i].key) return "repeats the key \"" + attributes[i].key + "\"";
    }
  }
  for (const char* key : requiredAttributeKeys(blueprint.moveType)) {
    const bool present =
        std::any_of(attributes.begin(), attributes.end(), [key](const DynamicsAttribute& a) { return a.key == key; });
    if (!present) return "lacks the key \"" + std::string(key) + "\" that " + enumName(blueprint.moveType) + " reads";
  }
  return std::nullopt;
}
