#pragma once

#include "engine/component.h"

/// On an object with a UI camera: switches that camera off when created unless it is the one
/// handling the pointer, so a scene loaded under a camera kept across scenes adds no second one.
class DisableCameraIfNotFirstCamera : public engine::Component {
 protected:
  void OnCreate() override;
};
