/*
 * Gives text for enumeration values, finds a kind of pitch by name, and tells whether a raw
 * integer is one.
 */
#include "game/game_enums.h"

#include "engine/enum_names.h"

namespace {

// A value outside its table gives its number ("9").
template <typename E>
std::string nameOrNumber(E value) {
  if (const auto name = engine::EnumName(value)) return std::string(*name);
  return std::to_string(static_cast<int>(value));
}

}  // namespace

std::string enumName(BallMoveType value) { return nameOrNumber(value); }
std::string enumName(FlightType value) { return nameOrNumber(value); }
std::string enumName(GameState value) { return nameOrNumber(value); }
std::string enumName(StrikeEffectSize value) { return nameOrNumber(value); }
std::string enumName(CombinedBallDynamics value) { return nameOrNumber(value); }

std::optional<CombinedBallDynamics> combinedBallDynamicsFromName(std::string_view name) {
  return engine::EnumFromName<CombinedBallDynamics>(name);
}

// Searches the name table instead of comparing with a range, so a kind must be listed there to
// pass: 5 matches the last entry, 6 and -1 match none. The argument only selects the EnumNames
// overload.
bool isCombinedBallDynamics(int value) {
  for (const auto& [kind, name] : EnumNames(CombinedBallDynamics{})) {
    if (static_cast<int>(kind) == value) return true;
  }
  return false;
}
