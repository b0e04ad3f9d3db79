#pragma once

#include "engine/component.h"

#include <string>

/// Moves, when it starts, to the first object carrying `s_tag`.
class MoveToTag : public engine::Component {
 public:
  std::string s_tag;

 protected:
  void OnStart() override;
};
