#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "game/game_enums.h"
#include "game/game_records.h"
#include "ui/sprite.h"
#include "ui_animation/ui_tweener_animation.h"

#include <string>
#include <vector>

class BallDynamics;
class BallTrail;
class BatController;

/// A pitched ball. It keeps its place in normalised pitch coordinates: `y` runs from 0 at the
/// pitcher's release point to 1 at the sweet spot, `x` counts half field widths from world
/// x = 0. While it comes, its motion components change these numbers every frame (in list
/// order) and it turns them into a world position.
class BallController : public engine::Component {
 public:
  FlightType flightStatus = FlightType::Static;
  /// Template name of a trail object carrying a BallTrail.
  std::string p_trail;
  float x = 0.0f;
  float y = 0.0f;
  /// Added to `y` for display and for the hit evaluation.
  float y_offset = 0.0f;
  float speed_y = 0.0f;
  float speed_x = 0.0f;
  /// Growth rate of the scale after a hit, per second.
  float speed_scale = 0.0f;
  /// Degrees per second of the sprite's spin.
  float angularSpeed = 0.0f;
  bool xPortal = false;
  /// Seconds between the launch animation and the start of motion.
  float launchDelay = 0.8f;
  /// Freezes the motion (the first pitch's tutorial hold).
  bool pause = false;
  engine::Ref<ui::Sprite> sprite;
  std::vector<engine::Ref<BallTrail>> trails;
  /// Collections "highlight", "launch" and "hit".
  engine::Ref<UITweenerAnimation> animation;
  Court court;

  // The struck ball's look (scene data; each optional). It goes away up the field: its shadow
  // on the field falls behind it and shrinks, and it has faded out by the time its top edge
  // reaches `outCeiling` (world y, where the HUD begins), over the last `outFadeLength`.
  /// A container widget over the sprite and trails whose alpha the fade sets.
  engine::Ref<ui::Widget> outFader;
  float outCeiling = 0.0f;
  float outFadeLength = 0.0f;
  /// The shadow on the field, hidden until the ball is struck.
  engine::Ref<ui::Sprite> shadow;

  /// Sets the ball up as built by the factory: static, with these motions, court and sprite.
  void init(std::vector<engine::Ref<BallDynamics>> ballDynamics, const Court& court, const std::string& ID);
  /// Plays "highlight" when asked, and hides the trails for half a second.
  void readyLaunch(bool highlight);
  /// Plays "launch" and starts moving `launchDelay` seconds later.
  void launch();
  /// The struck ball flies back: accuracy 1 at the sweet spot, 0 at the outermost area's edge.
  void hit(BatController& bat, float accuracy, bool isCritical);
  /// Removes the ball 2 s from now.
  void end();
  /// Makes the wrapped sideways position the ball's real one, and switches the portal off.
  void returnNormalFromXPortal();
  /// Moves the pitch coordinates by the speeds.
  void updateAttributes(float deltaTime);
  /// Places the ball from its pitch coordinates (portal, growth and spin included).
  void updateTransform(float deltaTime);
  /// Leaves the current trails behind where they were and starts new ones.
  void renewTrails(glm::vec3 position);
  /// Detaches every trail from the ball where it is.
  void abortTrails();

  /// The last opacity set; the sprite draws it clamped to 0 ... 1.
  float alpha() const { return _alpha; }
  /// Sets the opacity of the sprite and, as a one-key gradient, of every trail (drawn clamped).
  void setAlpha(float value);

  const std::vector<engine::Ref<BallDynamics>>& ballDynamics() const { return _ballDynamics; }

 protected:
  void Update() override;

 private:
  engine::Routine launchRoutine();
  engine::Routine endRoutine();
  bool hasCourt() const;
  // The struck ball's shadow and fade, after it was placed.
  void placeStruckLook();

  std::vector<engine::Ref<BallDynamics>> _ballDynamics;
  float _previousTransformX = 0.0f;
  float _alpha = 1.0f;
};
