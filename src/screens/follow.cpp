/*
 * Copies position only, leaving rotation and scale alone; without a target the object stays put.
 */
#include "screens/follow.h"

#include "engine/transform.h"

void Follow::Update() {
  if (engine::SceneObject* target = trans.Get()) GetTransform().SetPosition(target->GetTransform().Position());
}
