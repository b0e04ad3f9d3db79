#pragma once

#include "engine/component.h"

#include <string>

/// Console commands given on the command line (--console "cmd; cmd"), run once the first scene
/// after the boot scene has started (its controllers have read the save), in order, as if typed
/// into the console; their answers go to the log. Kept across scenes; it goes once it has run.
class ConsoleScript : public engine::Component {
 public:
  std::string script;

  bool done() const { return _done; }

 protected:
  void Update() override;

 private:
  bool _done = false;
};
