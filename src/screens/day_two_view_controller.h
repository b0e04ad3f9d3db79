#pragma once

#include "engine/component.h"

/// The invitation to the free bat draw, opened on the title screen once the draw is free.
class DayTwoViewController : public engine::Component {
 public:
  void openDialog(bool b) {
    dialogOpen = b;
    openRequests++;
  }

  bool dialogOpen = false;
  int openRequests = 0;
};
