#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

/// Stays on another object's world position.
class Follow : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> trans;  // the object whose transform is followed

 protected:
  void Update() override;
};
