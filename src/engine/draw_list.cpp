#include "engine/draw_list.h"

#include <algorithm>

#include "engine/screen.h"

namespace engine {

DrawList& DrawList::Frame() {
  static DrawList list;
  return list;
}

glm::vec2 CanvasSize() {
  const float w = static_cast<float>(std::max(1, Screen::Width()));
  const float h = static_cast<float>(std::max(1, Screen::Height()));
  // The canvas keeps 1080 units across; screens taller than 9:16 show more height, wider ones
  // are letterboxed at 1920.
  return {1080.0f, std::max(1920.0f, 1080.0f * h / w)};
}

}  // namespace engine
