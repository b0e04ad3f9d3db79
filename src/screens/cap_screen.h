#pragma once

#include "engine/component.h"

/// Development tool: the space key saves a screenshot ("Screenshot.png" in the data folder).
class CapScreen : public engine::Component {
 protected:
  void Update() override;
};
