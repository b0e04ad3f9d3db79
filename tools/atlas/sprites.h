#pragma once

#include "atlas/canvas.h"

#include <string>
#include <vector>

namespace tools {

/// One drawn sprite; `border` (left, bottom, right, top, in pixels) marks a sliced sprite.
struct Sprite {
  std::string name;
  Canvas canvas;
  int border[4] = {0, 0, 0, 0};
};

/// Every sprite of the game's atlas, drawn in the palette of the look-and-feel notes.
std::vector<Sprite> DrawGameSprites();

}  // namespace tools
