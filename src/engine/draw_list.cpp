/*
 * Holds the one shared frame list and derives canvas size from the screen's letterbox.
 */
#include "engine/draw_list.h"

#include "engine/letterbox.h"
#include "engine/screen.h"

namespace engine {

DrawList& DrawList::Frame() {
  static DrawList list;
  return list;
}

glm::vec2 CanvasSize() { return Letterbox::For(Screen::Width(), Screen::Height()).canvas; }

}  // namespace engine
