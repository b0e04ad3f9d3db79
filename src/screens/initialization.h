#pragma once

#include "engine/component.h"

/// The boot scene's first component: notes that boot has run and loads the "game" scene, behind
/// the SceneLoader's curtain when there is one.
class Initialization : public engine::Component {
 public:
  /// True once the boot scene has run (anyone may also set it, e.g. tests starting in "game").
  static bool& Inited();

 protected:
  void OnStart() override;
};
