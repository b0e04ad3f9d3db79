/*
 * Walks the trees under the roots, activates what is inactive and remembers exactly those objects,
 * so hiding again leaves the others alone.
 */
#include "screens/enable_offed_obj.h"

#include "engine/transform.h"

namespace {

// Visits children of active objects too, since a hidden one can sit at any depth.
void ShowHidden(engine::SceneObject& object, std::vector<engine::Ref<engine::SceneObject>>& shown) {
  if (!object.ActiveSelf()) {
    object.SetActive(true);
    shown.emplace_back(&object);
  }
  for (engine::Transform* child : object.GetTransform().Children()) ShowHidden(child->Object(), shown);
}

}  // namespace

void EnableOffedObj::enableDisabledObj() {
  for (const engine::Ref<engine::SceneObject>& root : go_root) {
    if (engine::SceneObject* object = root.Get()) ShowHidden(*object, go_disabledObject);
  }
}

void EnableOffedObj::DisableBackObj() {
  for (const engine::Ref<engine::SceneObject>& object : go_disabledObject) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(false);
  }
}
