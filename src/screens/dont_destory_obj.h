#pragma once

#include "engine/component.h"

/// Keeps its object across scene loads.
class DontDestoryObj : public engine::Component {
 protected:
  void OnCreate() override;
};
