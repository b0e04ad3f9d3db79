#pragma once

#include "engine/component.h"
#include "game/game_records.h"

#include <string>

class BallController;

/// Builds pitched balls from their blueprints.
class BallFactory : public engine::Component {
 public:
  /// Template name of the ball (an object carrying a BallController).
  std::string p_ballController;

  /// A new ball on `court` with one motion per blueprint entry, in order, showing the sprite
  /// `ID`. None, logged, when the template gives no ball.
  BallController* getBall(const BallBlueprint& ballBlueprint, const std::string& ID, const Court& court);
};
