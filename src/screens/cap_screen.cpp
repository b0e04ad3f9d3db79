/*
 * Checks the space key once per update, so holding it down saves one picture, not a stream.
 */
#include "screens/cap_screen.h"

#include "engine/application.h"
#include "engine/input.h"
#include "engine/log.h"

void CapScreen::Update() {
  if (!engine::Input::KeyPressedThisFrame(engine::Key::Space)) return;
  engine::Log::Info("cap Screen");
  engine::Application::CaptureScreenshot("Screenshot.png");
}
