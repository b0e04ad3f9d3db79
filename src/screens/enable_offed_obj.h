#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

#include <vector>

/// Design-time helper: shows every hidden object under some roots, and hides them again.
class EnableOffedObj : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> go_root;
  std::vector<engine::Ref<engine::SceneObject>> go_disabledObject;

  void enableDisabledObj();
  void DisableBackObj();
  void clearUp() { go_disabledObject.clear(); }
};
