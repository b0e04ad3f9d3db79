/*
 * Looks up a new object's name in one process-wide map, then either enters the object or destroys
 * it.
 */
#include "foundation/global_data.h"

#include "engine/scene_object.h"

namespace Quorvel::Utils {

std::map<std::string, engine::Ref<engine::SceneObject>>& GlobalData::cache() {
  static std::map<std::string, engine::Ref<engine::SceneObject>> entries;
  return entries;
}

void GlobalData::OnCreate() {
  engine::KeepAcrossScenes(&Object());
  auto& entries = cache();
  auto it = entries.find(Name());
  if (it != entries.end() && it->second) {
    engine::DestroyNow(&Object());
    // Returning here leaves the first object's entry in place.
    return;
  }
  entries[Name()] = &Object();
}

}  // namespace Quorvel::Utils
