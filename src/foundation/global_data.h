#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

#include <map>
#include <string>

namespace Quorvel::Utils {

/// Keeps one object per object name alive across scene loads: the first of a name stays, a
/// later one of the same name is destroyed when created.
class GlobalData : public engine::Component {
 public:
  /// The kept objects by name. Entries are added, never removed; an entry whose object was
  /// destroyed counts as absent, so the name can be kept again.
  static std::map<std::string, engine::Ref<engine::SceneObject>>& cache();

 protected:
  void OnCreate() override;
};

}  // namespace Quorvel::Utils
