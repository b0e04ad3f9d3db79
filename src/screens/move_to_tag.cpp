/*
 * Copies the tagged object's position once; without a match the object stays put.
 */
#include "screens/move_to_tag.h"

#include "engine/engine.h"
#include "engine/transform.h"

void MoveToTag::OnStart() {
  if (engine::SceneObject* target = engine::Engine::Get().FindWithTag(s_tag)) {
    GetTransform().SetPosition(target->GetTransform().Position());
  }
}
