#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "game/game_records.h"

#include <map>
#include <string>
#include <vector>

class BallController;

/// Pi as the motions use it.
inline constexpr float kPi = 3.1415927f;

/// Base of the ball's motion components: each moves the ball's normalised pitch coordinates
/// in its own way. The ball calls update, then moves by its speeds, then lateUpdate, every frame
/// while it comes towards the bat.
class BallDynamics : public engine::Component {
 public:
  /// The blueprint's numbers by key.
  std::map<std::string, float> attributes;

  /// Keeps the ball and the attributes; a repeated key is logged as a data error and the first
  /// value is kept.
  virtual void init(BallController* ballController, const std::vector<DynamicsAttribute>& attri);
  virtual void update(float /*deltaTime*/) {}
  virtual void lateUpdate(float /*deltaTime*/) {}

 protected:
  /// The attribute `key`; a missing one is logged as a data error and reads 0.
  float attribute(const std::string& key) const;
  /// Rand(key + "_min", key + "_max").
  float randomBetween(const std::string& key) const;
  /// The set-up of a sine sway: its magnitude, whole peaks and a random sign.
  void drawSway(float& magnitude, int& peaks, int& sign) const;

  engine::Ref<BallController> _ballController;
};

/// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int roundHalfEven(float value);
/// +1 when Rand(-1, 1) > 0, else -1.
int randomSign();
