#include "game/game_enums.h"

#include <array>
#include <utility>

namespace {

template <typename E, std::size_t N>
std::string nameIn(const std::array<std::pair<E, const char*>, N>& names, E value) {
  for (const auto& [v, name] : names) {
    if (v == value) return name;
  }
  return std::to_string(static_cast<int>(value));
}

constexpr std::array<std::pair<BallMoveType, const char*>, 7> kMoveTypes{{
    {BallMoveType::ConstantSpeed, "ConstantSpeed"},
    {BallMoveType::Accelerated, "Accelerated"},
    {BallMoveType::Curved, "Curved"},
    {BallMoveType::BackForth, "BackForth"},
    {BallMoveType::Fade, "Fade"},
    {BallMoveType::XPortal, "XPortal"},
    {BallMoveType::XPos, "XPos"},
}};

constexpr std::array<std::pair<FlightType, const char*>, 3> kFlightTypes{{
    {FlightType::Static, "Static"},
    {FlightType::Input, "Input"},
    {FlightType::Output, "Output"},
}};

constexpr std::array<std::pair<GameState, const char*>, 9> kGameStates{{
    {GameState::TitleScreen, "TitleScreen"},
    {GameState::ThrowPhase, "ThrowPhase"},
    {GameState::BallInFlight, "BallInFlight"},
    {GameState::EvaluationPhase, "EvaluationPhase"},
    {GameState::AskForContinue, "AskForContinue"},
    {GameState::Gameover, "Gameover"},
    {GameState::FinishStage, "FinishStage"},
    {GameState::Transition, "Transition"},
    {GameState::ShopBat, "ShopBat"},
}};

constexpr std::array<std::pair<StrikeEffectSize, const char*>, 4> kStrikeSizes{{
    {StrikeEffectSize::Small, "Small"},
    {StrikeEffectSize::Medium, "Medium"},
    {StrikeEffectSize::Big, "Big"},
    {StrikeEffectSize::Huge, "Huge"},
}};

constexpr std::array<std::pair<CombinedBallDynamics, const char*>, 6> kKinds{{
    {CombinedBallDynamics::normal, "normal"},
    {CombinedBallDynamics::normal_curved, "normal_curved"},
    {CombinedBallDynamics::normal_fade, "normal_fade"},
    {CombinedBallDynamics::normal_curved_fade, "normal_curved_fade"},
    {CombinedBallDynamics::normal_xportal, "normal_xportal"},
    {CombinedBallDynamics::normal_xportal_curved, "normal_xportal_curved"},
}};

}  // namespace

std::string enumName(BallMoveType value) { return nameIn(kMoveTypes, value); }
std::string enumName(FlightType value) { return nameIn(kFlightTypes, value); }
std::string enumName(GameState value) { return nameIn(kGameStates, value); }
std::string enumName(StrikeEffectSize value) { return nameIn(kStrikeSizes, value); }
std::string enumName(CombinedBallDynamics value) { return nameIn(kKinds, value); }

std::optional<CombinedBallDynamics> combinedBallDynamicsFromName(std::string_view name) {
  for (const auto& [value, text] : kKinds) {
    if (name == text) return value;
  }
  return std::nullopt;
}

bool isCombinedBallDynamics(int value) {
  return value >= static_cast<int>(CombinedBallDynamics::normal) &&
         value <= static_cast<int>(CombinedBallDynamics::normal_xportal_curved);
}
