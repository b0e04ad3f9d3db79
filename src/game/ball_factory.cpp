/*
 * Turns a blueprint into a ball ready to be pitched. getBall instantiates the template, adds one
 * motion component per known entry to the same object, initialises each with the ball, and finally
 * passes the list to the ball, which runs them in that order.
 */
#include "game/ball_factory.h"

#include "engine/log.h"
#include "engine/ref.h"
#include "engine/resources.h"
#include "engine/scene_object.h"
#include "foundation/xml_io.h"
#include "game/ball_acc.h"
#include "game/ball_back_forth.h"
#include "game/ball_controller.h"
#include "game/ball_curved.h"
#include "game/ball_fade.h"
#include "game/ball_normal.h"
#include "game/ball_x_portal.h"
#include "game/ball_x_pos.h"

#include <vector>

namespace {

BallDynamics* addMotion(engine::SceneObject& ball, BallMoveType type) {
  switch (type) {
    case BallMoveType::ConstantSpeed:
      return ball.AddComponent<Ball_Normal>();
    case BallMoveType::Accelerated:
      return ball.AddComponent<Ball_Acc>();
    case BallMoveType::Curved:
      return ball.AddComponent<Ball_Curved>();
    case BallMoveType::BackForth:
      return ball.AddComponent<Ball_BackForth>();
    case BallMoveType::Fade:
      return ball.AddComponent<Ball_Fade>();
    case BallMoveType::XPortal:
      return ball.AddComponent<Ball_XPortal>();
    case BallMoveType::XPos:
      return ball.AddComponent<Ball_XPos>();
  }
  // Reached for a value outside the listed move types; getBall logs it and goes on with the
  // remaining entries.
  return nullptr;
}

}  // namespace

BallController* BallFactory::getBall(const BallBlueprint& ballBlueprint, const std::string& ID, const Court& court) {
  engine::SceneObject* object = engine::Resources::Instantiate(p_ballController);
  BallController* ball = object ? object->GetComponent<BallController>() : nullptr;
  if (ball == nullptr) {
    engine::Log::Error("BallFactory: the template \"" + p_ballController + "\" has no BallController");
    // An object without a BallController is of no use to the caller and is destroyed here, or it
    // would stay in the scene.
    if (object) engine::DestroyNow(object);
    return nullptr;
  }
  std::vector<engine::Ref<BallDynamics>> motions;
  for (const DynamicsBlueprint& blueprint : ballBlueprint.dynamicsBlueprints) {
    BallDynamics* motion = addMotion(*object, blueprint.moveType);
    if (motion == nullptr) {
      engine::Log::Error("Unexpected ball type.");
      continue;
    }
    // A motion's init may write into the ball directly, as Ball_Normal does with speed_y, so it
    // has to come after the ball component was found.
    motion->init(ball, blueprint.attributes);
    motions.emplace_back(motion);
    engine::Log::Info("--" + enumName(blueprint.moveType));
    for (const DynamicsAttribute& a : blueprint.attributes) {
      engine::Log::Info(a.key + " : " + xml::FloatText(a.value, true));
    }
  }
  ball->init(std::move(motions), court, ID);
  return ball;
}
