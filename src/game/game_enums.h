#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The gameplay enumerations. Their names and values are a contract: values are stored as
// integers, and the names appear in log lines ("Change State To: ThrowPhase", "--Curved").

/// The motion a dynamics blueprint gives a ball.
enum class BallMoveType : int {
  ConstantSpeed = 0,
  Accelerated = 1,
  Curved = 2,
  BackForth = 3,
  Fade = 4,
  XPortal = 5,
  XPos = 6,
};

constexpr std::array<std::pair<BallMoveType, std::string_view>, 7> EnumNames(BallMoveType) {
  return {{
      {BallMoveType::ConstantSpeed, "ConstantSpeed"},
      {BallMoveType::Accelerated, "Accelerated"},
      {BallMoveType::Curved, "Curved"},
      {BallMoveType::BackForth, "BackForth"},
      {BallMoveType::Fade, "Fade"},
      {BallMoveType::XPortal, "XPortal"},
      {BallMoveType::XPos, "XPos"},
  }};
}

/// The ball's flight status.
enum class FlightType : int {
  Static = 0,
  Input = 1,
  Output = 2,
};

constexpr std::array<std::pair<FlightType, std::string_view>, 3> EnumNames(FlightType) {
  return {{
      {FlightType::Static, "Static"},
      {FlightType::Input, "Input"},
      {FlightType::Output, "Output"},
  }};
}

/// The game controller's states.
enum class GameState : int {
  TitleScreen = 0,
  ThrowPhase = 1,
  BallInFlight = 2,
  EvaluationPhase = 3,
  AskForContinue = 4,
  Gameover = 5,
  FinishStage = 6,
  Transition = 7,
  ShopBat = 8,
};

constexpr std::array<std::pair<GameState, std::string_view>, 9> EnumNames(GameState) {
  return {{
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
}

/// Width and height of the strike flash, in UI units.
enum class StrikeEffectSize : int {
  Small = 400,
  Medium = 600,
  Big = 800,
  Huge = 1000,
};

constexpr std::array<std::pair<StrikeEffectSize, std::string_view>, 4> EnumNames(StrikeEffectSize) {
  return {{
      {StrikeEffectSize::Small, "Small"},
      {StrikeEffectSize::Medium, "Medium"},
      {StrikeEffectSize::Big, "Big"},
      {StrikeEffectSize::Huge, "Huge"},
  }};
}

/// A kind of pitch: it picks a start and an end pitch template of the stage generator.
enum class CombinedBallDynamics : int {
  normal = 0,
  normal_curved = 1,
  normal_fade = 2,
  normal_curved_fade = 3,
  normal_xportal = 4,
  normal_xportal_curved = 5,
};

constexpr std::array<std::pair<CombinedBallDynamics, std::string_view>, 6> EnumNames(CombinedBallDynamics) {
  return {{
      {CombinedBallDynamics::normal, "normal"},
      {CombinedBallDynamics::normal_curved, "normal_curved"},
      {CombinedBallDynamics::normal_fade, "normal_fade"},
      {CombinedBallDynamics::normal_curved_fade, "normal_curved_fade"},
      {CombinedBallDynamics::normal_xportal, "normal_xportal"},
      {CombinedBallDynamics::normal_xportal_curved, "normal_xportal_curved"},
  }};
}

/// The value's name as written in the enumeration; a value outside it gives its number ("9").
std::string enumName(BallMoveType value);
std::string enumName(FlightType value);
std::string enumName(GameState value);
std::string enumName(StrikeEffectSize value);
std::string enumName(CombinedBallDynamics value);

/// The kind of pitch with this exact name, or none.
std::optional<CombinedBallDynamics> combinedBallDynamicsFromName(std::string_view name);
/// Whether `value` is one of the six kinds of pitch.
bool isCombinedBallDynamics(int value);
