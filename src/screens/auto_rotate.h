#pragma once

#include "engine/component.h"

/// Spins its object about the world z axis while active (e.g. a loading wheel).
class AutoRotate : public engine::Component {
 public:
  bool _isActive = false;
  float rotateSpeed = 0.0f;  // degrees per second
  bool autoActive = false;

  void activeLoading(bool b) { _isActive = b; }

 protected:
  void OnStart() override;
  void Update() override;
};
