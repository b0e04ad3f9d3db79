/*
 * Reads and writes the one ScreenState held by the Engine. Orientation is worked out from the size
 * on each call, so 1080 by 1080 is Portrait and 1920 by 1080 is LandscapeLeft.
 */
#include "engine/screen.h"

#include "engine/engine.h"

namespace engine {

int Screen::Width() { return Engine::Get().ScreenFacts().width; }
int Screen::Height() { return Engine::Get().ScreenFacts().height; }
float Screen::Dpi() { return Engine::Get().ScreenFacts().dpi; }
ScreenOrientation Screen::Orientation() {
  const ScreenState& s = Engine::Get().ScreenFacts();
  return s.height >= s.width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}
StatusBarMode Screen::StatusBar() { return Engine::Get().ScreenFacts().statusBar; }
void Screen::SetStatusBar(StatusBarMode mode) { Engine::Get().ScreenFacts().statusBar = mode; }

}  // namespace engine
